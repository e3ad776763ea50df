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

  // The control strip's buttons, for players who cannot hold or swipe. They
  // count only while touch input is on, as the gestures do.
  void RotateByButton();  // as a tap
  void DropByButton();    // as a swipe down
  // While on, the second speed holds as a long press holds it, with no finger
  // down, and the tutorial's wait for a long press is answered by it. It stays
  // on across copies until it is switched off.
  void SetHoldFreeSpeed(bool on);
  bool HoldFreeSpeed() const { return _holdFreeSpeed; }

  bool IsEnableInput() const { return _isEnableInput; }
  bool WaitSpeedTutor() const { return _gestures.WaitingForTutorHold(); }
  float Timer() const { return _gestures.HoldTime(); }

 private:
  void Carry(const GestureAnswer& answer);
  static bool PressedOnButton(glm::vec2 pointer);

  bool _isEnableInput = false;
  bool _holdFreeSpeed = false;
  TouchGestures _gestures;
  std::function<void()> OnEndTutorAction;
};

}  // namespace kelvano
