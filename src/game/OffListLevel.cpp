#include "game/SpecialLevel.h"

#include <algorithm>

#include <optional>
#include <utility>

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "game/KelvanoGame.h"
#include "game/ScreenLevelMap.h"
#include "game/ScreenMenu.h"
#include "platform/RunContext.h"
#include "platform/Scene.h"
#include "ui/GUIController.h"
#include "ui/ScreenFakeLoading.h"

namespace kelvano {
namespace {

struct SpecialLevelState {
  std::optional<SpecialLevel> inPlay;
  int attempts = 0;
  engine::Signal<const SpecialLevel&, int> won;
};

SpecialLevelState& SpecialState() { return engine::RunContext::Current().Keep<SpecialLevelState>(); }

}  // namespace

void SetSpecialLevel(SpecialLevel level) {
  SpecialLevelState& state = SpecialState();
  state.inPlay = std::move(level);
  state.attempts = 0;
}

void PlaySpecialLevel(SpecialLevel level) {
  SetSpecialLevel(std::move(level));
  if (!GameManager::IsAwake()) return;
  GameManager& manager = GameManager::Instance();
  // The next menu start goes straight into it.
  manager.NeedSkipMenu = true;
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  if (!scene || scene->name() != kGameScene) return;  // the first game scene starts with it
  GUIController& gui = GUIController::Instance();
  // From the menu (or a screen over it) the board waits for a level: it is
  // built here and played at once, with no reload to wait for.
  if (KelvanoGame::IsAwake() && manager.CurrentStateGame() == StateGameEnum::Menu &&
      !KelvanoGame::Instance().IsEndGame() && !ShownScreen<ScreenFakeLoading>()) {
    if (auto* map = ShownScreen<ScreenLevelMap>()) gui.HideScreen(map);
    if (auto* menu = ShownScreen<ScreenMenu>()) gui.HideScreen(menu);
    KelvanoGame::Instance().StartGame();
    KelvanoGame::Instance().Play();
    return;
  }
  manager.LoadSimpleGame();
}

const SpecialLevel* SpecialLevelInPlay() {
  const SpecialLevelState& state = SpecialState();
  return state.inPlay ? &*state.inPlay : nullptr;
}

void EndSpecialLevel() {
  SpecialLevelState& state = SpecialState();
  state.inPlay.reset();
  state.attempts = 0;
}

engine::Signal<const SpecialLevel&, int>& SpecialLevelWon() { return SpecialState().won; }

int SpecialLevelAttempts() { return SpecialState().attempts; }

void CountSpecialLevelAttempt() {
  SpecialLevelState& state = SpecialState();
  if (state.attempts < (1 << 30)) ++state.attempts;
}

void SetSpecialLevelAttempts(int attempts) { SpecialState().attempts = std::clamp(attempts, 0, 1 << 30); }

}  // namespace kelvano
