#include "game/InputsController.h"

#include <cmath>

#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "platform/Input.h"
#include "platform/Time.h"

namespace kelvano {
namespace {
LevelController* Level() { return KelvanoGame::Instance().LevelController(); }
}  // namespace

void InputsController::Init() {
  _waitSpeedTutor = false;
  _isEnableInput = true;
  _timer = 0;
}

void InputsController::DisableInput() { _isEnableInput = false; }

void InputsController::ResetInput() {
  activeInput = false;
  _timer = 0;
  if (LevelController* level = Level()) level->SpeedFigure(false);
}

void InputsController::ShowTutor(std::function<void()> onEndTutorAction) {
  _waitSpeedTutor = true;
  _isEnableInput = true;
  OnEndTutorAction = std::move(onEndTutorAction);
}

void InputsController::Update() {
  if (!_isEnableInput) return;
  const glm::vec2 pointer = engine::Input::MousePosition();

  if (engine::Input::GetMouseButtonDown(0)) {
    currentPos = pointer;
    activeInput = true;
  }

  if (engine::Input::GetMouseButton(0) && activeInput) {
    const float dx = pointer.x - currentPos.x;
    const float dy = pointer.y - currentPos.y;
    if (!_waitSpeedTutor) {
      // Down by more than 20 px and at least as far down as sideways, either
      // way: a straight drag down is the most natural swipe there is.
      const bool swipeDown = dy < -20 && -dy >= std::abs(dx);
      if (swipeDown) {
        if (LevelController* level = Level()) level->SpeedFigure();
        activeInput = false;
      }
    }
    if (_timer >= _timeSpeeding) {
      if (_waitSpeedTutor) {
        _waitSpeedTutor = false;
        _isEnableInput = false;
        if (OnEndTutorAction) {
          auto action = std::move(OnEndTutorAction);
          OnEndTutorAction = nullptr;
          action();
        }
      }
      if (LevelController* level = Level()) level->SpeedFigure(true);
    } else {
      _timer += engine::Time::deltaTime();
    }
  }

  if (engine::Input::GetMouseButtonUp(0) && activeInput) {
    if (!_waitSpeedTutor) {
      if (LevelController* level = Level()) {
        if (_timer >= _timeSpeeding)
          level->SpeedFigure(false);
        else
          level->RotateFallFigure();
      }
    }
    _timer = 0;
    activeInput = false;
  }
}

}  // namespace kelvano
