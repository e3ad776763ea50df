#pragma once
// The engine's random generator: one stream for the whole game, seedable with
// --seed so a run can be replayed.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  // Uniform in [0, 1], both ends included.
  static float Value();
  // Whole number in [minInclusive, maxExclusive); min when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [min, max].
  static float Range(float min, float max);
};

}  // namespace engine
