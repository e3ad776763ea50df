#pragma once
// Turns presses on the play area into the three touch commands of the falling
// phase: a tap rotates, a downward swipe falls fast, a long press falls at the
// second speed while the finger stays down. Also carries the tutorial's wait
// for the first long press. Which press is which is the gesture classifier's
// to say (TouchGestures.h); this component feeds it the pointer and sends the
// commands it answers to the level controller.
#include <functional>
#include <glm/glm.hpp>

#include "game/TouchGestures.h"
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
  bool WaitSpeedTutor() const { return _gestures.WaitingForTutorHold(); }
  float Timer() const { return _gestures.HoldTime(); }

 private:
  void Carry(const GestureAnswer& answer);

  bool _isEnableInput = false;
  TouchGestures _gestures;
  std::function<void()> OnEndTutorAction;
};

}  // namespace kelvano
