#pragma once
// The best stars of every won level, kept in the profile in a form whose size
// has a bound however far the player gets: two bits a level, three levels to
// one character of the Base64 alphabet ('A' is three levels without stars),
// for at most kMaxLevels consecutive levels from PlayerData::LevelStarsFrom.
// When a win lies past the end of that window, the window moves up and the
// oldest levels' stars are forgotten; a win older than the window is not kept.
// At 30,000 levels the form holds 10,000 characters.
#include <cstdint>

#include "profile/GameData.h"

namespace kelvano {

class LevelStars {
 public:
  static constexpr int kMaxStars = 3;
  static constexpr int kLevelsPerChar = 3;
  static constexpr int kMaxLevels = 30000;
  static constexpr int kMaxChars = kMaxLevels / kLevelsPerChar;

  // The best stars kept for `level`, 0 to 3.
  static int Get(const PlayerData& player, std::int64_t level);
  // Keeps `stars` for `level` when they beat what is kept; returns the best
  // stars of the level afterwards (`stars` itself when the level is too old
  // to be kept).
  static int Keep(PlayerData& player, std::int64_t level, int stars);
  // A form from a damaged or hand-edited file made usable: characters outside
  // the alphabet read as no stars, a window start that is not a level of the
  // form drops the stars, and a form longer than the bound keeps its newest part.
  static void BringIntoRange(PlayerData& player);
};

}  // namespace kelvano
