#pragma once
// The start panel of the menu: its play button starts the level, its map
// button shows every level reached so far, its daily button plays today's
// puzzle (with the streak on a badge).
#include <optional>
#include <string>

#include <glm/vec2.hpp>
#include "platform/services/AudioService.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/GUIScreen.h"

namespace kelvano {

class ScreenMenu : public GUIScreen {
 public:
  // Scene data.
  engine::Ref<engine::Button> _playButton;
  engine::Ref<engine::Button> _mapButton;  // may be absent
  engine::AudioClip _buttonClickAudioClip;
  // The play button's words, which name the level it starts.
  engine::Ref<engine::Text> _playText;
  std::string _playKey = "button_play_level";
  engine::Ref<engine::Button> _dailyButton;                // may be absent
  engine::Ref<engine::GameObject> _dailyStreakBadge;       // shown while a streak runs
  engine::Ref<engine::Text> _dailyStreakText;              // its number
  engine::Ref<engine::GameObject> _dailyDoneMark;          // shown once today's is won

  void Awake() override;
  void OnShow() override;
  // Moves the play button up or down from where the scene put it, to the
  // nearest place where it hides no cell of the toy and no other button.
  void PlaceClearOfTheToy();
  void PlayGame();
  // Shows the level map over the menu.
  void OpenMap();
  // Plays today's daily puzzle.
  void OpenDaily();
  // The daily button's badge and mark, for the day it is now.
  void ShowDailyState();

 private:
  std::optional<glm::vec2> _playHome;  // where the scene put the play button
};

}  // namespace kelvano
