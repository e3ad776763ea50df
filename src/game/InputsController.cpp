#include "game/InputsController.h"

#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "util/UtilityDG.h"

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
    const float angle = UtilityDG::GetAngle(glm::vec3(currentPos, 0), glm::vec3(pointer, 0));
    if (!_waitSpeedTutor) {
      // A stroke straight down (dx == 0) is deliberately not a swipe: only a
      // steep stroke that leans a little either way, or a long one to the
      // right, counts.
      const bool longRight = dx > 20 && angle <= -45;
      const bool shortSteep = dx >= -20 && dx <= 20 && dy < -20 &&
                              ((dx > 0 && angle > -89 && angle < -45) || (dx < 0 && angle > 45 && angle < 89));
      if (longRight || shortSteep) {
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
