/*
 * Checks the slope angle of a line, the radian conversion, the weighted reward draw and the
 * shuffle. GenerateIdReward rewrites the list it is given, so tests that draw repeatedly build a
 * new list each time. Tests that need repeatable random results seed engine::Random first, because
 * the draw and the shuffle take their numbers from it.
 */
#include "util/UtilityDG.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "platform/Random.h"

namespace kelvano {
namespace {

struct AngleCase {
  glm::vec3 form, to;
  float degrees;
};

TEST(UtilityDGTest, GetAngleFollowsTheSlopeOnly) {
  // The angle comes from the ratio of the y and x differences, so it stays between -90 and 90 and
  // swapping both signs changes nothing. In the last case the differences are sqrt(3) and 1, which
  // is 30 degrees.
  const AngleCase cases[] = {
      {{0, 0, 0}, {1, 1, 0}, 45.0f},
      {{0, 0, 0}, {-1, -1, 0}, 45.0f},  // the opposite direction reads the same
      {{0, 0, 0}, {-1, 1, 0}, -45.0f},
      {{0, 0, 0}, {1, -1, 0}, -45.0f},
      {{0, 0, 0}, {0, 1, 0}, 90.0f},
      {{0, 0, 0}, {0, -1, 0}, -90.0f},
      {{0, 0, 0}, {5, 0, 0}, 0.0f},
      {{2, 3, 7}, {3, 4, -9}, 45.0f},  // z is ignored
      {{1, 1, 0}, {1 + std::sqrt(3.0f), 2, 0}, 30.0f},
  };
  for (const AngleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "to (" << c.to.x << ", " << c.to.y << ")");
    EXPECT_NEAR(UtilityDG::GetAngle(c.form, c.to), c.degrees, 1e-4f);
  }
}

TEST(UtilityDGTest, GetAngleOfZeroLengthLineIsNaN) {
  // The points differ only in z, so both differences that count are zero and no slope exists.
  EXPECT_TRUE(std::isnan(UtilityDG::GetAngle({1, 2, 0}, {1, 2, 5})));
}

TEST(UtilityDGTest, RadToDegree) {
  EXPECT_FLOAT_EQ(UtilityDG::RadToDegree(3.1415927f), 180.0f);
  EXPECT_FLOAT_EQ(UtilityDG::RadToDegree(-3.1415927f / 4), -45.0f);
}

TEST(UtilityDGTest, GenerateIdRewardRewritesChancesIntoPercentagesAndRunningSums) {
  std::vector<UtilityDG::RandomInfo> infos{{7, 1, 0}, {8, 1, 0}, {9, 2, 0}};
  // Weights 1, 1, 2 add up to 4 and become 25, 25 and 50 percent, with running sums 25, 50 and
  // 100. The draw 0.3 stands for 30: it is above 25 and within 50, so id 8 wins.
  EXPECT_EQ(UtilityDG::GenerateIdReward(infos, 0.3f), 8);
  const float chances[] = {25, 25, 50};
  const float offsets[] = {25, 50, 100};
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(infos[i].OriginalChance(), chances[i]);
    EXPECT_FLOAT_EQ(infos[i].ChanceOffset(), offsets[i]);
  }
}

TEST(UtilityDGTest, GenerateIdRewardPicksTheFirstOffsetReachingTheDraw) {
  struct Case {
    float draw;
    int id;
  };
  // Offsets 25, 50, 100; an offset equal to the draw qualifies.
  const Case cases[] = {{0.0f, 7}, {0.25f, 7}, {0.2501f, 8}, {0.5f, 8}, {0.51f, 9}, {1.0f, 9}};
  for (const Case& c : cases) {
    std::vector<UtilityDG::RandomInfo> infos{{7, 1, 0}, {8, 1, 0}, {9, 2, 0}};
    EXPECT_EQ(UtilityDG::GenerateIdReward(infos, c.draw), c.id) << "draw " << c.draw;
  }
}

