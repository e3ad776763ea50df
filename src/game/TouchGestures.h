#pragma once
// The touch gestures of the falling phase as a small state machine. It is fed
// the primary pointer's events with the frame's time and answers which touch
// commands they make; it knows no scene and no component. The input controller
// feeds it once per frame, in the order press, hold, release, and acts on each
// answer before it feeds the next event.
//
//   tap         released before the long-press time, however far it moved: rotate
//   swipe down  more than 20 px down and at least as far down as sideways: fall fast; its release does nothing
//   long press  held for the long-press time: the second speed on every frame of the hold, until the release
//   tutorial    while it waits for the long press, swipes and taps do nothing and the long press ends the wait
//
// The hold time is gathered from a press's first frame on and is cleared only by
// a tracked release, Forget and Restart: a press that ended as a swipe leaves its
// time for the next press.
#include <glm/vec2.hpp>

namespace kelvano {

// What one pointer event made, to be carried out in field order.
struct GestureAnswer {
  bool fastFall = false;        // a swipe down
  bool tutorHoldDone = false;   // the long press the tutorial waited for (the wait is over)
  bool secondSpeed = false;     // the long press holds the second speed this frame
  bool rotate = false;          // a tap
  bool endSecondSpeed = false;  // a long press let go

  bool Any() const { return fastFall || tutorHoldDone || secondSpeed || rotate || endSecondSpeed; }
};

class TouchGestures {
 public:
  // Fast-fall swipe: the pointer's offset from where the press began, y up.
  static bool IsSwipeDown(glm::vec2 offset);

  void SetLongPress(float seconds);                      // how long a press must last to be a long press
  void Restart();                                        // normal play: no tutorial wait, no gathered time
  void Forget();                                         // drops the press being tracked and its gathered time
  void WaitForTutorHold();                               // from now on only a long press counts, once

  void Press(glm::vec2 at);                              // the pointer went down at `at` (screen pixels, y up)
  GestureAnswer Hold(glm::vec2 at, float deltaTime);     // the pointer is down at `at` this frame
  GestureAnswer Release();                               // the pointer went up

  bool Tracking() const { return tracking_; }           // a press may still become a tap, swipe or long press
  bool WaitingForTutorHold() const { return waitTutor_; }
  float HoldTime() const { return held_; }              // seconds gathered, up to the long-press time

 private:
  float longPress_ = 0.3f;
  float held_ = 0;
  glm::vec2 start_{0, 0};
  bool tracking_ = false;
  bool waitTutor_ = false;
};

}  // namespace kelvano
