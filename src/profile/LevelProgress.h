#pragma once
// How the player has done on each level: the attempts at a level until it is
// won, the best stars of every won level, and the replay of a level already
// passed, picked on the level map.
//
// Levels are named by the level counter's value (0 is the first level), as the
// player counts them: past the end of the list, where the levels repeat, every
// number is a level of its own. Stars and attempts live in stored preferences
// ("LEVEL_STARS_<n>", "LEVEL_TRIES_<n>"), so they outlive the process and need
// no change to the profile file; a data folder from before stars has none.
//
// A win on the first attempt earns 3 stars, on the second 2, after that 1.
// Every play of the level counts as an attempt (a restart and a retry after a
// failure alike); a win closes the series, so a later replay starts again at
// its first attempt. A skipped level earns nothing.
//
// The replay lives here, in the app-wide component, because every play loads
// the game scene afresh.
#include "core/Singleton.h"

namespace kelvano {

class LevelProgress : public Singleton<LevelProgress> {
 public:
  static constexpr int kMaxStars = 3;
  static constexpr const char* kStarsKey = "LEVEL_STARS_";
  static constexpr const char* kTriesKey = "LEVEL_TRIES_";

  void Awake() override;

  // The level in play: the replayed one, else the profile's level counter.
  // Reads without making the component.
  static int PlayedLevel();
  // True while a replay picked on the map is under way.
  static bool IsReplaying();

  // Plays `level` again from the level map; it starts at its first attempt.
  void StartReplay(int level);
  // The replay is over (won, skipped or left): the next play is the counter's.
  void EndReplay();

  // A play of the level in play begins; returns its attempt number (1 first).
  int CountAttempt();
  // Attempts at `level` since it was last won (0 when none).
  static int Attempts(int level);
  // What a win at the given attempt earns: 3, 2, then 1.
  static int StarsForAttempt(int attempt);
  // The win of `level` with `stars`: keeps the best result and closes the
  // series of attempts. Returns the best stars now kept.
  static int RecordWin(int level, int stars);
  // The level was skipped: no stars, and its attempts are forgotten.
  static void RecordSkip(int level);
  // The best stars ever earned on `level`, 0 to 3.
  static int BestStars(int level);

 private:
  int _replayLevel = -1;
};

}  // namespace kelvano
