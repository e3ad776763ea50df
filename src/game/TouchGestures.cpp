#include "game/TouchGestures.h"

#include <cmath>

namespace kelvano {

bool TouchGestures::IsSwipeDown(glm::vec2 offset) {
  // Down by more than 20 px and at least as far down as sideways, either way:
  // a straight drag down is the most natural swipe there is.
  return offset.y < -20 && -offset.y >= std::abs(offset.x);
}

void TouchGestures::SetLongPress(float seconds) { longPress_ = seconds; }

void TouchGestures::Restart() {
  waitTutor_ = false;
  held_ = 0;
}

void TouchGestures::Forget() {
  tracking_ = false;
  held_ = 0;
}

void TouchGestures::WaitForTutorHold() { waitTutor_ = true; }

void TouchGestures::Press(glm::vec2 at) {
  start_ = at;
  tracking_ = true;
}

GestureAnswer TouchGestures::Hold(glm::vec2 at, float deltaTime) {
  GestureAnswer answer;
  if (!tracking_) return answer;
  if (!waitTutor_ && IsSwipeDown(at - start_)) {
    answer.fastFall = true;
    tracking_ = false;
  }
  // Also in the frame of a swipe: the hold goes on counting.
  if (held_ >= longPress_) {
    if (waitTutor_) {
      waitTutor_ = false;
      answer.tutorHoldDone = true;
    }
    answer.secondSpeed = true;
  } else {
    held_ += deltaTime;
  }
  return answer;
}

GestureAnswer TouchGestures::Release() {
  GestureAnswer answer;
  if (!tracking_) return answer;
  if (!waitTutor_) {
    if (held_ >= longPress_)
      answer.endSecondSpeed = true;
    else
      answer.rotate = true;
  }
  held_ = 0;
  tracking_ = false;
  return answer;
}

}  // namespace kelvano
