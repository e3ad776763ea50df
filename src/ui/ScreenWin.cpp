/*
 * Takes the player from a won level to the next one. Init stores the reward and fills the texts,
 * OnShow moves the profile's level counter on, and NextLevel pays the stored reward and asks the
 * game for the next level. Init has to run before OnShow, since the title is worked out from the
 * counter.
 */
#include "ui/ScreenWin.h"

#include "app/GameManager.h"
#include "game/KelvanoGame.h"
#include "localization/DLocalizationManager.h"
#include "platform/services/Services.h"
#include "profile/DataManager.h"
#include "services/FirebaseAnalytics.h"
#include "util/StringParser.h"

namespace kelvano {

void ScreenWin::Awake() {
  if (auto* b = _nextLevelButton.get()) {
    engine::Ref<ScreenWin> self(this);
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->NextLevel();
    });
  }
}

void ScreenWin::Init(int reward) {
  _reward = reward;
  if (auto* label = _addMoneyText.get()) label->SetText(std::to_string(reward));
  if (auto* title = _titleText.get()) {
    // Before the level-up of OnShow: the number of the level just played.
    const std::string format = DLocalizationManager::Instance().GetLocalText(_keyTitleWin);
    // The counter starts at 0, so a value of 4 puts 5 in the title.
    title->SetText(StringParser::Format(format, {std::to_string(DataManager::Instance().LastLevel() + 1)}));
  }
}

void ScreenWin::OnShow() {
  GUIScreen::OnShow();
  DataManager& data = DataManager::Instance();
  data.LevelUp();
  if (_showAudioClip) engine::Services::Audio().Play(_showAudioClip);
  // Read after LevelUp, so the event carries the counter as already moved on, not the value Init
  // used.
  if (FirebaseAnalytics::IsAwake()) FirebaseAnalytics::Instance().SendLogEndLevel(data.LastLevel());
}

void ScreenWin::NextLevel() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  DataManager::Instance().AddMoney(_reward);
  GameManager::Instance().NeedSkipMenu = false;
  KelvanoGame::Instance().NextLevel();
}

}  // namespace kelvano
