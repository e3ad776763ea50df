#pragma once
// A second-chance offer after a failure, under a five-second countdown. The no
// button appears only after 2 s of real time; when the countdown (game time, so
// a paused game pauses it) runs out, the offer is declined by itself and the
// fail screen takes over.
#include <functional>

#include "platform/Routine.h"
#include "platform/services/AudioService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/GUIScreen.h"

namespace kelvano {

class ScreenExtraLife : public GUIScreen {
 public:
  static constexpr int kCountdownFrom = 5;
  static constexpr float kNoButtonDelay = 2.0f;  // real seconds

  // Scene data.
  engine::Ref<engine::Button> _yesButton;
  engine::Ref<engine::Button> _noButton;
  engine::Ref<engine::Text> _timerText;
  engine::AudioClip _buttonClickAudioClip;
  engine::AudioClip _endTimerClickAudioClip;  // the countdown, looping
  engine::AudioClip _rebornClickAudioClip;

  // For the screen's owner; either may be left empty.
  std::function<void()> OnSuccessWatch;
  std::function<void()> OnFail;

  int IdTimer() const { return _idTimer; }

  void Awake() override;
  void OnShow() override;
  void OnHide() override;

  // Yes button: the click only; taking the offer goes through OnSuccess.
  void ShowAds();
  // No button.
  void Skip();
  // The offer taken.
  void OnSuccess();
  // The offer declined or run out: the fail screen replaces this one.
  void OnSkipped();

 private:
  engine::Routine ShowExitButton();
  engine::Routine Countdown();
  void ShowTick(int tick);
  void StopRoutines();
  void StopTimerSound();

  int _idTimer = engine::kNoSound;
  engine::RoutineHandle _exitButtonRoutine;
  engine::RoutineHandle _countdownRoutine;
};

}  // namespace kelvano
