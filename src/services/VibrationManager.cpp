/*
 * Each trigger asks the player's setting, makes sure a manager exists, and only then calls the
 * haptics service. The named feedback kinds share that sequence through Pulse; TriggerDefault and
 * TriggerVibrate repeat it around service calls of their own. The service is prepared when the
 * manager awakes and released when it is disabled.
 */
#include "services/VibrationManager.h"

#include "platform/services/Services.h"
#include "profile/DataManager.h"

namespace kelvano {

void VibrationManager::Awake() { engine::Services::Haptics().Prepare(); }

void VibrationManager::OnDisable() {
  Singleton<VibrationManager>::OnDisable();
  engine::Services::Haptics().Release();
}

bool VibrationManager::_vibrationDisabled() { return !DataManager::Instance().Vibration(); }

void VibrationManager::TriggerDefault() {
  if (_vibrationDisabled()) return;
  // Called for its effect, not its result. It follows the settings check so that a muted trigger
  // does not bring a manager into being.
  Instance();
  engine::Services::Haptics().VibrateDefault();
}

void VibrationManager::TriggerVibrate() {
  if (_vibrationDisabled()) return;
  Instance();
  engine::Services::Haptics().Vibrate();
}

void VibrationManager::Pulse(engine::HapticType type) {
  if (_vibrationDisabled()) return;
  Instance();
  // Devices without haptics stay quiet rather than buzz for every bubble.
  engine::Services::Haptics().Pulse(type, false);
}

void VibrationManager::TriggerSelection() { Pulse(engine::HapticType::Selection); }
void VibrationManager::TriggerSuccess() { Pulse(engine::HapticType::Success); }
void VibrationManager::TriggerWarning() { Pulse(engine::HapticType::Warning); }
void VibrationManager::TriggerFailure() { Pulse(engine::HapticType::Failure); }
void VibrationManager::TriggerLightImpact() { Pulse(engine::HapticType::LightImpact); }
void VibrationManager::TriggerMediumImpact() { Pulse(engine::HapticType::MediumImpact); }
void VibrationManager::TriggerHeavyImpact() { Pulse(engine::HapticType::HeavyImpact); }

}  // namespace kelvano
