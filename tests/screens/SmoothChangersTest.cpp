// The smoothing records of shown values and the coin label's short form.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/Time.h"
#include "support/TestWorld.h"
#include "ui/BigInteger.h"
#include "ui/SmoothFloatChanger.h"
#include "ui/SmoothInt64Changer.h"
#include "ui/SmoothTimeDateChanger.h"

namespace {

using kelvano::BigInteger;
using kelvano::SmoothFloatChanger;
using kelvano::SmoothInt64Changer;
using kelvano::SmoothTimeDateChanger;

// One run of the changer. The last entry of `shown` is the target itself, and the list is empty
// when `from` equals `to`, because UpdateValue then returns false at once.
struct Int64Case {
  const char* name;
  std::int64_t from;
  std::int64_t to;
  std::vector<std::int64_t> shown;  // after each UpdateValue that returned true
};

class SmoothInt64Steps : public ::testing::TestWithParam<Int64Case> {};

// The snap is judged after the step, on what is still left. From 50 to 52 the step of 1 leaves 1,
// which is below 2, so the first update already shows 52; from 0 to 3 the step of 1 leaves 2, so a
// second update is needed.
TEST_P(SmoothInt64Steps, FifthOfTheDistanceAtLeastOneAndSnapBelowTwo) {
  const Int64Case& c = GetParam();
  SmoothInt64Changer changer;
  changer.Init(c.from);
  changer.SetNewValue(c.to);
  // Setting a target must not move the shown value; the movement belongs to UpdateValue.
  EXPECT_EQ(changer.CurValue(), c.from);
  // The cap of 100 keeps a changer that never arrives from hanging the run; the list comparison
  // below then fails instead.
  std::vector<std::int64_t> shown;
  while (changer.UpdateValue() && shown.size() < 100) shown.push_back(changer.CurValue());
  EXPECT_EQ(shown, c.shown);
  // Once arrived, a further update reports no change and leaves the value on the target.
  EXPECT_FALSE(changer.UpdateValue());
  EXPECT_EQ(changer.CurValue(), c.to);
}

// The fifth is cut to a whole number towards zero: at 36 the distance is 64, 64 / 5 = 12.8 gives a
// step of 12, and 48 is shown. Losses mirror gains, so 64 goes to 52. Below a distance of 10 the
// step is 1, which is why both long lists end in single steps and one closing jump of 2.
INSTANTIATE_TEST_SUITE_P(
    Steps, SmoothInt64Steps,
    ::testing::Values(
        // A fifth of 3 is below 1: one step of 1 leaves 2 (not below 2), the next closes it.
        Int64Case{"GainOf3", 0, 3, {1, 3}},
        Int64Case{"GainOf100", 0, 100, {20, 36, 48, 58, 66, 72, 77, 81, 84, 87, 89, 91, 92, 93, 94, 95, 96, 97, 98, 100}},
        Int64Case{"LossOf100", 100, 0, {80, 64, 52, 42, 34, 28, 23, 19, 16, 13, 11, 9, 8, 7, 6, 5, 4, 3, 2, 0}},
        Int64Case{"GainOf1", 7, 8, {8}},
        Int64Case{"GainOf2", 50, 52, {52}},
        Int64Case{"NothingToDo", 42, 42, {}}),
    [](const ::testing::TestParamInfo<Int64Case>& info) { return std::string(info.param.name); });

// The distance from the lowest to the highest value is 2^64 - 1, which does not fit a signed
// 64-bit integer, so a plain signed subtraction would overflow here. A fifth per step shrinks it
// to the target in roughly two hundred steps, well under the cap of 1000.
TEST(SmoothInt64Changer, WholeRangeArrivesWithoutOverflow) {
  SmoothInt64Changer changer;
  changer.Init(std::numeric_limits<std::int64_t>::min());
  changer.SetNewValue(std::numeric_limits<std::int64_t>::max());
  std::int64_t previous = changer.CurValue();
  int steps = 0;
  while (changer.UpdateValue() && steps < 1000) {
    ++steps;
    // A step that wrapped or went the wrong way would show up as a value that fails to grow.
    EXPECT_GT(changer.CurValue(), previous);
    previous = changer.CurValue();
  }
  EXPECT_EQ(changer.CurValue(), std::numeric_limits<std::int64_t>::max());
}

// The new distance is taken from the value shown at that moment, not from the old target. At 20
// with target 0 the distance is -20, a fifth is -4, and 16 is shown.
TEST(SmoothInt64Changer, SetNewValueMidwayRetargets) {
  SmoothInt64Changer changer;
  changer.Init(0);
  changer.SetNewValue(100);
  ASSERT_TRUE(changer.UpdateValue());
  ASSERT_EQ(changer.CurValue(), 20);
  changer.SetNewValue(0);
  ASSERT_TRUE(changer.UpdateValue());
  EXPECT_EQ(changer.CurValue(), 16);
}

struct ShortCase {
  const char* text;   // the number, in decimal
  const char* shown;  // its short form
};

class ShortForm : public ::testing::TestWithParam<ShortCase> {};

// A short form keeps three leading digits and drops the rest, so 1999 reads 1.99K and not 2.00K.
// Cutting also means a value never climbs into the next suffix: 999999 stays 999K instead of
// becoming 1.00M.
TEST_P(ShortForm, CutNeverRounded) {
  auto value = BigInteger::Parse(GetParam().text);
  // The value is dereferenced below, so a failed parse has to end the test here.
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->ToShortString(), GetParam().shown);
}

