#pragma once
// Vibration and haptic pulses. The game reaches it only through its
// VibrationManager, which stays silent while the player switched vibration off.
#include <vector>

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

// How hard the player wants the phone to buzz. Off never reaches the service.
enum class HapticStrength : int { Light = 1, Strong = 2 };

const char* HapticStrengthName(HapticStrength strength);  // "light", "strong"

// What each request is on a device that only has a vibration motor (a phone's
// browser): milliseconds on, off, on, ... Light keeps every buzz short and
// soft enough to be felt and no more (8 to 60 ms on); strong is some two and a
// half times as long, with the same rhythm, so the two are told apart by
// feel and a success still reads as a double tap, a failure as a triple one.
std::vector<int> VibrationPattern(HapticType type, HapticStrength strength);
std::vector<int> DefaultVibrationPattern(HapticStrength strength);  // the win: one long buzz
std::vector<int> PlainVibrationPattern(HapticStrength strength);

class IHapticsService {
 public:
  virtual ~IHapticsService() = default;

  virtual void Prepare() = 0;                                    // Readies the haptic engine for low-latency pulses
  virtual void Release() = 0;                                    // Frees it; a later pulse prepares it again
  virtual void VibrateDefault(HapticStrength strength) = 0;      // The platform's default vibration
  virtual void Vibrate(HapticStrength strength) = 0;             // A plain vibration
  // A typed pulse; devices without haptics vibrate instead only with the fall-back on.
  virtual void Pulse(HapticType type, bool fallbackToVibrate, HapticStrength strength) = 0;
};

}  // namespace engine
