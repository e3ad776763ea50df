/*
 * Moves the shown time one step towards the target per call and returns whether it changed, so a
 * caller can skip redrawing.
 */
#include "ui/SmoothTimeDateChanger.h"

#include <algorithm>
#include <cmath>

#include "platform/Time.h"

namespace kelvano {

bool SmoothTimeDateChanger::UpdateValue() {
  if (curValue == newValue) return false;
  using Seconds = std::chrono::duration<double>;
  const float d = static_cast<float>(std::chrono::duration_cast<Seconds>(newValue - curValue).count());
  // At a frame time of 0.02 s, 600 s of distance gives a 12 s step, while 30 s would give 0.6 and
  // is raised to 1. copysign lets it run backwards too.
  const float step = std::copysign(std::max(std::abs(d) * engine::Time::deltaTime(), 1.0f), d);
  curValue += std::chrono::duration_cast<DateTime::duration>(Seconds(step));
  const double left = std::chrono::duration_cast<Seconds>(newValue - curValue).count();
  if (std::abs(left) < 2.0) curValue = newValue;
  return true;
}

}  // namespace kelvano
