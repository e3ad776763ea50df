#pragma once
// Vibration and haptic pulses. The game reaches it only through its
// VibrationManager, which stays silent while the player switched vibration off.
namespace engine {

// Numbered as the platform's haptic feedback types; do not renumber.
enum class HapticType : int {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
};

const char* HapticTypeName(HapticType type);  // "Selection", ..., "HeavyImpact"; "Unknown" outside 0..6

class IHapticsService {
 public:
  virtual ~IHapticsService() = default;

  virtual void Prepare() = 0;                                    // Readies the haptic engine for low-latency pulses
  virtual void Release() = 0;                                    // Frees it; a later pulse prepares it again
  virtual void VibrateDefault() = 0;                             // The platform's default vibration
  virtual void Vibrate() = 0;                                    // A plain vibration
  virtual void Pulse(HapticType type, bool fallbackToVibrate) = 0;  // A typed pulse; devices without haptics vibrate instead only with the fall-back on
};

}  // namespace engine
