#include "game/SpecialLevel.h"

#include <optional>

#include "core/GameManager.h"
#include "platform/RunContext.h"
#include "profile/LevelProgress.h"

namespace kelvano {
namespace {

// Every play loads the game scene afresh, so the level lives with the run.
struct SpecialState {
  std::optional<SpecialLevel> inPlay;
  engine::Signal<const SpecialLevel&, int> won;
};

SpecialState& State() { return engine::RunContext::Current().Keep<SpecialState>(); }

}  // namespace

void PlaySpecialLevel(SpecialLevel level) {
  // One level at a time: a replay picked before gives way.
  if (LevelProgress::IsReplaying()) LevelProgress::Instance().EndReplay();
  State().inPlay = std::move(level);
  // Straight into play once the scene has loaded, as a restart goes.
  GameManager::Instance().NeedSkipMenu = true;
  GameManager::Instance().LoadSimpleGame();
}

const SpecialLevel* SpecialLevelInPlay() {
  const auto& inPlay = State().inPlay;
  return inPlay ? &*inPlay : nullptr;
}

void EndSpecialLevel() { State().inPlay.reset(); }

engine::Signal<const SpecialLevel&, int>& SpecialLevelWon() { return State().won; }

}  // namespace kelvano
