#pragma once
// Shown after a won level: the level number and the reward. The level counter
// moves on as soon as the screen shows; the coins are paid by its next-level
// button, which loads the next level.
#include <string>

#include "platform/services/AudioService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/GUIScreen.h"

namespace kelvano {

class ScreenWin : public GUIScreen {
 public:
  // Scene data.
  engine::Ref<engine::Text> _addMoneyText;  // may be absent
  engine::Ref<engine::Text> _titleText;
  engine::Ref<engine::Button> _nextLevelButton;
  std::string _keyTitleWin = "title_win";
  engine::AudioClip _buttonClickAudioClip;
  engine::AudioClip _showAudioClip;

  // Called by the play driver before it shows the screen.
  virtual void Init(int reward);
  int Reward() const { return _reward; }

  void Awake() override;
  void OnShow() override;
  void NextLevel();

 private:
  int _reward = 0;
};

}  // namespace kelvano
