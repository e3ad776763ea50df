#pragma once
// A shown date and time that runs towards its target: each frame covers the
// distance times the frame time, at least one second, and the last stretch
// below two seconds in one go.
#include <chrono>

namespace kelvano {

class SmoothTimeDateChanger {
 public:
  using DateTime = std::chrono::system_clock::time_point;

  DateTime curValue{};
  DateTime newValue{};

  DateTime CurValue() const { return curValue; }

  void Init(DateTime value) {
    curValue = value;
    newValue = value;
  }
  void SetNewValue(DateTime value) { newValue = value; }
  // One frame's step with the last frame's duration; false when already there.
  bool UpdateValue();
};

}  // namespace kelvano
