#pragma once
// A shown whole number that runs towards its target a little every frame: a
// fifth of the remaining distance, at least 1, and the last stretch below 2 in
// one go. The coin counter of the top bar uses it.
#include <cstdint>

namespace kelvano {

class SmoothInt64Changer {
 public:
  std::int64_t curValue = 0;  // shown
  std::int64_t newValue = 0;  // target

  std::int64_t CurValue() const { return curValue; }

  void Init(std::int64_t value) {
    curValue = value;
    newValue = value;
  }
  void SetNewValue(std::int64_t value) { newValue = value; }
  // One frame's step; false when there was nothing left to do.
  bool UpdateValue();
};

}  // namespace kelvano
