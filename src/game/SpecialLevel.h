#pragma once
// A level played outside the numbered list: the daily puzzle, or a level a
// player drew. It is played in place of the level counter's, in a freshly
// loaded game scene; its win or failure never moves the counter nor pays a
// numbered level's reward, and its result screen goes back to the menu.
#include <string>

#include "game/LevelAssets.h"
#include "platform/Signal.h"

namespace kelvano {

enum class SpecialKind { Daily, Player };

struct SpecialLevel {
  SpecialKind kind = SpecialKind::Daily;
  std::string id;  // daily: local date; player: its share code
  std::string name;
  LevelData level;
};

// Starts it in the game scene now.
void PlaySpecialLevel(SpecialLevel level);
// Nullptr for numbered levels and replays.
const SpecialLevel* SpecialLevelInPlay();
void EndSpecialLevel();
// Raised by the win screen with the level won and its stars.
engine::Signal<const SpecialLevel&, int>& SpecialLevelWon();

}  // namespace kelvano
