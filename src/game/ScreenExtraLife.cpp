/*
 * Runs a timed offer that ends in one of two ways. Showing it starts two routines, one that
 * reveals the no button and one that counts down over a looping sound. The no button and the end
 * of the countdown both lead to OnSkipped, while OnSuccess handles the taken offer. Both stop the
 * routines before they call the owner's callback, so the countdown cannot decline an offer that is
 * already settled.
 */
#include "game/ScreenExtraLife.h"

#include <string>

#include "game/ScreenFail.h"
#include "platform/services/Services.h"
#include "ui/GUIController.h"

namespace kelvano {

void ScreenExtraLife::Awake() {
  engine::Ref<ScreenExtraLife> self(this);
  if (auto* b = _noButton.get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->Skip();
    });
    b->gameObject().SetActive(false);
  }
  if (auto* b = _yesButton.get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener([self] {
      if (self) self->ShowAds();
    });
  }
  _idTimer = engine::kNoSound;
}

void ScreenExtraLife::OnShow() {
  GUIScreen::OnShow();
  // A showing while one is still counting starts over rather than running two
  // countdowns side by side.
  StopRoutines();
  StopTimerSound();
  _exitButtonRoutine = StartCoroutine(ShowExitButton());
  _countdownRoutine = StartCoroutine(Countdown());
}

void ScreenExtraLife::OnHide() {
  GUIScreen::OnHide();
  // Put away again so that the next showing waits out kNoButtonDelay anew.
  if (auto* b = _noButton.get()) b->gameObject().SetActive(false);
  // Hidden by some other path (HideAll, another screen's hide-all): the offer
  // is gone, so nothing may tick on during the fade or keep looping.
  StopRoutines();
  StopTimerSound();
}

engine::Routine ScreenExtraLife::ShowExitButton() {
  co_await engine::RealSeconds{kNoButtonDelay};
  if (auto* b = _noButton.get()) b->gameObject().SetActive(true);
}

// Shows 5 at once, then 4 down to 0 a second apart, so 0 comes up after five seconds and stands
// for one more frame before the offer is declined.
engine::Routine ScreenExtraLife::Countdown() {
  int tick = kCountdownFrom;
  ShowTick(tick);
  if (_endTimerClickAudioClip) _idTimer = engine::Services::Audio().PlayLoop(_endTimerClickAudioClip);
  while (tick > 0) {
    co_await engine::Seconds{1};
    --tick;
    ShowTick(tick);
  }
  co_await engine::NextFrame{};
  OnSkipped();
}

void ScreenExtraLife::ShowTick(int tick) {
  if (auto* label = _timerText.get()) label->SetText(std::to_string(tick));
}

void ScreenExtraLife::ShowAds() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
}

void ScreenExtraLife::Skip() {
  if (_buttonClickAudioClip) engine::Services::Audio().Play(_buttonClickAudioClip);
  OnSkipped();
}

void ScreenExtraLife::OnSkipped() {
  StopRoutines();
  if (OnFail) OnFail();
  StopTimerSound();
  GUIController& gui = GUIController::Instance();
  gui.ShowScreen<ScreenFail>(false);
  gui.HideScreen(this);
}

void ScreenExtraLife::OnSuccess() {
  StopRoutines();
  if (OnSuccessWatch) OnSuccessWatch();
  StopTimerSound();
  if (_rebornClickAudioClip) engine::Services::Audio().Play(_rebornClickAudioClip);
  GUIController::Instance().HideScreen(this);
}

void ScreenExtraLife::StopRoutines() {
  if (_exitButtonRoutine) StopCoroutine(_exitButtonRoutine);
  if (_countdownRoutine) StopCoroutine(_countdownRoutine);
  _exitButtonRoutine.reset();
  _countdownRoutine.reset();
}

// One showing can come here more than once, from an exit and again from OnHide; clearing the id
// makes the later call do nothing.
void ScreenExtraLife::StopTimerSound() {
  if (_endTimerClickAudioClip && _idTimer != engine::kNoSound) {
    engine::Services::Audio().Stop(_idTimer);
    _idTimer = engine::kNoSound;
  }
}

}  // namespace kelvano
