#include "platform/services/DesktopHaptics.h"

#include <string>

#include "platform/Log.h"

namespace engine {

// Vibrations and pulses write the built-in silent service's lines, so logs read
// alike with or without the desktop service.
void DesktopHaptics::Prepare() {
  if (prepared_) return;
  prepared_ = true;
  Log::Debug("Haptics: prepared");
}

void DesktopHaptics::Release() {
  if (!prepared_) return;
  prepared_ = false;
  Log::Debug("Haptics: released");
}

void DesktopHaptics::VibrateDefault(HapticStrength strength) {
  Log::Debug(std::string("Haptics: default vibration, ") + HapticStrengthName(strength));
}

void DesktopHaptics::Vibrate(HapticStrength strength) {
  Log::Debug(std::string("Haptics: vibration, ") + HapticStrengthName(strength));
}

// The desktop stands for a device with haptics, so the vibration fall-back is never needed.
void DesktopHaptics::Pulse(HapticType type, bool, HapticStrength strength) {
  Prepare();  // A pulse after Release readies the engine again
  Log::Debug(std::string("Haptics: pulse ") + HapticTypeName(type) + ", " + HapticStrengthName(strength));
}

}  // namespace engine
