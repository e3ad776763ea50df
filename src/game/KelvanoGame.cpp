#include "game/KelvanoGame.h"

#include "core/GameManager.h"
#include "game/InputsController.h"
#include "game/LevelController.h"
#include "game/LevelResume.h"
#include "game/ScreenFail.h"
#include "game/ScreenGame.h"
#include "game/ScreenWin.h"
#include "game/OffListLevel.h"
#include "platform/Tween.h"
#include "profile/DataManager.h"
#include "profile/LevelCounter.h"
#include "profile/LevelProgress.h"
#include "services/FirebaseAnalytics.h"
#include "services/VibrationManager.h"
#include "ui/GUIController.h"

namespace kelvano {

void KelvanoGame::StartGame() {
  if (auto* level = LevelController(); level && _levelConfig) level->Init(*_levelConfig);
  isEndGame_ = false;
}

void KelvanoGame::Play() {
  GameManager::Instance().SetStateGame(StateGameEnum::Game);
  GUIController::Instance().ShowScreen<ScreenGame>(false);
  // The first level's tutorial switches touch input on in its own time; a
  // player who has passed it replays that level without it. Before the level
  // starts: a resumed toy that is complete switches it off again.
  const bool special = OffListLevelInPlay() != nullptr;
  if (special || DataManager::Instance().LastLevel() != 0)
    if (auto* input = InputController()) input->Init();
  LevelResume* resume = LevelResume::InScene();
  const SavedLevel* saved = resume ? resume->Pending() : nullptr;
  if (auto* level = LevelController()) level->StartGame(saved);
  if (saved) attemptCounted_ = saved->attemptCounted;
  if (resume) resume->PlayStarted();
  // The level events count the numbered levels.
  if (!special && FirebaseAnalytics::IsAwake())
    FirebaseAnalytics::Instance().SendLogStartLevel(LevelCounter::Number(LevelProgress::PlayedLevel()));
}

void KelvanoGame::PlayerActed() {
  // Every play the player has touched is an attempt, a restart and a retry
  // after a failure alike; one left alone (a phone ends games in the
  // background) costs nothing.
  if (attemptCounted_) return;
  attemptCounted_ = true;
  if (OffListLevelInPlay())
    CountOffListLevelAttempt();
  else
    LevelProgress::Instance().CountAttempt();
}

void KelvanoGame::EndGame(bool isWin) {
  isEndGame_ = true;
  // A failure is final at once; a win only once the profile holds it (the win screen).
  if (!isWin)
    if (LevelResume* resume = LevelResume::InScene()) resume->Clear();
  if (auto* input = InputController()) input->DisableInput();
  if (isWin) {
    if (auto* level = LevelController()) level->WinLevel();
    engine::Ref<KelvanoGame> self(this);
    engine::Tweens::DelayedCall(1.5f, [self] {
      if (self) self->Win();
    }, false, this);
  } else {
    Fail();
  }
}

void KelvanoGame::Win() {
  GUIController& gui = GUIController::Instance();
  gui.HideScreen<ScreenGame>();
  if (auto* win = gui.FoundScreen<ScreenWin>()) {
    int reward = 0;
    if (auto* level = LevelController()) reward = level->GetLevelData().Reward();
    win->Init(reward);
    gui.ShowScreen(win, false);
  }
}

void KelvanoGame::Fail() {
  if (auto* level = LevelController()) level->EndLevel();
  GUIController& gui = GUIController::Instance();
  gui.HideScreen<ScreenGame>();
  if (auto* fail = gui.FoundScreen<ScreenFail>()) {
    fail->Init();
    gui.ShowScreen(fail, false);
  }
}

void KelvanoGame::Restart() { GameManager::Instance().LoadSimpleGame(); }
void KelvanoGame::NextLevel() { GameManager::Instance().LoadSimpleGame(); }

void KelvanoGame::GetPop(glm::vec3, engine::Color) {
  PlayerActed();
  if (LevelResume* resume = LevelResume::InScene()) resume->Popped();
  auto* level = LevelController();
  if (!isEndGame_ && level && level->KillPop())
    EndGame(true);
  else if (level)
    level->NeedRotate();
  VibrationManager::TriggerMediumImpact();
}

}  // namespace kelvano
