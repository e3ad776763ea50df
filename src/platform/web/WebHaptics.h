#pragma once
// Haptics in a browser (Emscripten builds only): the Vibration API
// (navigator.vibrate) with the pattern of each request at its strength. A
// phone's browser has only the motor, so its short patterns are the pulses.
// Browsers take vibrations only once the player has touched the page (sticky
// user activation); before that, and in browsers without the API (Safari,
// most desktops), every request is silently nothing.
#include <vector>

#include "platform/services/HapticsService.h"

namespace engine::web {

class WebHaptics final : public IHapticsService {
 public:
  void Prepare() override {}
  void Release() override {}
  void VibrateDefault(HapticStrength strength) override;
  void Vibrate(HapticStrength strength) override;
  void Pulse(HapticType type, bool fallbackToVibrate, HapticStrength strength) override;

 private:
  static void Play(const std::vector<int>& pattern);
};

}  // namespace engine::web
