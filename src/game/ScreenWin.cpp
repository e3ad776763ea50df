#include "game/ScreenWin.h"

#include "core/GameManager.h"
#include "game/DailyPuzzle.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/LevelNames.h"
#include "game/LevelResume.h"
#include "game/OffListLevel.h"
#include "localization/DLocalizationManager.h"
#include "platform/Tween.h"
#include "platform/services/Services.h"
#include "profile/DataManager.h"
#include "profile/GameOptions.h"
#include "profile/LevelCounter.h"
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
  if (const OffListLevel* special = OffListLevelInPlay()) {
    InitSpecial(*special);
    return;
  }
  _special = false;
  _replay = LevelProgress::IsReplaying();
  // A replay pays nothing, so it shows no reward either.
  _reward = _replay ? 0 : reward;
  if (auto* label = _addMoneyText.get()) label->SetText(std::to_string(_reward));
  if (auto* panel = _rewardTransform.get()) panel->SetActive(!_replay);
  if (auto* best = _replayText.get()) best->gameObject().SetActive(_replay);
  if (auto* label = _nextLevelText.get())
    label->SetText(DLocalizationManager::Instance().GetLocalText(_replay ? _keyBackToMenu : _keyNextLevel));
  const int level = LevelProgress::PlayedLevel();
  if (auto* title = _titleText.get()) {
    // Before the level-up of OnShow: the number of the level just played.
    const std::string format = DLocalizationManager::Instance().GetLocalText(_keyTitleWin);
    title->SetText(StringParser::Format(format, {std::to_string(LevelCounter::Number(level))}));
  }
  if (auto* name = _levelNameText.get()) {
    std::string text;
    if (KelvanoGame::IsAwake())
      if (const auto* controller = KelvanoGame::Instance().LevelController())
        text = LevelDisplayName(controller->LevelData());
    name->SetText(text);
    name->gameObject().SetActive(!text.empty());
  }
  _stars = LevelProgress::StarsForAttempt(LevelProgress::Attempts(level));
  _starsFilled = 0;
  for (int i = 0; i < LevelProgress::kMaxStars; ++i) ShowStar(i, false);
}

void ScreenWin::InitSpecial(const OffListLevel& special) {
  _special = true;
  _replay = false;
  // A daily pays its own small reward, once a day; a drawn level pays nothing.
  _reward = special.kind == OffListKind::Daily ? DailyRewardDue(DailyProgress::Record(), special.id) : 0;
  if (auto* label = _addMoneyText.get()) label->SetText(std::to_string(_reward));
  if (auto* panel = _rewardTransform.get()) panel->SetActive(_reward > 0);
  if (auto* line = _replayText.get()) line->gameObject().SetActive(false);
  if (auto* label = _nextLevelText.get()) label->SetText(DLocalizationManager::Instance().GetLocalText(_keyBackToMenu));
  if (auto* title = _titleText.get()) title->SetText(special.name);
  if (auto* name = _levelNameText.get()) {
    const std::string text = LevelDisplayName(special.level);
    name->SetText(text);
    name->gameObject().SetActive(!text.empty());
  }
  _stars = LevelProgress::StarsForAttempt(OffListLevelAttempts());
  _starsFilled = 0;
  for (int i = 0; i < LevelProgress::kMaxStars; ++i) ShowStar(i, false);
}

void ScreenWin::OnShow() {
  GUIScreen::OnShow();
  if (_special) {
    OnShowSpecial();
    return;
  }
  const int level = LevelProgress::PlayedLevel();
  // Stars, the level-up and the reward owed reach the disk in one write, now:
  // a game closed on this screen has them all, and pays the reward at its next start.
  const int best = LevelProgress::RecordWin(level, _stars, !_replay, _reward);
  // Only now: a game killed between the last pop and this screen still has the level to finish.
  if (LevelResume* resume = LevelResume::InScene()) resume->Clear();
  if (auto* label = _replayText.get(); label && _replay) {
    const std::string format = DLocalizationManager::Instance().GetLocalText(_keyReplayBest);
    label->SetText(StringParser::Format(format, {std::to_string(best)}));
  }
  if (_showAudioClip) engine::Services::Audio().Play(_showAudioClip);
  if (FirebaseAnalytics::IsAwake()) FirebaseAnalytics::Instance().SendLogEndLevel(LevelCounter::Number(level));
  _starsFilled = 0;
  for (int i = 0; i < LevelProgress::kMaxStars; ++i) ShowStar(i, false);
  StartCoroutine(FillStars());
}

void ScreenWin::OnShowSpecial() {
  if (const OffListLevel* special = OffListLevelInPlay()) {
    // Whoever keeps the level's results records them (a daily's stars, streak and reward) at once.
    const OffListLevel level = *special;
    OffListLevelWon().Emit(level, _stars);
    // Its record holds the win now: the play is over for a resume too.
    if (LevelResume* resume = LevelResume::InScene()) resume->Clear();
    if (auto* line = _starsRuleText.get(); line && level.kind == OffListKind::Daily) {
      const std::string format = DLocalizationManager::Instance().GetLocalText(_keyDailyStreak);
      line->SetText(StringParser::Format(format, {std::to_string(DailyProgress::Record()._streak)}));
    }
  }
  if (_showAudioClip) engine::Services::Audio().Play(_showAudioClip);
  _starsFilled = 0;
  for (int i = 0; i < LevelProgress::kMaxStars; ++i) ShowStar(i, false);
  StartCoroutine(FillStars());
}

void ScreenWin::ShowStar(int index, bool filled) {
  engine::Image* star = _starImages[static_cast<size_t>(index)].get();
  if (!star) return;
  star->color = filled ? _starOnColor : _starOffColor;
  if (!filled) {
    // A pop still running would go on changing the scale after the reset below, so it is stopped
    // first.
    engine::Tweens::Kill(&star->gameObject(), false);
    star->transform().SetLocalScale({1, 1, 1});
  }
}

engine::Routine ScreenWin::FillStars() {
  co_await engine::Seconds{kFirstStarDelay};
  for (int i = 0; i < _stars; ++i) {
    if (i > 0) co_await engine::Seconds{kStarInterval};
    ShowStar(i, true);
    ++_starsFilled;
    // With reduced motion the star just lights up, without its pop.
    if (engine::Image* star = _starImages[static_cast<size_t>(i)].get(); star && !GameOptions::ReducedMotion()) {
      // Pops in from nothing and settles a little past its size.
      star->transform().SetLocalScale({0.2f, 0.2f, 1});
      engine::Tweens::Scale(star->gameObject(), {1, 1, 1}, 0.3f).SetEase(engine::Ease::OutBack);
    }
    const engine::AudioClip& clip = _starAudioClips[static_cast<size_t>(i)];
    if (clip) engine::Services::Audio().Play(clip);
  }
}

void ScreenWin::NextLevel() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  if (_special) {
    // Back to the menu, and the menu's play is the numbered level again.
    EndOffListLevel();
  } else if (_replay) {
    // Back to the menu: the replay leaves coins and counter as they were.
    LevelProgress::Instance().EndReplay();
  } else {
    DataManager::Instance().PayRewardOwed();
  }
  GameManager::Instance().NeedSkipMenu = false;
  KelvanoGame::Instance().NextLevel();
}

}  // namespace kelvano
