/*
 * Drives the screen shown during play: the level label, the restart and rotate buttons, and the
 * hints of the tutorial. The rotate button starts hidden and appears with step one; using it turns
 * the falling figure, runs the stored callback and closes the step. Ending step two brings up the
 * tap hint for a while, and DisableBlockPanel replaces that with the pop hint. The later hints
 * appear only while IsTutorLevel holds.
 */
#include "game/ScreenGame.h"

#include "core/GameManager.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/LevelResume.h"
#include "game/OffListLevel.h"
#include "localization/DLocalizationManager.h"
#include "platform/services/Services.h"
#include "profile/DataManager.h"
#include "profile/LevelCounter.h"
#include "profile/LevelProgress.h"
#include "util/StringParser.h"

namespace kelvano {

void ScreenGame::Awake() {
  engine::Ref<ScreenGame> self(this);
  if (auto* b = _restartButton.get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->Restart();
    });
  }
  if (auto* b = _rotateButton.get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->Rotate();
    });
  }
  if (auto* panel = _blockPanelTransform.get()) panel->SetActive(true);
  if (auto* b = _rotateButton.get()) b->gameObject().SetActive(false);
}

void ScreenGame::OnShow() {
  GUIScreen::OnShow();
  // A copy that misses its ghost loses the level: the first thing to learn.
  ShowHint(_tutorGhostTransform, IsTutorLevel());
  ShowHint(_tutorTapTransform, false);
  ShowHint(_tutorPopTransform, false);
  if (auto* label = _levelText.get(); label && OffListLevelInPlay()) {
    label->SetText(OffListLevelInPlay()->name);
  } else if (label) {
    const std::string format = DLocalizationManager::Instance().GetLocalText(_levelKey);
    label->SetText(StringParser::Format(format, {std::to_string(LevelCounter::Number(LevelProgress::PlayedLevel()))}));
  }
}

void ScreenGame::Rotate() {
  if (auto* level = KelvanoGame::Instance().LevelController()) level->RotateFallFigure();
  DisableButtonRotate();
}

// Closes step one. The callback is cleared last, so a second call does not run it again, and a
// callback set from inside the running one would be lost here.
void ScreenGame::DisableButtonRotate() {
  if (OnTutorAction) OnTutorAction();
  if (auto* b = _rotateButton.get()) b->gameObject().SetActive(false);
  ShowTutorStepOne(false);
  OnTutorAction = nullptr;
}

void ScreenGame::Restart() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  GameManager::Instance().NeedSkipMenu = false;
  if (LevelResume* resume = LevelResume::InScene()) resume->Clear();
  // Leaving for the menu ends a replay: the menu's play is the next level again.
  if (LevelProgress::IsReplaying()) LevelProgress::Instance().EndReplay();
  // The replay and the off-list level both end before the game restarts, so the restart no longer
  // finds either in play.
  EndOffListLevel();
  KelvanoGame::Instance().Restart();
}

void ScreenGame::ShowTutorStepOne(std::function<void()> onTutorAction) {
  OnTutorAction = std::move(onTutorAction);
  ShowTutorStepOne(true);
}

void ScreenGame::ShowTutorStepOne(bool show) {
  if (auto* hint = _tutorOneTransform.get()) hint->SetActive(show);
  if (auto* b = _rotateButton.get()) b->gameObject().SetActive(show);
}

void ScreenGame::ShowTutorStepTwo(bool show) {
  auto* hint = _tutorTwoTransform.get();
  // Read before SetActive changes it: only a hint that was showing counts as ending. A repeated
  // call with false finds it hidden and does not bring the tap hint back.
  const bool ending = !show && hint && hint->activeSelf();
  if (hint) hint->SetActive(show);
  // The copy comes down towards the ghost's hint now: it makes room.
  if (show) ShowHint(_tutorGhostTransform, false);
  // The tutorial lets go of the finger: from now on a tap anywhere turns the figure.
  if (ending && IsTutorLevel()) {
    ShowHint(_tutorTapTransform, true);
    // An earlier timer left running would hide the new hint before its full time.
    StopCoroutine(_tapHintRoutine);
    _tapHintRoutine = StartCoroutine(HideTapHintLater());
  }
}

void ScreenGame::DisableBlockPanel() {
  if (auto* panel = _blockPanelTransform.get()) panel->SetActive(false);
  if (!IsTutorLevel()) return;
  // With the timer stopped and the tap hint hidden here, only the pop hint stays up.
  StopCoroutine(_tapHintRoutine);
  ShowHint(_tutorTapTransform, false);
  ShowHint(_tutorPopTransform, true);
}

// True only on the first level of the numbered list, with the counter still at 0, and not in a
// replay or an off-list level. IsAwake comes first so that Instance is not asked for too early.
bool ScreenGame::IsTutorLevel() {
  return DataManager::IsAwake() && DataManager::Instance().LastLevel() == 0 && !LevelProgress::IsReplaying() &&
         !OffListLevelInPlay();
}

void ScreenGame::ShowHint(const engine::Ref<engine::GameObject>& hint, bool show) {
  if (auto* h = hint.get()) h->SetActive(show);
}

engine::Routine ScreenGame::HideTapHintLater() {
  // Counted in real time, so the hint's time runs on even while game time is paused.
  co_await engine::RealSeconds{_tutorTapSeconds};
  ShowHint(_tutorTapTransform, false);
}

}  // namespace kelvano