TEST(UtilityDGTest, GenerateIdRewardGivesTheLastEntryWhenNoOffsetReachesTheDraw) {
  // Six equal chances sum to 99.99999 in floats, so a full draw of 100 lies
  // above every offset.
  std::vector<UtilityDG::RandomInfo> six;
  for (int id = 1; id <= 6; ++id) six.emplace_back(id, 1.0f, 0.0f);
  EXPECT_EQ(UtilityDG::GenerateIdReward(six, 1.0f), 6);
  // Proves that the draw above really went past the last offset; with a sum of 100 the fallback
  // would not have been exercised.
  EXPECT_LT(six.back().ChanceOffset(), 100.0f);

  // All chances zero: every offset is NaN and none qualifies.
  std::vector<UtilityDG::RandomInfo> zero{{3, 0, 0}, {4, 0, 0}};
  EXPECT_EQ(UtilityDG::GenerateIdReward(zero, 0.0f), 4);
}

TEST(UtilityDGTest, GenerateIdRewardOfEmptyListDrawsNothing) {
  std::vector<UtilityDG::RandomInfo> none;
  // Both overloads return kNoReward, with or without a draw supplied.
  EXPECT_EQ(UtilityDG::GenerateIdReward(none), UtilityDG::kNoReward);
  EXPECT_EQ(UtilityDG::GenerateIdReward(none, 0.5f), UtilityDG::kNoReward);
}

TEST(UtilityDGTest, GenerateIdRewardWithEngineDrawFollowsTheWeights) {
  engine::Random::Seed(1234);
  int counts[2] = {0, 0};
  for (int i = 0; i < 4000; ++i) {
    // The ids 0 and 1 double as indexes into counts. Weights 1 and 3 give id 1 a share of 0.75;
    // over 4000 draws the standard deviation is about 0.007, so the tolerance of 0.03 is wide.
    std::vector<UtilityDG::RandomInfo> infos{{0, 1, 0}, {1, 3, 0}};
    ++counts[UtilityDG::GenerateIdReward(infos)];
  }
  EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.03);
}

TEST(UtilityDGTest, ShuffleKeepsTheElementsAndReplaysWithTheSameSeed) {
  std::vector<int> a(20);
  std::iota(a.begin(), a.end(), 0);
  std::vector<int> b = a;
  engine::Random::Seed(42);
  UtilityDG::Shuffle(a);
  // The same seed again makes the second shuffle use the same numbers as the first.
  engine::Random::Seed(42);
  UtilityDG::Shuffle(b);
  EXPECT_EQ(a, b);
  // Without this check a Shuffle that left the list untouched would pass the rest of the test.
  EXPECT_NE(a, [] { std::vector<int> v(20); std::iota(v.begin(), v.end(), 0); return v; }());
  // Sorting must bring back 0 to 19, which shows that no element was lost or doubled.
  std::sort(a.begin(), a.end());
  for (int i = 0; i < 20; ++i) EXPECT_EQ(a[i], i);
}

TEST(UtilityDGTest, ShuffleWorksOnArraysAndEmptyLists) {
  std::array<int, 5> arr{1, 2, 3, 4, 5};
  int raw[4] = {9, 8, 7, 6};
  std::vector<int> empty;
  UtilityDG::Shuffle(arr);
  UtilityDG::Shuffle(raw);
  UtilityDG::Shuffle(empty);
  std::sort(arr.begin(), arr.end());
  std::sort(std::begin(raw), std::end(raw));
  EXPECT_EQ(arr, (std::array<int, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(raw[0], 6);
  EXPECT_EQ(raw[3], 9);
  EXPECT_TRUE(empty.empty());
}

TEST(UtilityDGTest, ShuffleReachesEveryPermutation) {
  // The i..count pick is an unbiased Fisher-Yates: all 6 orders of 3 appear.
  engine::Random::Seed(7);
  std::vector<std::vector<int>> seen;
  // The seed is set once outside the loop; seeding on each pass would repeat a single order. With
  // 600 shuffles each of the 6 orders is expected about 100 times.
  for (int n = 0; n < 600; ++n) {
    std::vector<int> v{0, 1, 2};
    UtilityDG::Shuffle(v);
    if (std::find(seen.begin(), seen.end(), v) == seen.end()) seen.push_back(v);
  }
  EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
}  // namespace kelvano
