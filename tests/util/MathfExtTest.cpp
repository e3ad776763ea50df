/*
 * Checks rounding of a float to a multiple of an integer step, and to a multiple of 1/round in the
 * float forms. The tests pin the tie rule, the direction for negative values and the results at
 * the edge of the int range.
 */
#include "util/MathfExt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kelvano {
namespace {

struct IntCase {
  float value;
  int round;
  int result;
};

TEST(MathfExtTest, RoundByTakesTiesToTheEvenStep) {
  // 25 / 10 is 2.5 steps and goes down to 2, while 35 / 10 is 3.5 and goes up to 4. A negative
  // step works too: 3 / -2 is -1.5, which ties to -2, and -2 * -2 gives 4.
  const IntCase cases[] = {{25, 10, 20}, {35, 10, 40}, {24.9f, 10, 20}, {25.1f, 10, 30}, {-25, 10, -20},
                           {-35, 10, -40}, {7, 5, 5}, {7.5f, 5, 10}, {12.5f, 5, 10}, {3, -2, 4}, {0, 10, 0}};
  for (const IntCase& c : cases) EXPECT_EQ(MathfExt::RoundBy(c.value, c.round), c.result) << c.value << " by " << c.round;
}

TEST(MathfExtTest, CeilByAndFloorBy) {
  const IntCase ceil[] = {{21, 10, 30}, {20, 10, 20}, {-21, 10, -20}, {0.1f, 1, 1}};
  for (const IntCase& c : ceil) EXPECT_EQ(MathfExt::CeilBy(c.value, c.round), c.result) << c.value;
  const IntCase floor[] = {{29, 10, 20}, {30, 10, 30}, {-21, 10, -30}, {0.9f, 1, 0}};
  for (const IntCase& c : floor) EXPECT_EQ(MathfExt::FloorBy(c.value, c.round), c.result) << c.value;
}

TEST(MathfExtTest, FloatStepsOfOneOverRound) {
  // 0.37 * 20 is 7.4 steps, rounded to 7, and 7 / 20 is 0.35.
  EXPECT_FLOAT_EQ(MathfExt::RoundFloatBy(0.37f, 20), 0.35f);
  EXPECT_FLOAT_EQ(MathfExt::RoundFloatBy(0.125f, 4), 0.0f);   // 0.5 step: tie to even 0
  EXPECT_FLOAT_EQ(MathfExt::RoundFloatBy(0.375f, 4), 0.5f);   // 1.5 steps: tie to even 2
  EXPECT_FLOAT_EQ(MathfExt::CeilFloatBy(0.31f, 10), 0.4f);
  EXPECT_FLOAT_EQ(MathfExt::CeilFloatBy(-0.31f, 10), -0.3f);
}

TEST(MathfExtTest, StepsOutsideTheIntRangeStayDefined) {
  // A step of 0 and overflowing results used to come out as garbage.
  EXPECT_EQ(MathfExt::RoundBy(5, 0), 0);
  EXPECT_EQ(MathfExt::CeilBy(5, 0), 0);
  EXPECT_EQ(MathfExt::FloorBy(-5, 0), 0);
  // Results too large for int stop at its limits.
  EXPECT_EQ(MathfExt::RoundBy(3e9f, 1), std::numeric_limits<int>::max());
  EXPECT_EQ(MathfExt::FloorBy(-3e9f, 1), std::numeric_limits<int>::min());
  EXPECT_EQ(MathfExt::RoundBy(std::numeric_limits<float>::quiet_NaN(), 10), 0);
  EXPECT_EQ(MathfExt::RoundBy(2e9f, 2), 2000000000);
  EXPECT_TRUE(std::isnan(MathfExt::RoundFloatBy(1.0f, 0)));
}

}  // namespace
}  // namespace kelvano
