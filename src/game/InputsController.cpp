#include "game/InputsController.h"

#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace kelvano {
namespace {
LevelController* Level() { return KelvanoGame::Instance().LevelController(); }
}  // namespace

void InputsController::Init() {
  _gestures.Restart();
  _isEnableInput = true;
}

void InputsController::DisableInput() { _isEnableInput = false; }

void InputsController::ResetInput() {
  _gestures.Forget();
  if (LevelController* level = Level()) level->SpeedFigure(false);
}

void InputsController::ShowTutor(std::function<void()> onEndTutorAction) {
  _gestures.WaitForTutorHold();
  _isEnableInput = true;
  OnEndTutorAction = std::move(onEndTutorAction);
}

void InputsController::Update() {
  if (!_isEnableInput) return;
  _gestures.SetLongPress(_timeSpeeding);
  const glm::vec2 pointer = engine::Input::MousePosition();
  // One event at a time, each answer carried out before the next event is fed:
  // the tutorial's action may change what the release of the same frame means.
  if (engine::Input::GetMouseButtonDown(0)) _gestures.Press(pointer);
  if (engine::Input::GetMouseButton(0)) Carry(_gestures.Hold(pointer, engine::Time::deltaTime()));
  if (engine::Input::GetMouseButtonUp(0)) Carry(_gestures.Release());
}

void InputsController::Carry(const GestureAnswer& answer) {
  if (answer.fastFall)
    if (LevelController* level = Level()) level->SpeedFigure();
  if (answer.tutorHoldDone) {
    // The tutorial's long press switches touch off until the falling model
    // switches it on again with the next copy, so its release goes unseen.
    _isEnableInput = false;
    if (OnEndTutorAction) {
      auto action = std::move(OnEndTutorAction);
      OnEndTutorAction = nullptr;
      action();
    }
  }
  if (answer.secondSpeed)
    if (LevelController* level = Level()) level->SpeedFigure(true);
  if (answer.endSecondSpeed)
    if (LevelController* level = Level()) level->SpeedFigure(false);
  if (answer.rotate)
    if (LevelController* level = Level()) level->RotateFallFigure();
}

}  // namespace kelvano
