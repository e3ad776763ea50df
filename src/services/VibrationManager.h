#pragma once
// The game's only way to the haptics service. Every trigger is silent while
// the player has haptics off in the settings; otherwise it finds or makes the
// manager (which readies the haptic engine) and pulses at the strength the
// player chose (light or strong).
#include "core/Singleton.h"
#include "platform/services/HapticsService.h"

namespace kelvano {

class VibrationManager : public Singleton<VibrationManager> {
 public:
  void Awake() override;
  void OnDisable() override;

  static void TriggerDefault();
  static void TriggerVibrate();
  static void TriggerSelection();
  static void TriggerSuccess();
  static void TriggerWarning();
  static void TriggerFailure();
  static void TriggerLightImpact();
  static void TriggerMediumImpact();
  static void TriggerHeavyImpact();

 private:
  // The strength the settings ask for now: light or strong.
  static engine::HapticStrength Strength();

  // Read at each pulse, so a settings change applies at once.
  static bool _vibrationDisabled();
  static void Pulse(engine::HapticType type);
};

}  // namespace kelvano
