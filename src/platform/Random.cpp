#include "platform/Random.h"

#include <random>

#include "platform/RunContext.h"

namespace engine {
namespace {
std::mt19937_64& Gen() { return RunContext::Current().random; }
}  // namespace

void Random::Seed(std::uint64_t seed) { Gen().seed(seed); }

float Random::Value() {
  // 2^24 + 1 outcomes so that both 0 and 1 can come out, as the game expects.
  std::uniform_int_distribution<std::uint32_t> d(0, 1u << 24);
  return static_cast<float>(d(Gen())) / static_cast<float>(1u << 24);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Gen());
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
