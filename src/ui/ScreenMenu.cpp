/*
 * Wires the play button so that a press clicks, starts play and then hides this panel.
 */
#include "ui/ScreenMenu.h"

#include "game/KelvanoGame.h"
#include "platform/services/Services.h"
#include "ui/GUIController.h"

namespace kelvano {

void ScreenMenu::Awake() {
  if (auto* b = _playButton.get()) {
    // The listener tests this reference before use, so a press that finds the screen gone does
    // nothing.
    engine::Ref<ScreenMenu> self(this);
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->PlayGame();
    });
  }
}

void ScreenMenu::PlayGame() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  KelvanoGame::Instance().Play();
  GUIController::Instance().HideScreen(this);
}

}  // namespace kelvano
