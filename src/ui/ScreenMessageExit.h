#pragma once
// The quit question the back key opens. While it is open the game's time
// stands still.
#include "platform/Object.h"
#include "platform/services/AudioService.h"
#include "platform/ui/Button.h"
#include "ui/GUIScreen.h"

namespace kelvano {

class ScreenMessageExit : public GUIScreen {
 public:
  // Scene data.
  engine::Ref<engine::Button> closeButton;  // may be absent
  engine::Ref<engine::Button> yesButton;
  engine::Ref<engine::Button> noButton;
  engine::AudioClip buttonClickAudioClip;
  engine::AudioClip openScreenAudioClip;

  void Awake() override;
  void EndEffect() override;
  void OnHide() override;
  void BackButton() override;

  void ClosePopup();
  void ExitGame();
};

}  // namespace kelvano
