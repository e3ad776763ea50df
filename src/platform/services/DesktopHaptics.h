#pragma once
// Haptics on the desktop: there is no motor, so every request goes to the debug
// log ("Haptics: pulse Success, strong"), which is how a player of a desktop build or a
// test sees that the game asked for one. Phones vibrate instead.
#include "platform/services/HapticsService.h"

namespace engine {

class DesktopHaptics final : public IHapticsService {
 public:
  void Prepare() override;
  void Release() override;
  void VibrateDefault(HapticStrength strength) override;
  void Vibrate(HapticStrength strength) override;
  void Pulse(HapticType type, bool fallbackToVibrate, HapticStrength strength) override;

  bool Prepared() const { return prepared_; }

 private:
  bool prepared_ = false;
};

}  // namespace engine