// Numbers below 1000 are shown whole. Above that the suffix changes with each group of three
// digits, and the point moves within the three digits kept: 1.23K, 45.6K, 999K. After X at 10^18
// come the letter pairs, aa at 10^21 and ab at 10^24. The last rows fix the sign and the clean-up:
// a minus is kept, leading zeros are dropped, and -0 is plain 0.
INSTANTIATE_TEST_SUITE_P(Values, ShortForm,
                         ::testing::Values(ShortCase{"0", "0"}, ShortCase{"7", "7"}, ShortCase{"999", "999"},
                                           ShortCase{"1000", "1.00K"}, ShortCase{"1234", "1.23K"},
                                           ShortCase{"1999", "1.99K"}, ShortCase{"45678", "45.6K"},
                                           ShortCase{"999999", "999K"}, ShortCase{"1000000", "1.00M"},
                                           ShortCase{"1999999", "1.99M"}, ShortCase{"999999999", "999M"},
                                           ShortCase{"1000000000", "1.00B"}, ShortCase{"2147483646", "2.14B"},
                                           ShortCase{"123456789012345", "123T"},
                                           ShortCase{"1000000000000000", "1.00Q"},
                                           ShortCase{"9223372036854775807", "9.22X"},
                                           ShortCase{"1000000000000000000000", "1.00aa"},
                                           ShortCase{"12345678901234567890123", "12.3aa"},
                                           ShortCase{"1000000000000000000000000", "1.00ab"},
                                           ShortCase{"-1234", "-1.23K"}, ShortCase{"-5", "-5"},
                                           ShortCase{"000120", "120"}, ShortCase{"-0", "0"}));

// Building from an integer and parsing its decimal text must give the same number. The lowest
// value is in the list because its magnitude, 2^63, has no positive counterpart in 64 bits, so
// simply negating it would overflow.
TEST(BigInteger, FromInt64MatchesDigits) {
  const std::int64_t values[] = {0, 999, 1000, 1999999, std::numeric_limits<std::int64_t>::max(),
                                 std::numeric_limits<std::int64_t>::min()};
  for (std::int64_t v : values) {
    BigInteger b(v);
    EXPECT_EQ(b.ToString(), std::to_string(v));
    EXPECT_EQ(b.ToShortString(), BigInteger::Parse(std::to_string(v))->ToShortString()) << v;
  }
  EXPECT_EQ(BigInteger(std::numeric_limits<std::int64_t>::min()).ToShortString(), "-9.22X");
}

// The accepted form is an optional minus followed by digits. A lone minus, a plus, a leading
// space, a decimal point or a trailing letter gives no value at all, not the part that could be
// read.
TEST(BigInteger, RejectsWhatIsNotANumber) {
  for (const char* text : {"", "-", "12a", "1.5", " 1", "+3"}) EXPECT_FALSE(BigInteger::Parse(text).has_value()) << text;
}

