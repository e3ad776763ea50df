#pragma once
// How the player has done on each level: the attempts at a level until it is
// won, the best stars of every won level, and the replay of a level already
// passed, picked on the level map.
//
// Levels are named by the level counter's value (0 is the first level), as the
// player counts them: past the end of the list, where the levels repeat, every
// number is a level of its own. The best stars live in the profile, in a form
// of bounded size (LevelStars), written in one write with the level counter
// and the reward of the win that earned them. Attempts live in stored
// preferences ("LEVEL_TRIES_<n>"), only for a level in play: a win, a skip or
// the end of a replay forgets them.
//
// A win on the first attempt earns 3 stars, on the second 2, after that 1.
// Every play of the level counts as an attempt (a restart and a retry after a
// failure alike); a win closes the series, so a later replay starts again at
// its first attempt. A skipped level earns nothing.
//
// The replay lives here, in the app-wide component, because every play loads
// the game scene afresh.
#include <cstdint>

#include "core/Singleton.h"

namespace kelvano {

class LevelProgress : public Singleton<LevelProgress> {
 public:
  static constexpr int kMaxStars = 3;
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
  // Puts back the attempts of a level in play that was saved (a resumed play).
  static void SetAttempts(int level, int attempts);
  // What a win at the given attempt earns: 3, 2, then 1.
  static int StarsForAttempt(int attempt);
  // The win of `level` with `stars`: keeps the best result and closes the
  // series of attempts. With `levelUp` the counter moves on and `reward` is
  // owed until the win screen's button pays it (DataManager::RecordWin).
  // Returns the best stars now kept.
  static int RecordWin(int level, int stars, bool levelUp = false, std::int64_t reward = 0);
  // The level was skipped: no stars, and its attempts are forgotten.
  static void RecordSkip(int level);
  // The best stars ever earned on `level`, 0 to 3.
  static int BestStars(int level);

 private:
  int _replayLevel = -1;
};

}  // namespace kelvano
