/*
 * Turns haptic types and strengths into log words and into lists of numbers for vibration; the
 * functions keep no state, so they can be called in any order.
 */
#include "platform/services/HapticsService.h"

namespace engine {

const char* HapticTypeName(HapticType type) {
  switch (type) {
    case HapticType::Selection: return "Selection";
    case HapticType::Success: return "Success";
    case HapticType::Warning: return "Warning";
    case HapticType::Failure: return "Failure";
    case HapticType::LightImpact: return "LightImpact";
    case HapticType::MediumImpact: return "MediumImpact";
    case HapticType::HeavyImpact: return "HeavyImpact";
  }
  // Reached only by a value that matches no case, such as one cast from an integer, so callers
  // that join the name into a string never get null.
  return "Unknown";
}

const char* HapticStrengthName(HapticStrength strength) {
  return strength == HapticStrength::Light ? "light" : "strong";
}

// Strength changes only the first, third and fifth entries: Success is 12, 60, 12 when light and
// 30, 60, 30 otherwise.
std::vector<int> VibrationPattern(HapticType type, HapticStrength strength) {
  const bool light = strength == HapticStrength::Light;
  switch (type) {
    case HapticType::Selection: return {light ? 8 : 20};
    case HapticType::LightImpact: return {light ? 10 : 25};
    case HapticType::MediumImpact: return {light ? 14 : 35};
    case HapticType::HeavyImpact: return {light ? 20 : 50};
    case HapticType::Success: return light ? std::vector<int>{12, 60, 12} : std::vector<int>{30, 60, 30};
    case HapticType::Warning: return light ? std::vector<int>{20, 80, 20} : std::vector<int>{50, 80, 50};
    case HapticType::Failure:
      return light ? std::vector<int>{16, 50, 16, 50, 16} : std::vector<int>{40, 50, 40, 50, 40};
  }
  // An unmatched type gets the same numbers as MediumImpact, so the list is never empty.
  return {light ? 14 : 35};
}

std::vector<int> DefaultVibrationPattern(HapticStrength strength) {
  return {strength == HapticStrength::Light ? 60 : 150};
}

std::vector<int> PlainVibrationPattern(HapticStrength strength) {
  return {strength == HapticStrength::Light ? 40 : 100};
}

}  // namespace engine
