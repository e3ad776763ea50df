/*
 * Turns the game's named triggers into haptics service calls. Each trigger first checks the
 * setting, then calls Instance so that the manager exists, and finally passes on the strength read
 * at that moment. Awake and OnDisable pair the service's Prepare with its Release.
 */
#include "services/VibrationManager.h"

#include "platform/services/Services.h"
#include "profile/DataManager.h"
#include "profile/GameOptions.h"

namespace kelvano {

void VibrationManager::Awake() { engine::Services::Haptics().Prepare(); }

void VibrationManager::OnDisable() {
  Singleton<VibrationManager>::OnDisable();
  engine::Services::Haptics().Release();
}

bool VibrationManager::_vibrationDisabled() { return GameOptions::Haptics() == HapticsLevel::Off; }

// Every level but Light gives Strong, Off included, so callers must test _vibrationDisabled first.
engine::HapticStrength VibrationManager::Strength() {
  return GameOptions::Haptics() == HapticsLevel::Light ? engine::HapticStrength::Light : engine::HapticStrength::Strong;
}

void VibrationManager::TriggerDefault() {
  if (_vibrationDisabled()) return;
  // Called for its side effect alone, and after the check, so a trigger with haptics off does not
  // create the manager.
  Instance();
  engine::Services::Haptics().VibrateDefault(Strength());
}

void VibrationManager::TriggerVibrate() {
  if (_vibrationDisabled()) return;
  Instance();
  engine::Services::Haptics().Vibrate(Strength());
}

// Shared path of the typed triggers below, which differ only in the type they pass; the setting
// check and the manager's creation belong here.
void VibrationManager::Pulse(engine::HapticType type) {
  if (_vibrationDisabled()) return;
  Instance();
  // Devices without haptics stay quiet rather than buzz for every bubble.
  engine::Services::Haptics().Pulse(type, false, Strength());
}

void VibrationManager::TriggerSelection() { Pulse(engine::HapticType::Selection); }
void VibrationManager::TriggerSuccess() { Pulse(engine::HapticType::Success); }
void VibrationManager::TriggerWarning() { Pulse(engine::HapticType::Warning); }
void VibrationManager::TriggerFailure() { Pulse(engine::HapticType::Failure); }
void VibrationManager::TriggerLightImpact() { Pulse(engine::HapticType::LightImpact); }
void VibrationManager::TriggerMediumImpact() { Pulse(engine::HapticType::MediumImpact); }
void VibrationManager::TriggerHeavyImpact() { Pulse(engine::HapticType::HeavyImpact); }

}  // namespace kelvano