TEST(SmoothFloatChanger, FifteenthOfTheDistanceEndsOnTheTarget) {
  struct Case {
    float from, to;
  };
  // The pairs with 1e10 test coarse floats: near 1e10 neighbouring floats are 1024 apart, so a
  // fifteenth of a gap under about 7680 is less than half that spacing and adding it changes
  // nothing. The changer still has to arrive.
  for (Case c : {Case{0, 1}, Case{1, 0}, Case{0, 250}, Case{-3, 3}, Case{0, 1e10f}, Case{1e10f, 0}}) {
    SmoothFloatChanger changer;
    changer.Init(c.from);
    changer.SetNewValue(c.to);
    ASSERT_TRUE(changer.UpdateValue());
    EXPECT_FLOAT_EQ(changer.CurValue(), c.from + (c.to - c.from) / 15.0f);
    // Starts at 1 because the update checked above already ran.
    int steps = 1;
    float previousGap = std::abs(c.to - changer.CurValue());
    while (changer.UpdateValue() && steps < 2000) {
      ++steps;
      const float gap = std::abs(c.to - changer.CurValue());
      // The gap may stay equal for a step, since rounding can swallow a small move, but it must
      // not widen.
      EXPECT_LE(gap, previousGap);
      previousGap = gap;
    }
    // If the cap ended the loop, steps is exactly 2000 and this fails.
    EXPECT_LT(steps, 2000) << c.from << " -> " << c.to << " never arrived";
    EXPECT_EQ(changer.CurValue(), c.to);
    EXPECT_FALSE(changer.UpdateValue());
  }
}

TEST(SmoothFloatChanger, SpeedFormScalesByFrameTimeWithoutSnap) {
  // The expected figures below rest on this frame time of 0.02 s, with one step taken before the
  // changer is used.
  testing_support::TestWorld world(0.02f);
  world.Step();
  SmoothFloatChanger changer;
  changer.Init(0);
  changer.SetNewValue(10);
  ASSERT_TRUE(changer.UpdateValue(5));  // 0.02 x 10 x 5 = 1
  EXPECT_FLOAT_EQ(changer.CurValue(), 1);
  ASSERT_TRUE(changer.UpdateValue(5));  // 0.02 x 9 x 5 = 0.9
  EXPECT_FLOAT_EQ(changer.CurValue(), 1.9f);
  // A frame time times speed above 1 goes past the target.
  changer.Init(0);
  changer.SetNewValue(10);
  // 0.02 x 10 x 100 = 20, twice the distance, and the result is not clamped to the target of 10.
  ASSERT_TRUE(changer.UpdateValue(100));
  EXPECT_FLOAT_EQ(changer.CurValue(), 20);
  // The target was 10 until now; that the next update reports nothing to do shows that Init resets
  // the target along with the shown value.
  changer.Init(3);
  EXPECT_FALSE(changer.UpdateValue(5));
}

TEST(SmoothTimeDateChanger, StepsAtLeastOneSecondAndSnapsBelowTwo) {
  using namespace std::chrono;
  testing_support::TestWorld world(0.02f);
  world.Step();
  const SmoothTimeDateChanger::DateTime start = sys_days{2024y / 3 / 1} + 12h;

  // A negative `ahead` puts the target earlier than the start, and `left` then carries the same
  // sign.
  struct Case {
    seconds ahead;
    std::vector<double> left;  // seconds still to go after each step
  };
  // The last jump from 2 to 0 is a step of one second that leaves 1, which is below 2 and so is
  // closed at once. The 1000 s row lists the first three steps and not the whole way: 980 x 0.98 =
  // 960.4, then 960.4 x 0.98 = 941.192.
  const Case cases[] = {
      // 10 x 0.02 = 0.2 is below 1: whole seconds until less than 2 remain.
      {10s, {9, 8, 7, 6, 5, 4, 3, 2, 0}},
      {-10s, {-9, -8, -7, -6, -5, -4, -3, -2, 0}},
      // 1000 x 0.02 = 20 s in the first step, then 2% of what is left.
      {1000s, {980, 960.4, 941.192}},
      {1s, {0}},
  };
  for (const Case& c : cases) {
    SmoothTimeDateChanger changer;
    changer.Init(start);
    changer.SetNewValue(start + c.ahead);
    for (double expected : c.left) {
      ASSERT_TRUE(changer.UpdateValue());
      // Converted to fractional seconds, because the proportional steps do not land on whole ones.
      const double left = duration_cast<duration<double>>(changer.newValue - changer.CurValue()).count();
      EXPECT_NEAR(left, expected, 1e-3) << c.ahead.count();
    }
  }
  // Init alone leaves no distance to cover.
  SmoothTimeDateChanger same;
  same.Init(start);
  EXPECT_FALSE(same.UpdateValue());
}

}  // namespace
