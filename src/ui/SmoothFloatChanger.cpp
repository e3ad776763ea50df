#include "ui/SmoothFloatChanger.h"

#include <cmath>

#include "platform/Time.h"

namespace kelvano {

bool SmoothFloatChanger::UpdateValue() {
  if (curValue == newValue) return false;
  const float before = curValue;
  curValue += (newValue - curValue) / 15.0f;
  // A fifteenth of the distance never gets there by itself: close the last
  // hundredth at once, and close it too when the step has become too small for
  // the float to move (large targets), so the approach always ends.
  if (std::abs(newValue - curValue) < kSnapDistance || curValue == before) curValue = newValue;
  return true;
}

bool SmoothFloatChanger::UpdateValue(float speed) {
  if (curValue == newValue) return false;
  const float d = newValue - curValue;
  curValue += std::copysign(engine::Time::deltaTime() * std::abs(d) * speed, d);
  return true;
}

}  // namespace kelvano
