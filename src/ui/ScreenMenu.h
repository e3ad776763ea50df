#pragma once
// The start panel of the menu: its play button starts the level.
#include "platform/services/AudioService.h"
#include "platform/ui/Button.h"
#include "ui/GUIScreen.h"

namespace kelvano {

class ScreenMenu : public GUIScreen {
 public:
  // Scene data.
  engine::Ref<engine::Button> _playButton;
  engine::AudioClip _buttonClickAudioClip;

  void Awake() override;
  void PlayGame();
};

}  // namespace kelvano
