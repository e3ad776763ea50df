#pragma once
// Turns presses on the play area into the three touch commands of the falling
// phase: a tap rotates, a downward swipe falls fast, a long press falls at the
// second speed while the finger stays down. Also carries the tutorial's wait
// for the first long press.
#include <functional>
#include <glm/glm.hpp>

#include "platform/Object.h"

namespace kelvano {

class InputsController : public engine::Component {
 public:
  // Scene data: how long a press must last to count as a long press.
  float _timeSpeeding = 0.3f;

  void Init();
  void DisableInput();
  void ResetInput();
  void ShowTutor(std::function<void()> onEndTutorAction);
  void Update() override;

  bool IsEnableInput() const { return _isEnableInput; }
  bool WaitSpeedTutor() const { return _waitSpeedTutor; }
  float Timer() const { return _timer; }

 private:
  bool _isEnableInput = false;
  float _timer = 0;
  glm::vec2 currentPos{0, 0};
  bool activeInput = false;
  bool _waitSpeedTutor = false;
  std::function<void()> OnEndTutorAction;
};

}  // namespace kelvano
