#pragma once
// The settings dialog: sound, music and vibration switches stored in the
// profile, and a close button.
#include "platform/Object.h"
#include "platform/services/AudioService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "ui/GUIScreen.h"

namespace kelvano {

class ScreenSetting : public GUIScreen {
 public:
  // Scene data.
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Toggle> _soundToggle;
  engine::Ref<engine::Toggle> _musicToggle;
  engine::Ref<engine::Toggle> _vibrationToggle;
  engine::AudioClip buttonClickAudioClip;

  void Awake() override;
  void OnShow() override;
  void Close();
};

}  // namespace kelvano
