/*
 * Runs the screen after a lost level and decides where its two buttons lead. Awake wires the
 * buttons and makes their group transparent, Init picks the texts for the level in play, and
 * OnShow starts the coroutine that fades the group in. Skip settles the off-list level, the replay
 * or the level counter first and only then asks KelvanoGame for the next level.
 */
#include "game/ScreenFail.h"

#include "ads/AdmobRewardedAds.h"
#include "core/GameManager.h"
#include "game/KelvanoGame.h"
#include "game/OffListLevel.h"
#include "localization/DLocalizationManager.h"
#include "platform/Tween.h"
#include "platform/services/Services.h"
#include "profile/DataManager.h"
#include "profile/LevelCounter.h"
#include "profile/LevelProgress.h"
#include "services/FirebaseAnalytics.h"
#include "util/StringParser.h"

namespace kelvano {
namespace {
constexpr float kButtonsDelay = 0.1f;
constexpr float kButtonsFade = 0.5f;
}  // namespace

void ScreenFail::Awake() {
  engine::Ref<ScreenFail> self(this);
  if (auto* b = _restartButton.get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->Restart();
    });
  }
  if (auto* b = _skipButton.get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->Skip();
    });
  }
  // Only the first showing fades the buttons in; later ones find them visible.
  if (auto* group = _buttonCanvasGroup.get()) {
    engine::Tweens::Kill(group);
    group->alpha = 0;
  }
}

void ScreenFail::Init() {
  const OffListLevel* special = OffListLevelInPlay();
  // Outside the numbered list there is nothing to skip to: the button goes back to the menu.
  if (auto* b = _skipButton.get())
    if (auto* label = b->gameObject().GetComponentInChildren<engine::Text>(true)) {
      // The label's own words are taken once, before the first SetText. Taken on each call, they
      // would be the menu words after an off-list level, and the next numbered level would show
      // those.
      if (!_skipHome) _skipHome = label->text();
      label->SetText(special ? DLocalizationManager::Instance().GetLocalText(_keyBackToMenu) : *_skipHome);
    }
  if (auto* title = _titleText.get(); title && special) {
    title->SetText(special->name);
  } else if (title) {
    const std::string format = DLocalizationManager::Instance().GetLocalText(_keyTitleWin);
    title->SetText(StringParser::Format(format, {std::to_string(LevelCounter::Number(LevelProgress::PlayedLevel()))}));
  }
}

void ScreenFail::OnShow() {
  GUIScreen::OnShow();
  StartCoroutine(ShowButtons());
  if (_showAudioClip) engine::Services::Audio().Play(_showAudioClip);
}

engine::Routine ScreenFail::ShowButtons() {
  co_await engine::NextFrame{};
  co_await engine::Seconds{kButtonsDelay};
  if (engine::CanvasGroup* group = _buttonCanvasGroup.get()) {
    // The fade starts from the current alpha, so a group at 0.4 goes on from 0.4 and one already
    // at 1 stays there. Killing the running tween first keeps two fades from writing the same
    // alpha.
    engine::Tweens::Kill(group);
    engine::Ref<engine::CanvasGroup> g(group);
    engine::Tweens::Float(*group, group->alpha, 1, kButtonsFade, [g](float a) {
      if (g) g->alpha = a;
    });
  }
}

void ScreenFail::Restart() {
  if (buttonClickAudioClip) engine::Services::Audio().Play(buttonClickAudioClip);
  // Set before the restart, so the flag is already in place when the game starts over.
  GameManager::Instance().NeedSkipMenu = true;
  KelvanoGame::Instance().Restart();
  if (!OffListLevelInPlay() && FirebaseAnalytics::IsAwake())
    FirebaseAnalytics::Instance().SendLogRestartLevel(LevelCounter::Number(LevelProgress::PlayedLevel()));
}

void ScreenFail::Skip() {
  if (buttonClickAudioClip) engine::Services::Audio().Play(buttonClickAudioClip);
  if (OffListLevelInPlay()) {
    EndOffListLevel();
    GameManager::Instance().NeedSkipMenu = false;
    KelvanoGame::Instance().NextLevel();
    return;
  }
  // No coins for a skipped level; without a watched video nothing happens here.
  auto onSuccess = [] {
    // The skip is recorded first, while the replay state and the counter still describe the level
    // that was lost.
    LevelProgress::RecordSkip(LevelProgress::PlayedLevel());
    // A skipped replay goes back to the menu and leaves the counter alone.
    if (LevelProgress::IsReplaying()) {
      LevelProgress::Instance().EndReplay();
      GameManager::Instance().NeedSkipMenu = false;
    } else {
      DataManager::Instance().LevelUp();
    }
    KelvanoGame::Instance().NextLevel();
  };
  // The callback captures nothing, so it does not depend on this screen still being there when the
  // video ends.
  if (AdmobRewardedAds* ads = AdmobRewardedAds::Instance()) ads->ShowRewardedVideo(nullptr, onSuccess, nullptr, nullptr);
}

}  // namespace kelvano
