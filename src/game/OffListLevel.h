#pragma once
// Levels played outside the numbered list: the daily puzzle and the levels
// players draw. Every play loads the game scene afresh, so the level in play
// is kept here, for the run, until it ends. Its win or failure never moves
// the level counter, pays no numbered level's reward and keeps no numbered
// level's stars; its result screens lead back to the menu, and the play
// screen shows its name.
#include <string>

#include "game/LevelAssets.h"
#include "platform/Signal.h"

namespace kelvano {

enum class OffListKind { Daily, Player };

struct OffListLevel {
  OffListKind kind = OffListKind::Daily;
  std::string id;    // daily: local date "YYYY-MM-DD"; player: its share code
  std::string name;  // title shown
  LevelData level;   // loaded and proven
};

// Starts it in the game scene now (the scene is loaded afresh; before the
// first game scene, that scene starts with it).
void PlayOffListLevel(OffListLevel level);
// The level the next start of the game scene plays, without starting it: for
// a start that has not built its level yet (a flag of the command line).
void SetOffListLevel(OffListLevel level);
// nullptr for numbered levels and replays.
const OffListLevel* OffListLevelInPlay();
// Back to the numbered levels.
void EndOffListLevel();
// Raised on its win with the stars.
engine::Signal<const OffListLevel&, int>& OffListLevelWon();

// Plays of the special level in play since it began (a restart is one more);
// they decide its stars as a numbered level's attempts do.
int OffListLevelAttempts();
void CountOffListLevelAttempt();
// A resumed play takes back the attempts it had made.
void SetOffListLevelAttempts(int attempts);

}  // namespace kelvano
