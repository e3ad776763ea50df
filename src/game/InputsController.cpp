#include "game/InputsController.h"

#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/UiLayer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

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

void InputsController::RotateByButton() {
  if (!_isEnableInput || _gestures.WaitingForTutorHold()) return;
  if (LevelController* level = Level()) level->RotateFallFigure();
}

void InputsController::DropByButton() {
  if (!_isEnableInput || _gestures.WaitingForTutorHold()) return;
  if (LevelController* level = Level()) level->SpeedFigure();
}

void InputsController::SetHoldFreeSpeed(bool on) {
  if (_holdFreeSpeed == on) return;
  _holdFreeSpeed = on;
  // Let go as a long press is let go; a finger still held keeps its own speed.
  if (!on && _isEnableInput && !(_gestures.Tracking() && _gestures.HoldTime() >= _timeSpeeding))
    if (LevelController* level = Level()) level->SpeedFigure(false);
}

bool InputsController::PressedOnButton(glm::vec2 pointer) {
  engine::IUiLayer* ui = engine::GetUiLayer();
  engine::GameObject* hit = ui ? ui->Raycast(pointer, engine::ui::CurrentScreenSize()) : nullptr;
  for (engine::GameObject* o = hit; o; o = o->Parent())
    if (auto* button = o->GetComponent<engine::Selectable>(); button && button->IsInteractable()) return true;
  return false;
}

void InputsController::Update() {
  if (!_isEnableInput) return;
  _gestures.SetLongPress(_timeSpeeding);
  const glm::vec2 pointer = engine::Input::MousePosition();
  // The toggle holds the second speed as a finger would, every frame; in the
  // tutorial it is the long press asked for.
  if (_holdFreeSpeed) {
    GestureAnswer held;
    held.secondSpeed = true;
    if (_gestures.WaitingForTutorHold()) {
      _gestures.Restart();
      held.tutorHoldDone = true;
    }
    Carry(held);
    if (!_isEnableInput) return;
  }
  // One event at a time, each answer carried out before the next event is fed:
  // the tutorial's action may change what the release of the same frame means.
  // A press on a button (the strip's, the home button) is the button's, not a gesture.
  if (engine::Input::GetMouseButtonDown(0) && !PressedOnButton(pointer)) _gestures.Press(pointer);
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
  // With the toggle on, letting go of a long press leaves the second speed on.
  if (answer.endSecondSpeed && !_holdFreeSpeed)
    if (LevelController* level = Level()) level->SpeedFigure(false);
  if (answer.rotate)
    if (LevelController* level = Level()) level->RotateFallFigure();
}

}  // namespace kelvano
