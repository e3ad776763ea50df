#include "game/ScreenWin.h"

#include "core/GameManager.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/LevelNames.h"
#include "game/SpecialLevel.h"
#include "localization/DLocalizationManager.h"
#include "platform/Tween.h"
#include "platform/services/Services.h"
#include "profile/DataManager.h"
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
  if (const SpecialLevel* special = SpecialLevelInPlay()) {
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

void ScreenWin::InitSpecial(const SpecialLevel& special) {
  // Its own kind of level: no number, no reward, and no counter to move.
  _special = true;
  _replay = false;
  _reward = 0;
  if (auto* panel = _rewardTransform.get()) panel->SetActive(false);
  if (auto* best = _replayText.get()) best->gameObject().SetActive(false);
  if (auto* label = _nextLevelText.get()) label->SetText(DLocalizationManager::Instance().GetLocalText(_keyBackToMenu));
  if (auto* title = _titleText.get()) title->SetText(special.name);
  if (auto* name = _levelNameText.get()) name->gameObject().SetActive(false);
  _stars = LevelProgress::kMaxStars;
  _starsFilled = 0;
  for (int i = 0; i < LevelProgress::kMaxStars; ++i) ShowStar(i, false);
}

void ScreenWin::OnShow() {
  GUIScreen::OnShow();
  if (const SpecialLevel* special = SpecialLevelInPlay(); special && _special) {
    if (_showAudioClip) engine::Services::Audio().Play(_showAudioClip);
    SpecialLevelWon().Emit(*special, _stars);
    _starsFilled = 0;
    for (int i = 0; i < LevelProgress::kMaxStars; ++i) ShowStar(i, false);
    StartCoroutine(FillStars());
    return;
  }
  const int level = LevelProgress::PlayedLevel();
  // Stars, the level-up and the reward owed reach the disk in one write, now:
  // a game closed on this screen has them all, and pays the reward at its next start.
  const int best = LevelProgress::RecordWin(level, _stars, !_replay, _reward);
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

void ScreenWin::ShowStar(int index, bool filled) {
  engine::Image* star = _starImages[static_cast<size_t>(index)].get();
  if (!star) return;
  star->color = filled ? _starOnColor : _starOffColor;
  if (!filled) {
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
    if (engine::Image* star = _starImages[static_cast<size_t>(i)].get()) {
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
    EndSpecialLevel();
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
