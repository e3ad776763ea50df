#pragma once
// A shown float that eases towards its target, a fifteenth of the distance per
// frame. The speed form moves by frame time x distance x speed instead, with no
// snap and no limit (frame time x speed above 1 overshoots).
namespace kelvano {

class SmoothFloatChanger {
 public:
  // Closer than this after a step, the value is put on the target.
  static constexpr float kSnapDistance = 0.01f;

  float curValue = 0;
  float newValue = 0;

  float CurValue() const { return curValue; }

  void Init(float value) {
    curValue = value;
    newValue = value;
  }
  void SetNewValue(float value) { newValue = value; }
  // False when the value is already on its target.
  bool UpdateValue();
  bool UpdateValue(float speed);
};

}  // namespace kelvano
