#include "profile/LevelProgress.h"

#include <algorithm>
#include <string>

#include "platform/PlayerPrefs.h"
#include "profile/DataManager.h"
#include "profile/LevelCounter.h"

namespace kelvano {
namespace {

std::string TriesKey(int level) { return LevelProgress::kTriesKey + std::to_string(level); }

}  // namespace

void LevelProgress::Awake() { engine::GameObject::DontDestroyOnLoad(&gameObject()); }

int LevelProgress::PlayedLevel() {
  if (IsReplaying()) return Instance()._replayLevel;
  return LevelCounter::Read(DataManager::Instance().LastLevel());
}

bool LevelProgress::IsReplaying() { return IsAwake() && Instance()._replayLevel >= 0; }

void LevelProgress::StartReplay(int level) {
  _replayLevel = LevelCounter::Read(level);
  engine::PlayerPrefs::DeleteKey(TriesKey(_replayLevel));
}

void LevelProgress::EndReplay() {
  // A replay starts again at its first attempt, so what it counted is of no use.
  if (_replayLevel >= 0 && _replayLevel != std::max(0, DataManager::Instance().LastLevel()))
    engine::PlayerPrefs::DeleteKey(TriesKey(_replayLevel));
  _replayLevel = -1;
}

int LevelProgress::CountAttempt() {
  const int level = PlayedLevel();
  // A counter that a damaged file took to its limit stays there.
  const int tries = std::min(Attempts(level), 1 << 30) + 1;
  engine::PlayerPrefs::SetInt(TriesKey(level), tries);
  return tries;
}

int LevelProgress::Attempts(int level) { return std::max(0, engine::PlayerPrefs::GetInt(TriesKey(level), 0)); }

void LevelProgress::SetAttempts(int level, int attempts) {
  if (attempts > 0)
    engine::PlayerPrefs::SetInt(TriesKey(level), attempts);
  else
    engine::PlayerPrefs::DeleteKey(TriesKey(level));
}

int LevelProgress::StarsForAttempt(int attempt) {
  if (attempt <= 1) return kMaxStars;
  return attempt == 2 ? 2 : 1;
}

int LevelProgress::RecordWin(int level, int stars, bool levelUp, std::int64_t reward) {
  // The profile first: attempts left over by a kill in between only count
  // for a level already won, which a replay starts afresh anyway.
  const int best = DataManager::Instance().RecordWin(level, stars, levelUp, reward);
  engine::PlayerPrefs::DeleteKey(TriesKey(level));
  return best;
}

void LevelProgress::RecordSkip(int level) { engine::PlayerPrefs::DeleteKey(TriesKey(level)); }

int LevelProgress::BestStars(int level) { return DataManager::Instance().BestStars(level); }

}  // namespace kelvano
