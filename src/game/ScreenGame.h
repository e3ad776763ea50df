#pragma once
// The screen shown during play: level label, restart button, the tutorial's
// rotate button and two hints, and the block panel that keeps the toy out of
// reach until it is complete.
#include <functional>
#include <string>

#include "platform/Routine.h"
#include "platform/services/AudioService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/GUIScreen.h"

namespace kelvano {

class ScreenGame : public GUIScreen {
 public:
  // Scene data.
  engine::Ref<engine::Button> _restartButton;
  engine::Ref<engine::Button> _rotateButton;
  engine::Ref<engine::GameObject> _tutorOneTransform;
  engine::Ref<engine::GameObject> _tutorTwoTransform;
  // The first level's other lessons, each a hint like the two above: land on
  // the ghost exactly (from the start), a tap anywhere turns the figure (once
  // the tutorial lets go), and the finished toy is popped.
  engine::Ref<engine::GameObject> _tutorGhostTransform;
  engine::Ref<engine::GameObject> _tutorTapTransform;
  engine::Ref<engine::GameObject> _tutorPopTransform;
  float _tutorTapSeconds = 4.0f;  // real seconds the tap hint stays
  engine::Ref<engine::GameObject> _blockPanelTransform;
  engine::Ref<engine::Text> _levelText;
  std::string _levelKey;
  engine::AudioClip _buttonClickAudioClip;

  std::function<void()> OnTutorAction;

  void Awake() override;
  void OnShow() override;

  void Rotate();
  void DisableButtonRotate();
  void Restart();
  void ShowTutorStepOne(std::function<void()> onTutorAction);
  void ShowTutorStepOne(bool show);
  void ShowTutorStepTwo(bool show);
  void DisableBlockPanel();

  // Whether this play is the first level's tutorial.
  static bool IsTutorLevel();

 private:
  void ShowHint(const engine::Ref<engine::GameObject>& hint, bool show);
  engine::Routine HideTapHintLater();
  engine::RoutineHandle _tapHintRoutine;
};

}  // namespace kelvano
