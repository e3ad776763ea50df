#include "game/ScreenMenu.h"

#include "game/KelvanoGame.h"
#include "game/ScreenLevelMap.h"
#include "localization/DLocalizationManager.h"
#include "platform/services/Services.h"
#include "profile/LevelProgress.h"
#include "ui/GUIController.h"
#include "util/StringParser.h"

namespace kelvano {

void ScreenMenu::Awake() {
  if (auto* b = _playButton.get()) {
    engine::Ref<ScreenMenu> self(this);
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->PlayGame();
    });
  }
  if (auto* b = _mapButton.get()) {
    engine::Ref<ScreenMenu> self(this);
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->OpenMap();
    });
  }
}

void ScreenMenu::OnShow() {
  GUIScreen::OnShow();
  if (auto* label = _playText.get()) {
    const std::string format = DLocalizationManager::Instance().GetLocalText(_playKey);
    label->SetText(StringParser::Format(format, {std::to_string(LevelProgress::PlayedLevel() + 1)}));
  }
}

void ScreenMenu::OpenMap() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  GUIController::Instance().ShowScreen<ScreenLevelMap>(false);
}

void ScreenMenu::PlayGame() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  KelvanoGame::Instance().Play();
  GUIController::Instance().HideScreen(this);
}

}  // namespace kelvano
