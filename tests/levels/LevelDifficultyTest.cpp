// What levelcheck measures of a level's difficulty, on hand-built levels whose
// features follow from how they are built.
#include <gtest/gtest.h>

#include "game/LevelCheck.h"
#include "levels/LevelTestSupport.h"

namespace {

using namespace kelvano;
using level_tests::Figure;
using level_tests::Level;
using A = AngelTypeEnum;
using K = TypeFigureEnum;

struct FeatureCase {
  const char* what;
  std::vector<FigureData> figures;
  float timestep;
  DifficultyFeatures expected;
};

TEST(LevelDifficulty, FeaturesOfHandBuiltLevels) {
  // The spawn point is 16 rows up; a copy spun 2 to 9 times stands in each
  // of the four states twice, so a figure with one matching state needs
  // 0, 1, 2 or 3 taps twice each: 1.5 on average.
  const FeatureCase cases[] = {
      {"an O needs no turn at all", {Figure(K::O, 3, 0)}, 0.2f, {1, 0.0f, 0, -1, 0}},
      // Flat on the floor in mid-board: it may be turned on every one of its
      // 16 steps down, 13 frames each at 0.2 s (the 13th frame passes 0.2 s).
      {"a T in the open may be turned all the way down", {Figure(K::T, 3, 0)}, 0.2f, {1, 1.5f, 0, 16 * 13, 0}},
      {"at twice the speed the same window is half as many frames",
       {Figure(K::T, 3, 0)},
       0.1f,
       {1, 1.5f, 0, 16 * 7, 0}},
      // Lying flat it would reach past the left wall: the turn is kicked.
      {"an upright I against the left wall needs a kick",
       {Figure(K::I, 0, 1, A::Angel90)},
       0.2f,
       {1, 1.5f, 1, 15 * 13, 0}},
      // Two towers of O's with a one-column well between them: the last I must
      // stand upright before it comes down on the towers. Lying flat, it falls
      // twelve rows to just above them, so it can be turned at any of 13
      // steps; alone on the board it could be turned right down to the floor.
      {"an I that must be upright before it enters a well",
       {Figure(K::O, 0, 0), Figure(K::O, 0, 2), Figure(K::O, 3, 0), Figure(K::O, 3, 2), Figure(K::I, 2, 1, A::Angel90)},
       0.2f,
       {5, 1.5f, 0, 13 * 13, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LevelData level = Level(c.figures);
    level._baseTimestep = c.timestep;
    const LevelCheck check = CheckLevel(level, 1, level_tests::ShippedScene());
    ASSERT_TRUE(check.Passed()) << check.FaultLines().front();
    const DifficultyFeatures f = check.Features();
    EXPECT_EQ(f._figures, c.expected._figures);
    EXPECT_FLOAT_EQ(f._rotations, c.expected._rotations);
    EXPECT_EQ(f._kicks, c.expected._kicks);
    EXPECT_EQ(f._slackFrames, c.expected._slackFrames);
    EXPECT_EQ(f._overhangs, c.expected._overhangs);
  }
}

TEST(LevelDifficulty, EveryFeatureMakesALevelHarder) {
  const DifficultyFeatures base{5, 4.0f, 0, 120, 0};
  const float d = Difficulty(base);
  auto with = [&](auto change) {
    DifficultyFeatures f = base;
    change(f);
    return Difficulty(f);
  };
  EXPECT_GT(with([](DifficultyFeatures& f) { ++f._figures; }), d);
  EXPECT_GT(with([](DifficultyFeatures& f) { f._rotations += 1; }), d);
  EXPECT_GT(with([](DifficultyFeatures& f) { ++f._kicks; }), d);
  EXPECT_GT(with([](DifficultyFeatures& f) { ++f._overhangs; }), d);
  EXPECT_GT(with([](DifficultyFeatures& f) { f._slackFrames = 30; }), d);
  // A level that needs no turn has no window to miss.
  EXPECT_EQ(with([](DifficultyFeatures& f) { f._slackFrames = -1; }), d);
}

TEST(LevelDifficulty, FramesPerStepCountTheFramesUntilTheIntervalIsPassed) {
  const std::pair<float, int> cases[] = {{0.2f, 13}, {0.1f, 7}, {0.22f, 14}, {0.01f, 1}};
  for (const auto& [timestep, frames] : cases) EXPECT_EQ(FramesPerStep(timestep), frames) << timestep;
}

}  // namespace

namespace {

TEST(BoardRules, TallToysAreShownLowEnoughToStayUnderTheSpawnRow) {
  // Spawn row 16: toys up to row 11 keep the usual heights; taller ones go lower.
  const std::pair<float, float> cases[] = {{0, 6}, {2, 5}, {4, 4}, {9, 3.2f}, {11, 3.2f}, {12, 3}, {15, 0}};
  for (const auto& [top, height] : cases) EXPECT_FLOAT_EQ(kelvano::ToyDisplayHeight(top, 16), height) << top;
}

}  // namespace
