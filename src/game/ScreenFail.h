#pragma once
// Shown after a failed level: restart it at once, or skip it after a rewarded
// video. The buttons fade in shortly after the first showing. After a daily
// or a drawn level the skip button goes back to the menu instead.
#include <optional>
#include <string>

#include "platform/Routine.h"
#include "platform/services/AudioService.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/GUIScreen.h"

namespace kelvano {

class ScreenFail : public GUIScreen {
 public:
  // Scene data.
  engine::Ref<engine::Button> _restartButton;
  engine::Ref<engine::Button> _skipButton;
  engine::Ref<engine::Text> _titleText;
  std::string _keyTitleWin = "title_lose";
  std::string _keyBackToMenu = "button_menu";
  engine::Ref<engine::CanvasGroup> _buttonCanvasGroup;
  engine::AudioClip buttonClickAudioClip;
  engine::AudioClip _showAudioClip;

  // Called by the play driver before it shows the screen.
  virtual void Init();

  void Awake() override;
  void OnShow() override;
  void Restart();
  void Skip();

 private:
  engine::Routine ShowButtons();
  std::optional<std::string> _skipHome;  // the skip button's own words
};

}  // namespace kelvano
