#pragma once
// The level counter as the game reads it. The profile stores any 32-bit
// number; a damaged or hand-edited file can hold one below the first level or
// at the very top, where the number the player sees (counter + 1) and the
// counter of the next level no longer fit. Every reading for display or
// arithmetic goes through here, so the counter stays between the first level
// and the last one whose number still fits, and the game plays on there.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace kelvano {

struct LevelCounter {
  // The highest counter played: its number is the largest 32-bit one.
  static constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max() - 1;

  // The stored counter brought to the nearest one the game plays.
  static constexpr std::int32_t Read(std::int64_t stored) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(stored, 0, kTop));
  }
  // The number of the level as the player counts them, from 1.
  static constexpr std::int32_t Number(std::int64_t stored) { return Read(stored) + 1; }
  // The counter once the level is passed; at the top it stays.
  static constexpr std::int32_t Next(std::int64_t stored) { return std::min(Read(stored) + 1, kTop); }
};

}  // namespace kelvano
