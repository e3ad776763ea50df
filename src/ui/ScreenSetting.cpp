/*
 * Connects the dialog's switches to the profile in both directions. Awake installs listeners that
 * write each change to DataManager, and OnShow sets the switches from the stored values, so
 * changes made elsewhere appear at the next opening. Close hides the dialog and has nothing left
 * to save.
 */
#include "ui/ScreenSetting.h"

#include "platform/services/Services.h"
#include "profile/DataManager.h"
#include "ui/GUIController.h"

namespace kelvano {

void ScreenSetting::Awake() {
  if (engine::Button* close = _closeButton.get()) {
    close->onClick.RemoveAllListeners();
    engine::Ref<ScreenSetting> self(this);
    close->onClick.AddListener([self] {
      if (self) self->Close();
    });
  }
  // Volumes are stored as all or nothing, and each change is saved at once.
  if (engine::Toggle* sound = _soundToggle.get())
    sound->onValueChanged.AddListener([](bool on) { DataManager::Instance().SetSoundValue(on ? 1.0f : 0.0f, true); });
  // The switch listeners capture nothing and look the profile up at each change, so they need no
  // check that this screen still exists.
  if (engine::Toggle* music = _musicToggle.get())
    music->onValueChanged.AddListener([](bool on) { DataManager::Instance().SetMusicValue(on ? 1.0f : 0.0f, true); });
  if (engine::Toggle* vibration = _vibrationToggle.get())
    vibration->onValueChanged.AddListener([](bool on) { DataManager::Instance().SetVibrationValue(on, true); });
}

void ScreenSetting::OnShow() {
  DataManager& data = DataManager::Instance();
  // A stored volume above 0 counts as on, so 0.3 shows the same as 1.
  if (engine::Toggle* sound = _soundToggle.get()) sound->SetIsOn(data.SoundValue() > 0);
  if (engine::Toggle* music = _musicToggle.get()) music->SetIsOn(data.MusicValue() > 0);
  if (engine::Toggle* vibration = _vibrationToggle.get()) vibration->SetIsOn(data.Vibration());
}

void ScreenSetting::Close() {
  if (buttonClickAudioClip) engine::Services::Audio().Play(buttonClickAudioClip);
  GUIController::Instance().HideScreen(this);
}

}  // namespace kelvano
