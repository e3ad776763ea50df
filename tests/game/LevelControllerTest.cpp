// The level controller: level choice, the board test, landings, the toy's trip
// to its display slot, pop counting with the half-way turn, and the background.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/PuzzleTestSupport.h"
#include "platform/Tween.h"

using namespace kelvano;
using namespace puzzle_test;

namespace {

// The counter is 64 bits wide so that a case can lie beyond the 32-bit range.
struct CycleCase {
  std::int64_t lastLevel;
  int levels;
  int minRandom;
  int index;
};

// GoogleTest finds this overload by the argument's type, so it has to stay in the same namespace
// as the struct. Without it a failure prints raw bytes.
void PrintTo(const CycleCase& c, std::ostream* os) {
  *os << "LastLevel " << c.lastLevel << " of " << c.levels << ", MinRandom " << c.minRandom;
}

class LevelCycleTest : public ::testing::TestWithParam<CycleCase> {};

// Inside the list the counter is the index itself. Beyond it the levels from minRandom to the last
// repeat: minRandom + (lastLevel - levels) % (levels - minRandom). With 20 levels and minRandom 1,
// counter 38 gives 1 + 18 % 19 = 19 and 39 gives 1 + 19 % 19 = 1.
TEST_P(LevelCycleTest, IndexOfTheLevelPlayed) {
  const CycleCase& c = GetParam();
  EXPECT_EQ(LevelIndexFor(c.lastLevel, c.levels, c.minRandom), c.index);
}

// Values outside the limits are clamped: a negative counter plays level 0, minRandom 20 of 20 acts
// as 19, and -3 acts as 0. An empty list has no index and gives -1. The last case is (2147483651 -
// 20) % 19 = 5, plus 1.
INSTANTIATE_TEST_SUITE_P(Levels, LevelCycleTest,
                         ::testing::Values(CycleCase{0, 20, 1, 0}, CycleCase{19, 20, 1, 19}, CycleCase{20, 20, 1, 1},
                                           CycleCase{38, 20, 1, 19}, CycleCase{39, 20, 1, 1}, CycleCase{20, 20, 0, 0},
                                           CycleCase{45, 20, 0, 5}, CycleCase{3, 1, 0, 0},
                                           // Outside the authored limits: no crash, a sensible level.
                                           CycleCase{-4, 20, 1, 0}, CycleCase{25, 20, 20, 19}, CycleCase{25, 20, -3, 5},
                                           CycleCase{5, 0, 0, -1},
                                           // Past the top of the counter, where the next good level is looked for.
                                           CycleCase{2147483651LL, 20, 1, 6}));

// The reward serves as a label that tells which level of a list was taken.
LevelData Numbered(int reward) {
  LevelData data = Level({Bar({0, 0, 0}, 1)});
  data._reward = reward;
  return data;
}

// Counter 39 over 20 levels is one full round of the 19 repeated ones, so it lands on index 1
// again, whose reward is 101.
TEST(LevelControllerTest, InitPlaysTheLevelOfTheProfileCounter) {
  std::vector<LevelData> levels;
  for (int i = 0; i < 20; ++i) levels.push_back(Numbered(100 + i));
  PlayWorld play(39);
  play.level->Init(Config(levels, 1));
  EXPECT_EQ(play.level->LevelIndex(), 1);
  EXPECT_EQ(play.level->LevelData().Reward(), 101);
  ASSERT_NE(play.Model(), nullptr);
  EXPECT_EQ(play.Model()->gameObject().Parent(), play.worldRoot);
}

TEST(LevelControllerTest, ABrokenLevelFileGivesWayToTheNextLevelOfTheCycle) {
  std::vector<LevelData> levels{Numbered(100), Numbered(101), Numbered(102)};
  levels[2]._loaded = false;
  // Counter 2 picks the broken last level. The next counter, 3, gives 1 + (3 - 3) % 2 = 1.
  PlayWorld play(2);
  play.level->Init(Config(levels, 1));
  EXPECT_EQ(play.level->LevelIndex(), 1) << "after the last level the cycle goes on at MinRandom";
  EXPECT_TRUE(play.world.log().Contains("level 2 could not be loaded, playing level 1 instead"));
}

// The repeated levels are 1, 2 and 3. The search meets 3, then 1, both broken, and settles on 2;
// the log names the first broken level and the one played, not the one in between.
TEST(LevelControllerTest, AtTheTopOfTheCounterBrokenLevelsGiveWayWithoutWrappingRound) {
  std::vector<LevelData> levels{Numbered(100), Numbered(101), Numbered(102), Numbered(103)};
  levels[1]._loaded = false;
  levels[3]._loaded = false;
  // Looking for the next good level from here has to step past the 32-bit range, where a 32-bit
  // counter would overflow.
  PlayWorld play(std::numeric_limits<std::int32_t>::max());
  play.level->Init(Config(levels, 1));
  EXPECT_EQ(play.level->LevelIndex(), 2) << "the cycle goes on from the top, two broken levels on";
  EXPECT_TRUE(play.world.log().Contains("level 3 could not be loaded, playing level 2 instead"));
}

// With no level there is no model, yet starting the game and testing the board must still be
// harmless calls; the board test then passes.
TEST(LevelControllerTest, AnEmptyListBuildsNothing) {
  PlayWorld play(0);
  play.level->Init(Config({}, 0));
  EXPECT_EQ(play.Model(), nullptr);
  EXPECT_EQ(play.level->LevelIndex(), -1);
  EXPECT_TRUE(play.world.log().Contains("the level list is empty", engine::LogLevel::Error));
  play.level->StartGame();
  EXPECT_TRUE(play.level->GetCubePositionFromScene());
}

struct BoardCase {
  const char* name;
  std::vector<std::vector<glm::vec3>> figures;  // registered in this order
  bool passes;
};

void PrintTo(const BoardCase& c, std::ostream* os) {
  *os << c.name;
}

class BoardTest : public ::testing::TestWithParam<BoardCase> {};

TEST_P(BoardTest, GetCubePositionFromScene) {
  const BoardCase& c = GetParam();
  PlayWorld play;
  play.level->_row = 20;
  // The level has no figures of its own, so the obstacles registered next are all the board test
  // sees.
  play.level->Init(Config({Level({})}, 0));
  for (const auto& cells : c.figures) play.Obstacle(cells);
  EXPECT_EQ(play.level->GetCubePositionFromScene(), c.passes);
}

// Coordinates are cut towards zero, not floored: -0.4 is column 0 and 7.99 is column 7, while -1
// and 8 are off the board. Figures are checked in the order registered, so a cell at row 20 passes
// the test before a later collision is looked at, and a collision that comes first fails it. NaN
// has to be caught before it becomes an integer, because that conversion is undefined.
INSTANTIATE_TEST_SUITE_P(
    Board, BoardTest,
    ::testing::Values(
        BoardCase{"Empty", {}, true},
        BoardCase{"JustLeftOfZeroIsColumnZero", {{{-0.4f, 3, 0}}}, true},
        BoardCase{"JustLeftOfZeroSharesColumnZero", {{{-0.4f, 3, 0}}, {{0.3f, 3, 0}}}, false},
        BoardCase{"MinusOneIsOffTheBoard", {{{-1, 3, 0}}}, false},
        BoardCase{"SevenPointNineNineIsColumnSeven", {{{7.99f, 3, 0}}}, true},
        BoardCase{"SevenPointNineNineSharesColumnSeven", {{{7.99f, 3, 0}, {7, 3, 0}}}, false},
        BoardCase{"EightIsOffTheBoard", {{{8, 3, 0}}}, false},
        BoardCase{"JustBelowZeroIsRowZero", {{{2, -0.5f, 0}}}, true},
        BoardCase{"BelowTheFloor", {{{2, -1, 0}}}, false},
        BoardCase{"AboveTheTopRowPassesAtOnce", {{{2, 20, 0}}, {{3, 3, 0}}, {{3, 3, 0}}}, true},
        BoardCase{"CollisionBeforeTheTopRowCellFails", {{{3, 3, 0}}, {{3, 3, 0}}, {{2, 20, 0}}}, false},
        BoardCase{"TwoCellsOfOneFigureOnOneSquare", {{{5, 5, 0}, {5.5f, 5.5f, 0}}}, false},
        BoardCase{"TwoFiguresOnOneSquare", {{{5, 5, 0}}, {{5.9f, 5.1f, 0}}}, false},
        BoardCase{"NeighboursAreFine", {{{5, 5, 0}, {6, 5, 0}}, {{5, 6, 0}}}, true},
        BoardCase{"NotANumberIsOffTheBoard", {{{std::nanf(""), 3, 0}}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// No Init has run, so there is no level to measure and the test has to pass without one.
TEST(LevelControllerTest, BoardTestPassesBeforeInit) {
  PlayWorld play;
  EXPECT_TRUE(play.level->GetCubePositionFromScene());
}

struct TripCase {
  const char* name;
  std::vector<glm::vec3> cells;  // the assembled toy
  glm::vec3 target;              // where the anchor ends up
};

void PrintTo(const TripCase& c, std::ostream* os) {
  *os << c.name;
}

class TripTest : public ::testing::TestWithParam<TripCase> {};

// The widest row picks the slot, n cells taking the nth and anything wider than four the last. The
// height is 6 minus half the top row, but at least 3.2: top row 2 gives 5, and top row 9 would
// give 1.5 and is held at 3.2. Cells off the board count for neither.
TEST_P(TripTest, SlotByWidthAndHeightByTop) {
  const TripCase& c = GetParam();
  PlayWorld play;
  ScreenGame& screen = play.AddPlayScreen();
  play.level->Init(Config({Level({Bar({0, 0, 0}, 1)})}, 0));
  play.Obstacle(c.cells);
  // The level has one figure, so a single right landing completes it and starts the trip. The
  // obstacle registered above stands in for the landed copy and is what gets measured.
  play.level->EndFallFigure(true);

  EXPECT_TRUE(play.effect->activeSelf()) << "the effect travels with the toy";
  EXPECT_TRUE(screen._blockPanelTransform->activeSelf());
  // The two waits bracket the end of the trip, which has to fall between 1.4 and 1.6 seconds.
  play.world.StepSeconds(1.4f);
  EXPECT_TRUE(screen._blockPanelTransform->activeSelf()) << "the toy is still travelling";
  play.world.StepSeconds(0.2f);
  EXPECT_TRUE(Near(play.anchor->transform().position(), c.target));
  EXPECT_FALSE(play.effect->activeSelf());
  EXPECT_FALSE(screen._blockPanelTransform->activeSelf()) << "presses reach the toy now";
}

// Slots: (1.5, _, 4), (2.5, _, 4), (3.5, _, 4), (4.5, _, 4).
INSTANTIATE_TEST_SUITE_P(
    Toy, TripTest,
    ::testing::Values(TripCase{"OneWideAtTheFloor", {{0, 0, 0}}, {1.5f, 6, 4}},
                      TripCase{"WidestThreeGoesToSlotTwo", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, {3.5f, 5.5f, 4}},
                      TripCase{"WiderThanTheSlotsGoesToTheLast",
                               {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}},
                               {4.5f, 6, 4}},
                      TripCase{"TopTwoStandsAtFive", {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}, {1.5f, 5, 4}},
                      TripCase{"TopFourStandsAtFour", {{0, 4, 0}, {1, 4, 0}}, {2.5f, 4, 4}},
                      TripCase{"TallToysStopAtThreePointTwo", {{0, 9, 0}}, {1.5f, 3.2f, 4}},
                      TripCase{"CellsOffTheBoardAreNotMeasured", {{-3, 0, 0}, {0, 0, 0}, {0, 200, 0}}, {1.5f, 6, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelControllerTest, TheThirdOfThreeRightLandingsAssemblesTheToy) {
  PlayWorld play;
  play.level->Init(Config({Level({Bar({0, 0, 0}, 1), Bar({1, 0, 0}, 1), Bar({2, 0, 0}, 1)})}, 0));
  // Input is switched on first, so finding it off after the third landing shows that the landing
  // did it.
  play.inputs->Init();
  for (int i = 0; i < 2; ++i) play.level->EndFallFigure(true);
  EXPECT_EQ(play.fakes.Audio().CountStarted("endTetris"), 0);
  EXPECT_TRUE(play.inputs->IsEnableInput());
  play.level->EndFallFigure(true);

  EXPECT_EQ(play.fakes.Audio().CountStarted("landing"), 3);
  EXPECT_EQ(play.fakes.Audio().CountStarted("endTetris"), 1);
  EXPECT_FALSE(play.inputs->IsEnableInput());
  // The tween on the anchor is the trip to the display slot, started in the same call as the third
  // landing.
  EXPECT_TRUE(engine::Tweens::IsTweening(play.anchor));
  EXPECT_EQ(play.fakes.Haptics().Pulses(), std::vector<engine::HapticType>(3, engine::HapticType::Success));
}

TEST(LevelControllerTest, AWrongLandingEndsTheGameAndNeverAssemblesTheToy) {
  PlayWorld play;
  // The ghost floats: its copy falls past it to the floor.
  play.Start(Level({Bar({3, 4, 0}, 1), Bar({5, 0, 0}, 1)}, 0.02f));
  // The copy has to exist before the wait for the end of the game, so that a level that spawned
  // nothing fails here.
  ASSERT_NE(play.WaitForCopy(), nullptr);
  ASSERT_TRUE(play.world.StepUntil([&] { return play.game->IsEndGame(); }));

  EXPECT_EQ(play.fakes.Audio().CountStarted("defeat"), 1);
  EXPECT_EQ(play.fakes.Audio().CountStarted("landing"), 0);
  EXPECT_FALSE(play.Model()->IsFalling()) << "the fall is stopped";
  play.world.StepSeconds(1.0f);
  // The extra second gives a second copy, or a late assembly sound, time to appear if the spawning
  // had gone on.
  EXPECT_EQ(play.Model()->FallsObjects().size(), 1u) << "no further copy";
  EXPECT_EQ(play.fakes.Audio().CountStarted("endTetris"), 0);
  // Only right landings lower the number of figures left, so both are still counted.
  EXPECT_EQ(play.level->CountFigure(), 2);
}

// Here real copies fall and land instead of obstacles being placed. A count of 0 means both have
// landed and the toy is assembled.
TEST(LevelControllerTest, LandedCopiesTravelAsOneToy) {
  PlayWorld play;
  play.AddPlayScreen();
  play.Start(Level({Bar({0, 0, 0}, 2), Bar({0, 1, 0}, 3)}, 0.02f));
  ASSERT_TRUE(play.world.StepUntil([&] { return play.level->CountFigure() == 0; }, 2000));
  const auto& copies = play.Model()->FallsObjects();
  ASSERT_EQ(copies.size(), 2u);
  // The copies become children of the anchor, so moving the anchor alone moves the whole toy.
  // Their world positions must survive the change of parent.
  for (const auto& copy : copies) EXPECT_EQ(copy->gameObject().Parent(), play.anchor);
  EXPECT_TRUE(Near(copies[1]->transform().position(), {0, 1, 0})) << "carried without a jump";

  play.world.StepSeconds(1.6f);
  // Widest row 3 cells: slot 2; top row 1: height 5.5.
  EXPECT_TRUE(Near(play.anchor->transform().position(), {3.5f, 5.5f, 4}));
  // The third cell of the upper bar lay at (2, 1, 0). Carried along by the anchor's trip of (3.5,
  // 5.5, 4), it ends at (5.5, 6.5, 4).
  EXPECT_TRUE(Near(copies[1]->PartFigures()[2]->transform().position(), {5.5f, 6.5f, 4}));
}

// Five bubbles count as ten pops, one for each side. The toy turns when half of them are done, so
// that the other side faces the player, and the last one wins.
TEST(LevelControllerTest, FiveBubblesTurnTheToyAfterTheFifthPopAndTheTenthWins) {
  PlayWorld play;
  play.level->Init(Config({Level({Bar({0, 0, 0}, 5)})}, 0));
  ASSERT_EQ(play.level->CountPop(), 10);
  // The anchor is put at a known place, because the turn also shifts it, by 1 in x and -1 in z.
  play.anchor->transform().SetPosition({2, 5, 4});

  for (int pop = 1; pop <= 4; ++pop) {
    play.game->GetPop({}, {});
    EXPECT_FALSE(engine::Tweens::IsTweening(play.anchor)) << "pop " << pop;
  }
  play.game->GetPop({}, {});
  EXPECT_TRUE(engine::Tweens::IsTweening(play.anchor)) << "the fifth pop turns the toy";
  play.world.StepSeconds(0.6f);
  EXPECT_TRUE(Near(play.anchor->transform().position(), {3, 5, 3}));
  // The toy's x axis now points the other way, which is a half turn.
  EXPECT_TRUE(Near(play.anchor->transform().rotation() * glm::vec3(1, 0, 0), {-1, 0, 0}));

  for (int pop = 6; pop <= 9; ++pop) play.game->GetPop({}, {});
  EXPECT_FALSE(play.game->IsEndGame());
  // Pops six to nine must not start another turn; the tween of the first one ended during the wait
  // above.
  EXPECT_FALSE(engine::Tweens::IsTweening(play.anchor)) << "the toy turns once";
  play.game->GetPop({}, {});
  EXPECT_TRUE(play.game->IsEndGame());
  EXPECT_EQ(play.fakes.Audio().CountStarted("effects"), 1) << "the win effects";
}

// Both objects are created inactive, so finding them active shows that the win switched them on.
TEST(LevelControllerTest, WinEffectsShowEveryObjectAndPulse) {
  PlayWorld play;
  auto& a = engine::GameObject::Create("WinA", nullptr, false);
  auto& b = engine::GameObject::Create("WinB", nullptr, false);
  play.level->_effectsWinTransform = {&a, &b};
  play.level->WinLevel();
  EXPECT_TRUE(a.activeSelf() && b.activeSelf());
  EXPECT_EQ(play.fakes.Audio().CountStarted("effects"), 1);
  EXPECT_EQ(play.fakes.Haptics().Count(engine::FakeHapticCall::Kind::Default), 1);
}

// The filter is switched on beforehand, so reading it as off afterwards shows that the request
// changed it. Left on, it could swallow the sound of a turn that follows another closely. The
// sound does not depend on there being a copy to turn.
TEST(LevelControllerTest, RotateRequestAlwaysSoundsWithTheDuplicateFilterOff) {
  PlayWorld play;
  play.fakes.Audio().SetIgnoreDuplicateSounds(true);
  play.level->RotateFallFigure();  // no level, no copy
  EXPECT_EQ(play.fakes.Audio().CountStarted("rotate"), 1);
  EXPECT_FALSE(play.fakes.Audio().IgnoreDuplicateSounds());

  play.level->_rotateAudioClip = {};
  play.fakes.Audio().SetIgnoreDuplicateSounds(true);
  play.level->RotateFallFigure();
  EXPECT_TRUE(play.fakes.Audio().IgnoreDuplicateSounds()) << "without a clip the switch stays as it was";
}

// One landing in a one-figure level passes through both the landing and the assembly sound, so
// both missing clips are met in one call.
TEST(LevelControllerTest, MissingClipsAreSkipped) {
  PlayWorld play;
  play.level->_landingAudioClip = {};
  play.level->_endTetrisAudioClip = {};
  play.level->Init(Config({Level({Bar({0, 0, 0}, 1)})}, 0));
  play.level->EndFallFigure(true);
  EXPECT_TRUE(play.fakes.Audio().Sounds().empty());
}

struct BackCase {
  TypeBackEnum back;
  const char* material;
};

void PrintTo(const BackCase& c, std::ostream* os) {
  *os << c.material;
}

class BoardsTest : public ::testing::TestWithParam<BackCase> {};

// Init puts a block at each placeholder's position, in the same order, with the material chosen by
// the background type.
TEST_P(BoardsTest, OneBlockPerPlaceholderInTheLevelsLook) {
  testing_support::TestWorld world;
  PlaySceneData scene;
  scene._blocks = {{0, 0, 1}, {3, 7, 1}};
  scene._blockOne = {"BlockOne", {0.8f, 0.8f, 0.9f, 1}};
  scene._blockTwo = {"BlockTwo", {0.3f, 0.3f, 0.4f, 1}};
  Boards& boards = BuildBoards(scene, nullptr);
  boards.Init(GetParam().back);

  std::vector<engine::MeshRenderer*> blocks;
  // Placeholders and blocks are children of the same object, and being active is what tells a
  // block from a hidden placeholder.
  for (const auto& child : boards.gameObject().Children())
    if (auto* r = child->GetComponent<engine::MeshRenderer>(); r && child->activeSelf()) blocks.push_back(r);
  ASSERT_EQ(blocks.size(), 2u);
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_TRUE(Near(blocks[i]->transform().position(), scene._blocks[i]));
    EXPECT_EQ(MaterialBaseName(blocks[i]->materials()[0].name), GetParam().material);
  }
  for (const auto& place : boards._blocks) EXPECT_FALSE(place->activeSelf()) << "placeholders are hidden";
}

INSTANTIATE_TEST_SUITE_P(Background, BoardsTest,
                         ::testing::Values(BackCase{TypeBackEnum::Back1, "BlockOne"},
                                           BackCase{TypeBackEnum::Back2, "BlockTwo"}));

// The boards are attached before Init, since building the level is what lays them. The level asks
// for Back2, so only the second material is filled in.
TEST(LevelControllerTest, LevelBuildLaysTheBackgroundOfTheLevel) {
  PlayWorld play;
  PlaySceneData scene;
  scene._blocks = {{1, 1, 1}};
  scene._blockTwo = {"BlockTwo", {0.3f, 0.3f, 0.4f, 1}};
  play.level->_boards = &BuildBoards(scene, nullptr);
  LevelData data = Level({Bar({0, 0, 0}, 1)});
  data._typeBack = TypeBackEnum::Back2;
  play.level->Init(Config({data}, 0));
  EXPECT_EQ(play.level->_boards->gameObject().ChildCount(), 2) << "placeholder and block";
}

}  // namespace
