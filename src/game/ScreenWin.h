#pragma once
// Shown after a won level: the level number and the toy's name, the stars
// earned and the reward.
// The level counter moves on as soon as the screen shows; the coins are paid
// by its next-level button, which loads the next level. A replay from the
// level map moves no counter and pays nothing: its button goes back to the menu.
// So does a daily or a drawn level, which has results of its own.
#include <array>
#include <string>

#include "platform/Routine.h"
#include "platform/services/AudioService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "game/OffListLevel.h"
#include "profile/LevelProgress.h"
#include "ui/GUIScreen.h"

namespace kelvano {

struct OffListLevel;

class ScreenWin : public GUIScreen {
 public:
  // Scene data.
  engine::Ref<engine::Text> _addMoneyText;  // may be absent
  engine::Ref<engine::Text> _titleText;
  // The toy's name, under the title (may be absent).
  engine::Ref<engine::Text> _levelNameText;
  engine::Ref<engine::Button> _nextLevelButton;
  std::string _keyTitleWin = "title_win";
  engine::AudioClip _buttonClickAudioClip;
  engine::AudioClip _showAudioClip;
  // The stars, left to right, and how an earned and an unearned one look.
  std::array<engine::Ref<engine::Image>, LevelProgress::kMaxStars> _starImages;
  engine::Color _starOnColor{1, 1, 1, 1};
  engine::Color _starOffColor{1, 1, 1, 0.3f};
  // One clip per star, played as it fills in; empty ones are silent.
  std::array<engine::AudioClip, LevelProgress::kMaxStars> _starAudioClips;
  // The reward's panel, hidden for a replay (may be absent).
  engine::Ref<engine::GameObject> _rewardTransform;
  // In the reward's place for a replay: the best result kept (may be absent).
  engine::Ref<engine::Text> _replayText;
  std::string _keyReplayBest = "replay_best";
  // The next-level button's label: the next level, or back to the menu after
  // a replay (may be absent).
  engine::Ref<engine::Text> _nextLevelText;
  std::string _keyNextLevel = "button_next";
  std::string _keyBackToMenu = "button_menu";
  // The line under the reward that says what the stars count (may be absent);
  // after a daily it shows the streak.
  engine::Ref<engine::Text> _starsRuleText;
  std::string _keyDailyStreak = "daily_streak";

  // Called by the play driver before it shows the screen.
  virtual void Init(int reward);
  int Reward() const { return _reward; }
  // The stars this win earned, 0 to 3.
  int Stars() const { return _stars; }
  // Stars shown filled so far.
  int StarsFilled() const { return _starsFilled; }

  void Awake() override;
  void OnShow() override;
  void NextLevel();
  // A daily puzzle's or a drawn level's win.
  bool Special() const { return _special; }

  // Time from the screen's show to the first star, and between stars.
  static constexpr float kFirstStarDelay = 0.3f;
  static constexpr float kStarInterval = 0.35f;

 private:
  // A level outside the numbered list (OffListLevelInPlay): its own title,
  // stars and reward; the button goes back to the menu.
  void InitSpecial(const OffListLevel& special);
  void OnShowSpecial();
  engine::Routine FillStars();
  void ShowStar(int index, bool filled);

  int _reward = 0;
  int _stars = 0;
  int _starsFilled = 0;
  bool _replay = false;
  bool _special = false;
};

}  // namespace kelvano
