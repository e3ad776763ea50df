#include "util/MathfExt.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvano {

namespace {

// Results outside the int range (a step of 0 gives an infinite or NaN count)
// are held at its ends instead of being undefined; NaN gives 0.
int StepsTimes(float steps, int round) {
  const double result = static_cast<double>(steps) * round;
  if (std::isnan(result)) return 0;
  return static_cast<int>(std::clamp(result, static_cast<double>(std::numeric_limits<int>::min()),
                                     static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

// std::nearbyint rounds in the default mode, to nearest with ties to even.
int MathfExt::RoundBy(float value, int round) {
  return StepsTimes(std::nearbyint(value / static_cast<float>(round)), round);
}

float MathfExt::RoundFloatBy(float value, int round) {
  return std::nearbyint(value * static_cast<float>(round)) / static_cast<float>(round);
}

int MathfExt::CeilBy(float value, int round) {
  return StepsTimes(std::ceil(value / static_cast<float>(round)), round);
}

float MathfExt::CeilFloatBy(float value, int round) {
  return std::ceil(value * static_cast<float>(round)) / static_cast<float>(round);
}

int MathfExt::FloorBy(float value, int round) {
  return StepsTimes(std::floor(value / static_cast<float>(round)), round);
}

}  // namespace kelvano
