/*
 * Angle conversion and a weighted draw, where GenerateIdReward scales the chances to percentages,
 * stores their running sums and picks the first sum that reaches the drawn number.
 */
#include "util/UtilityDG.h"

#include <cmath>

namespace kelvano {

namespace {
constexpr float kPi = 3.1415927f;
}

float UtilityDG::GetAngle(const glm::vec3& form, const glm::vec3& to) {
  const float slope = (to.y - form.y) / (to.x - form.x);
  return std::atan(slope) * 180.0f / kPi;
}

float UtilityDG::RadToDegree(float radius) { return radius * 180.0f / kPi; }

int UtilityDG::GenerateIdReward(std::vector<RandomInfo>& randomInfos) {
  // Checked here as well, so an empty list takes no number from the engine's generator.
  if (randomInfos.empty()) return kNoReward;
  return GenerateIdReward(randomInfos, engine::Random::Value());
}

int UtilityDG::GenerateIdReward(std::vector<RandomInfo>& randomInfos, float draw) {
  if (randomInfos.empty()) return kNoReward;

  float total = 0.0f;
  for (const RandomInfo& info : randomInfos) total += info.OriginalChance();

  float running = 0.0f;
  for (RandomInfo& info : randomInfos) {
    // Chances 1 and 3 become 25 and 75 with offsets 25 and 100; a draw of 0.5 gives 50 and picks
    // the second entry.
    info.SetOriginalChance(100.0f / total * info.OriginalChance());
    running += info.OriginalChance();
    info.SetChanceOffset(running);
  }

  const float r = draw * 100.0f;
  for (const RandomInfo& info : randomInfos)
    if (info.ChanceOffset() >= r) return info.Id();
  // Float sums can end a little under 100; the top of the range then belongs
  // to the last entry.
  return randomInfos.back().Id();
}

}  // namespace kelvano
