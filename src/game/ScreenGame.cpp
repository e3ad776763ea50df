#include "game/ScreenGame.h"

#include "core/GameManager.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "localization/DLocalizationManager.h"
#include "platform/services/Services.h"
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
  if (auto* label = _levelText.get()) {
    const std::string format = DLocalizationManager::Instance().GetLocalText(_levelKey);
    label->SetText(StringParser::Format(format, {std::to_string(LevelCounter::Number(LevelProgress::PlayedLevel()))}));
  }
}

void ScreenGame::Rotate() {
  if (auto* level = KelvanoGame::Instance().LevelController()) level->RotateFallFigure();
  DisableButtonRotate();
}

void ScreenGame::DisableButtonRotate() {
  if (OnTutorAction) OnTutorAction();
  if (auto* b = _rotateButton.get()) b->gameObject().SetActive(false);
  ShowTutorStepOne(false);
  OnTutorAction = nullptr;
}

void ScreenGame::Restart() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  GameManager::Instance().NeedSkipMenu = false;
  // Leaving for the menu ends a replay: the menu's play is the next level again.
  if (LevelProgress::IsReplaying()) LevelProgress::Instance().EndReplay();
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
  if (auto* hint = _tutorTwoTransform.get()) hint->SetActive(show);
}

void ScreenGame::DisableBlockPanel() {
  if (auto* panel = _blockPanelTransform.get()) panel->SetActive(false);
}

}  // namespace kelvano
