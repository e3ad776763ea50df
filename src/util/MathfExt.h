#pragma once
// Rounding to steps: RoundBy(37, 5) == 35, RoundFloatBy(0.37f, 20) == 0.35f.
namespace kelvano {

class MathfExt {
 public:
  // round(value / round) * round; a tie goes to the even step (25 by 10 -> 20).
  static int RoundBy(float value, int round);
  // To steps of 1 / round, ties to even.
  static float RoundFloatBy(float value, int round);
  static int CeilBy(float value, int round);
  static float CeilFloatBy(float value, int round);
  static int FloorBy(float value, int round);
};

}  // namespace kelvano
