/*
 * Connects the start panel's two buttons to their actions, each of which plays the click sound
 * first when a clip is set. Starting the level also hides this panel; opening the map makes no
 * hide call.
 */
#include "game/ScreenMenu.h"

#include "game/KelvanoGame.h"
#include "game/ScreenLevelMap.h"
#include "platform/services/Services.h"
#include "ui/GUIController.h"

namespace kelvano {

void ScreenMenu::Awake() {
  if (auto* b = _playButton.get()) {
    engine::Ref<ScreenMenu> self(this);
    // Clearing first keeps a repeated Awake from making one click start the level twice.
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
