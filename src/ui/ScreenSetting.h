#pragma once
// The settings dialog. Sound effects and music each have a switch and a level
// beside it: the switch mutes, the slider sets how loud, and a switch turned
// on again brings back the last level (GameOptions::SoundLevel). Haptics are
// off, light or strong. Then one switch per option of play, look and feel.
// Every change applies at once and is stored at once; the rows scroll when the
// screen is too short for them all.
#include <array>

#include "platform/Object.h"
#include "platform/services/AudioService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "profile/GameOptions.h"
#include "ui/GUIScreen.h"

namespace kelvano {

class ScreenSetting : public GUIScreen {
 public:
  // Scene data.
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::ScrollRect> _scroll;
  engine::Ref<engine::Toggle> _soundToggle;
  engine::Ref<engine::Slider> _soundSlider;
  engine::Ref<engine::Toggle> _musicToggle;
  engine::Ref<engine::Slider> _musicSlider;
  // Off, light, strong, in HapticsLevel order; each with its face and its word.
  std::array<engine::Ref<engine::Button>, 3> _hapticsButtons;
  std::array<engine::Ref<engine::Image>, 3> _hapticsFaces;
  std::array<engine::Ref<engine::Text>, 3> _hapticsLabels;
  engine::Ref<engine::Toggle> _controlStripToggle;
  engine::Ref<engine::Toggle> _relaxedSpeedToggle;
  engine::Ref<engine::Toggle> _colourSymbolsToggle;
  engine::Ref<engine::Toggle> _reducedMotionToggle;
  engine::Ref<engine::Toggle> _leftHandToggle;
  engine::Ref<engine::Toggle> _largerTextToggle;
  engine::AudioClip buttonClickAudioClip;
  engine::Color _chosenColor{0.49f, 0.30f, 1.0f, 1};
  engine::Color _chosenInk{1, 1, 1, 1};
  engine::Color _otherColor{0.86f, 0.83f, 0.92f, 1};
  engine::Color _otherInk{0.20f, 0.13f, 0.33f, 1};

  void Awake() override;
  void OnShow() override;
  void Close();
  void ChooseHaptics(HapticsLevel level);

 private:
  void ShowHaptics();
};

}  // namespace kelvano
