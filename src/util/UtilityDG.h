#pragma once
// Angles, shuffles and the weighted draw of rewards.
#include <cstddef>
#include <iterator>
#include <ranges>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/Random.h"

namespace kelvano {

class UtilityDG {
 public:
  // One weighted choice of GenerateIdReward. The draw rewrites both chances in
  // place, so a list is good for one draw unless its chances are reset.
  class RandomInfo {
   public:
    RandomInfo(int id, float originalChance, float chanceOffset)
        : _id(id), _originalChance(originalChance), _chanceOffset(chanceOffset) {}

    int Id() const { return _id; }
    float OriginalChance() const { return _originalChance; }
    void SetOriginalChance(float value) { _originalChance = value; }
    float ChanceOffset() const { return _chanceOffset; }
    void SetChanceOffset(float value) { _chanceOffset = value; }

   private:
    int _id;
    float _originalChance;
    float _chanceOffset;
  };

  // Returned by GenerateIdReward for an empty list, where there is nothing to draw.
  static constexpr int kNoReward = -1;

  // Degrees of the slope from `form` to `to` in the x-y plane. Only the slope
  // counts, so opposite directions give the same angle; a zero-length line
  // gives NaN.
  static float GetAngle(const glm::vec3& form, const glm::vec3& to);
  static float RadToDegree(float radius);

  // In place, with the engine's generator so that a seeded run replays.
  template <std::ranges::random_access_range R>
    requires std::ranges::sized_range<R>
  static void Shuffle(R&& objects) {
    const auto count = static_cast<int>(std::ranges::size(objects));
    auto first = std::ranges::begin(objects);
    for (int i = 0; i < count; ++i) {
      const int j = engine::Random::Range(i, count);
      std::ranges::iter_swap(first + i, first + j);
    }
  }

  // Turns the chances into percentages and their running sums, then draws.
  static int GenerateIdReward(std::vector<RandomInfo>& randomInfos);
  // The same with the draw given (in [0, 1]) instead of taken from the engine.
  static int GenerateIdReward(std::vector<RandomInfo>& randomInfos, float draw);
};

}  // namespace kelvano
