#include "game/OffListLevel.h"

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

struct OffListLevelState {
  std::optional<OffListLevel> inPlay;
  int attempts = 0;
  engine::Signal<const OffListLevel&, int> won;
};

OffListLevelState& OffListState() { return engine::RunContext::Current().Keep<OffListLevelState>(); }

}  // namespace

void SetOffListLevel(OffListLevel level) {
  OffListLevelState& state = OffListState();
  state.inPlay = std::move(level);
  state.attempts = 0;
}

void PlayOffListLevel(OffListLevel level) {
  SetOffListLevel(std::move(level));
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

const OffListLevel* OffListLevelInPlay() {
  const OffListLevelState& state = OffListState();
  return state.inPlay ? &*state.inPlay : nullptr;
}

void EndOffListLevel() {
  OffListLevelState& state = OffListState();
  state.inPlay.reset();
  state.attempts = 0;
}

engine::Signal<const OffListLevel&, int>& OffListLevelWon() { return OffListState().won; }

int OffListLevelAttempts() { return OffListState().attempts; }

void CountOffListLevelAttempt() {
  OffListLevelState& state = OffListState();
  if (state.attempts < (1 << 30)) ++state.attempts;
}

void SetOffListLevelAttempts(int attempts) { OffListState().attempts = std::clamp(attempts, 0, 1 << 30); }

}  // namespace kelvano
