#include "ui/ScreenMessageExit.h"

#include "platform/Application.h"
#include "platform/Time.h"
#include "platform/services/Services.h"
#include "ui/GUIController.h"

namespace kelvano {

void ScreenMessageExit::Awake() {
  engine::Ref<ScreenMessageExit> self(this);
  auto bind = [&](const engine::Ref<engine::Button>& button, void (ScreenMessageExit::*handler)()) {
    if (engine::Button* b = button.get()) {
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener([self, handler] {
        if (self) (self.get()->*handler)();
      });
    }
  };
  bind(closeButton, &ScreenMessageExit::ClosePopup);
  bind(noButton, &ScreenMessageExit::ClosePopup);
  bind(yesButton, &ScreenMessageExit::ExitGame);
}

void ScreenMessageExit::EndEffect() {
  // An appear tween still running when the dialog was closed again ends after
  // the close; stopping time then would freeze the game with no dialog open.
  if (!IsShowed()) return;
  if (openScreenAudioClip) engine::Services::Audio().Play(openScreenAudioClip);
  engine::Time::SetTimeScale(0);
}

void ScreenMessageExit::OnHide() { engine::Time::SetTimeScale(1); }

void ScreenMessageExit::BackButton() { ClosePopup(); }

void ScreenMessageExit::ClosePopup() {
  if (buttonClickAudioClip) engine::Services::Audio().Play(buttonClickAudioClip);
  GUIController::Instance().HideScreen<ScreenMessageExit>();
}

void ScreenMessageExit::ExitGame() { engine::Application::Quit(); }

}  // namespace kelvano
