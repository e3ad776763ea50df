/*
 * Wires the dialog's controls to the stored settings and copies those settings back into the
 * controls at each opening. Awake adds the listeners; OnShow uses the WithoutNotify setters, so
 * filling the switches and sliders does not run them. Sound and music share the same helpers and
 * differ only in a table of function pointers, while the plain switches hand their value straight
 * to a GameOptions setter. A volume has two sides: the live value in DataManager, set to 0 by a
 * mute, and the level in GameOptions, which the switch only reads.
 */
#include "ui/ScreenSetting.h"

#include "platform/services/Services.h"
#include "profile/DataManager.h"
#include "services/VibrationManager.h"
#include "ui/GUIController.h"

namespace kelvano {
namespace {

// How a switch and its slider share one volume of the profile.
struct SettingVolume {
  // The volume in force now; above 0 counts as switched on.
  float (DataManager::*live)();
  // The flag is false while the slider is still moving and true for a finished change.
  void (DataManager::*set)(float, bool);
  // The level a switch goes back to when it is turned on, read apart from the live volume.
  float (*level)();
  void (*keep)(float);
};
const SettingVolume kSettingSound{&DataManager::SoundValue, &DataManager::SetSoundValue, &GameOptions::SoundLevel,
                                  &GameOptions::SetSoundLevel};
const SettingVolume kSettingMusic{&DataManager::MusicValue, &DataManager::SetMusicValue, &GameOptions::MusicLevel,
                                  &GameOptions::SetMusicLevel};

void BindSettingVolume(const SettingVolume& v, engine::Toggle* toggle, engine::Slider* slider,
                       std::function<void()> heard) {
  // The listeners hold refs instead of the raw pointers, so each can test that its partner control
  // is still there.
  engine::Ref<engine::Toggle> t(toggle);
  engine::Ref<engine::Slider> s(slider);
  if (toggle)
    toggle->onValueChanged.AddListener([v, s](bool on) {
      // With a level of 0.7, switching off sets the live volume to 0 but leaves the slider at 0.7,
      // and switching on sets 0.7 again.
      const float level = v.level();
      (DataManager::Instance().*v.set)(on ? level : 0.0f, true);
      if (s) s->SetValueWithoutNotify(level);
    });
  if (!slider) return;
  // Heard at once while the finger moves; stored when it lets go.
  slider->onValueChanged.AddListener([v, t](float level) {
    (DataManager::Instance().*v.set)(level, false);
    if (t) t->SetIsOnWithoutNotify(level > 0);
  });
  slider->onChangeEnded.AddListener([v, t, heard](float level) {
    // Only letting go updates the level; the moving slider changes just the live volume.
    v.keep(level);
    (DataManager::Instance().*v.set)(level, true);
    if (t) t->SetIsOnWithoutNotify(level > 0);
    // Letting go at 0 plays no sample, and music passes no callback at all.
    if (heard && level > 0) heard();
  });
}

void ShowSettingVolume(const SettingVolume& v, engine::Toggle* toggle, engine::Slider* slider) {
  const float live = (DataManager::Instance().*v.live)();
  // Nothing is written here: showing the dialog leaves the stored volumes as they are.
  if (toggle) toggle->SetIsOnWithoutNotify(live > 0);
  // While muted the live volume is 0, so the slider shows the level instead: live 0 and level 0.7
  // give a switch that is off beside a slider at 0.7.
  if (slider) slider->SetValueWithoutNotify(live > 0 ? live : v.level());
}

void BindSettingSwitch(engine::Toggle* toggle, void (*set)(bool)) {
  if (toggle) toggle->onValueChanged.AddListener([set](bool on) { set(on); });
}

void ShowSettingSwitch(engine::Toggle* toggle, bool on) {
  if (toggle) toggle->SetIsOnWithoutNotify(on);
}

}  // namespace

void ScreenSetting::Awake() {
  engine::Ref<ScreenSetting> self(this);
  if (engine::Button* close = _closeButton.get()) {
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener([self] {
      if (self) self->Close();
    });
  }
  // A new effects level is heard once, at that level, when the finger lets go.
  BindSettingVolume(kSettingSound, _soundToggle.get(), _soundSlider.get(), [self] {
    if (self && self->buttonClickAudioClip) engine::Services::Audio().Play(self->buttonClickAudioClip);
  });
  BindSettingVolume(kSettingMusic, _musicToggle.get(), _musicSlider.get(), nullptr);
  for (size_t i = 0; i < _hapticsButtons.size(); ++i)
    if (engine::Button* b = _hapticsButtons[i].get()) {
      b->onClick.RemoveAllListeners();
      b->onClick.AddListener([self, i] {
        // The button's index is cast straight to the level, so reordering the buttons or the enum
        // alone would store the wrong strength.
        if (self) self->ChooseHaptics(static_cast<HapticsLevel>(i));
      });
    }
  BindSettingSwitch(_controlStripToggle.get(), &GameOptions::SetControlStrip);
  BindSettingSwitch(_relaxedSpeedToggle.get(), &GameOptions::SetRelaxedSpeed);
  BindSettingSwitch(_colourSymbolsToggle.get(), &GameOptions::SetColourSymbols);
  BindSettingSwitch(_reducedMotionToggle.get(), &GameOptions::SetReducedMotion);
  BindSettingSwitch(_leftHandToggle.get(), &GameOptions::SetLeftHand);
  BindSettingSwitch(_largerTextToggle.get(), &GameOptions::SetLargerText);
}

// Reads each setting afresh, so a value changed while the dialog was closed shows correctly.
void ScreenSetting::OnShow() {
  ShowSettingVolume(kSettingSound, _soundToggle.get(), _soundSlider.get());
  ShowSettingVolume(kSettingMusic, _musicToggle.get(), _musicSlider.get());
  ShowHaptics();
  ShowSettingSwitch(_controlStripToggle.get(), GameOptions::ControlStrip());
  ShowSettingSwitch(_relaxedSpeedToggle.get(), GameOptions::RelaxedSpeed());
  ShowSettingSwitch(_colourSymbolsToggle.get(), GameOptions::ColourSymbols());
  ShowSettingSwitch(_reducedMotionToggle.get(), GameOptions::ReducedMotion());
  ShowSettingSwitch(_leftHandToggle.get(), GameOptions::LeftHand());
  ShowSettingSwitch(_largerTextToggle.get(), GameOptions::LargerText());
  // Every opening starts at the sound, the row players look for first.
  if (engine::ScrollRect* scroll = _scroll.get()) scroll->SetScroll(0);
}

void ScreenSetting::ChooseHaptics(HapticsLevel level) {
  // Stored first, because ShowHaptics reads the choice back from GameOptions and the impact below
  // should follow the new strength.
  GameOptions::SetHaptics(level);
  ShowHaptics();
  // The strength chosen is felt at once, as a popped bubble will feel.
  VibrationManager::TriggerMediumImpact();
}

void ScreenSetting::ShowHaptics() {
  // The reverse of the cast in Awake: the stored level becomes the index of the highlighted
  // button, and the other indices get the plain colours.
  const auto chosen = static_cast<size_t>(GameOptions::Haptics());
  for (size_t i = 0; i < _hapticsButtons.size(); ++i) {
    if (engine::Image* face = _hapticsFaces[i].get()) face->color = i == chosen ? _chosenColor : _otherColor;
    if (engine::Text* word = _hapticsLabels[i].get()) word->color = i == chosen ? _chosenInk : _otherInk;
  }
}

void ScreenSetting::Close() {
  if (buttonClickAudioClip) engine::Services::Audio().Play(buttonClickAudioClip);
  GUIController::Instance().HideScreen(this);
}

}  // namespace kelvano
