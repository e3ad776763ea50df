#include "ui/SmoothInt64Changer.h"

#include <algorithm>
#include <cmath>

namespace kelvano {

bool SmoothInt64Changer::UpdateValue() {
  if (curValue == newValue) return false;
  // The distance goes through double so that far-apart values cannot overflow;
  // the step itself is worked out in single precision, as the counter always was.
  const float d = static_cast<float>(static_cast<double>(newValue) - static_cast<double>(curValue));
  const float step = std::copysign(std::max(std::abs(d) / 5.0f, 1.0f), d);
  curValue += static_cast<std::int64_t>(step);
  const float left = static_cast<float>(static_cast<double>(curValue) - static_cast<double>(newValue));
  if (std::abs(left) < 2.0f) curValue = newValue;
  return true;
}

}  // namespace kelvano
