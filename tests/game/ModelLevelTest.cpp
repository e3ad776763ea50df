// The falling model: step timing, pause, speeds, keyboard moves, landing and
// the first level's tutorial, all through the frame loop.
#include <gtest/gtest.h>

#include "game/PuzzleTestSupport.h"
#include "platform/Random.h"

using namespace kelvano;
using namespace puzzle_test;

namespace {

// Frames until the falling copy next moves down, at most `limit`.
int FramesToNextStep(PlayWorld& play, FigureObject& copy, int limit = 200) {
  // A drop of more than half a square counts as a step, which tells a whole-square move from
  // rounding noise. The result counts from 1 for the next frame, and -1 means that the copy did
  // not step within the limit.
  const float y = copy.transform().position().y;
  for (int frame = 1; frame <= limit; ++frame) {
    play.world.Step();
    if (copy.transform().position().y < y - 0.5f) return frame;
  }
  return -1;
}

// Twelve frames of 0.016 s gather 0.192 s, short of the 0.2 s interval, and the thirteenth brings
// 0.208 s. If the extra 0.008 s were kept, the next step would need only twelve frames, since
// 0.008 + 0.192 = 0.2.
TEST(ModelLevelTest, StepsOnTheThirteenthFrameAndDropsTheExcess) {
  PlayWorld play(1, 0.016f);
  play.Start(Level({Bar({3, 0, 0}, 1)}));
  FigureObject* copy = play.WaitForCopy();
  ASSERT_NE(copy, nullptr);
  // The copy may be found part of the way through an interval, so the first step just aligns the
  // count and its frame number is not compared.
  ASSERT_GT(FramesToNextStep(play, *copy), 0);
  EXPECT_FLOAT_EQ(play.Model()->TimeGathered(), 0.0f) << "0.208 s gathered restarts at 0, not at 0.008";

  for (int i = 0; i < 3; ++i) EXPECT_EQ(FramesToNextStep(play, *copy), 13);
}

// Pausing stops the movement but not the clock: time is still gathered and set back to 0 at each
// interval.
TEST(ModelLevelTest, PauseStillGathersAndResetsTime) {
  PlayWorld play(1, 0.016f);
  play.Start(Level({Bar({3, 0, 0}, 1)}));
  FigureObject* copy = play.WaitForCopy();
  ASSERT_NE(copy, nullptr);
  play.world.PressKey(engine::Key::Space);
  play.world.Step();
  ASSERT_TRUE(play.Model()->IsPause());

  const float y = copy->transform().position().y;
  int resets = 0;
  float last = play.Model()->TimeGathered();
  // Forty frames hold at least two full intervals of thirteen frames, whatever the gathered time
  // was at the start. A reset shows as a value lower than the one of the frame before.
  for (int frame = 0; frame < 40; ++frame) {
    play.world.Step();
    const float now = play.Model()->TimeGathered();
    if (now < last) {
      ++resets;
      EXPECT_FLOAT_EQ(now, 0.0f);
    }
    last = now;
  }
  EXPECT_EQ(copy->transform().position().y, y) << "no step while paused";
  EXPECT_GE(resets, 2);

  play.world.PressKey(engine::Key::Space);
  play.world.Step();
  EXPECT_FALSE(play.Model()->IsPause());
  // The limit of 20 leaves room for one interval of thirteen frames, so the fall must resume at
  // its normal pace.
  EXPECT_GT(FramesToNextStep(play, *copy, 20), 0);
}

// Distinct intervals, so that every rule shows which one is in force.
constexpr float kBase = 0.3f, kFast = 0.04f, kSecond = 0.07f;

// The requests are made in order, and the expected value is the interval after the last of them.
struct SpeedCase {
  const char* name;
  std::vector<int> requests;  // 0: swipe, 1: hold, 2: release
  float expected;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
  *os << c.name;
}

class SpeedingTest : public ::testing::TestWithParam<SpeedCase> {};

// Requests go through the level controller, as two overloads: the one without an argument is the
// swipe, and the one with a flag starts or ends the hold.
TEST_P(SpeedingTest, IntervalInForce) {
  const SpeedCase& c = GetParam();
  PlayWorld play;
  play.Start(Level({Bar({3, 0, 0}, 1)}, kBase, kFast, kSecond));
  ASSERT_NE(play.WaitForCopy(), nullptr);
  ASSERT_FLOAT_EQ(play.Model()->Timestep(), kBase);
  for (int r : c.requests) {
    if (r == 0) play.level->SpeedFigure();
    else play.level->SpeedFigure(r == 1);
  }
  EXPECT_FLOAT_EQ(play.Model()->Timestep(), c.expected);
}

// A swipe lasts for the rest of the fall, while a hold lasts until its release. Release goes back
// to 0.3 only if no swipe was made: hold and release give 0.3, but with a swipe before or during
// the hold the result is 0.04.
INSTANTIATE_TEST_SUITE_P(
    Falls, SpeedingTest,
    ::testing::Values(SpeedCase{"Swipe", {0}, kFast}, SpeedCase{"Hold", {1}, kSecond},
                      SpeedCase{"HoldThenRelease", {1, 2}, kBase},
                      SpeedCase{"SwipeThenHoldAndReleaseStaysFast", {0, 1, 2}, kFast},
                      SpeedCase{"HoldThenSwipeThenRelease", {1, 0, 2}, kFast}),
    [](const auto& info) { return std::string(info.param.name); });

// The lasting effect of a swipe belongs to one copy and must not carry over to the next.
TEST(ModelLevelTest, NextCopyStartsAtTheBaseIntervalAfterAFastFall) {
  PlayWorld play;
  play.Start(Level({Bar({3, 0, 0}, 1), Bar({5, 0, 0}, 1)}, kBase, kFast, kSecond));
  FigureObject* first = play.WaitForCopy();
  ASSERT_NE(first, nullptr);
  play.level->SpeedFigure();
  EXPECT_EQ(play.fakes.Audio().CountStarted("speeding"), 1);
  // FigureFall can be null between two copies, so the wait asks for a copy that exists and is not
  // the first one.
  ASSERT_TRUE(play.world.StepUntil([&] { return play.Model()->FigureFall() && play.Model()->FigureFall() != first; }));
  EXPECT_FLOAT_EQ(play.Model()->Timestep(), kBase);
}

// The value 0.05 equals none of the three level intervals, so it can come only from the key. It
// also survives a release request, because the held key sets it again on the next frame.
TEST(ModelLevelTest, HoldingSFallsAtAFixedPointZeroFive) {
  PlayWorld play;
  play.Start(Level({Bar({3, 0, 0}, 1)}, kBase, kFast, kSecond));
  ASSERT_NE(play.WaitForCopy(), nullptr);
  play.world.input().HoldKey(engine::Key::S);
  play.world.Step();
  EXPECT_FLOAT_EQ(play.Model()->Timestep(), 0.05f);
  play.level->SpeedFigure(false);
  play.world.Step();
  EXPECT_FLOAT_EQ(play.Model()->Timestep(), 0.05f) << "still held";
}

// Keys still move a paused copy, and the pause keeps its height fixed, so any change of position
// would come from the sideways move. A refused move must leave the copy falling: treating it like
// a blocked step down would end the fall at the wall.
TEST(ModelLevelTest, SidewaysMovesAreRefusedAtWallsAndCellsWithoutLanding) {
  PlayWorld play;
  play.Start(Level({Bar({0, 0, 0}, 1)}));
  FigureObject* copy = play.WaitForCopy();
  ASSERT_NE(copy, nullptr);
  play.world.PressKey(engine::Key::Space);
  play.world.Step();  // paused, so only the keys move it
  const glm::vec3 start = copy->transform().position();

  play.world.PressKey(engine::Key::A);
  play.world.Step();
  EXPECT_TRUE(Near(copy->transform().position(), start)) << "column 0 has a wall on its left";
  // The obstacle takes the copy's current height in column 1, so it blocks the move to the right
  // and nothing else.
  play.Obstacle({{1, start.y, 0}});
  play.world.PressKey(engine::Key::D);
  play.world.Step();
  EXPECT_TRUE(Near(copy->transform().position(), start)) << "a cell on the right";
  EXPECT_EQ(play.Model()->FigureFall(), copy) << "a refused sideways move is no landing";
  EXPECT_EQ(play.fakes.Audio().CountStarted("landing") + play.fakes.Audio().CountStarted("defeat"), 0);
}

// The pause again rules out falling, so the differences come from the keys. Rotation by key
// changes the angle without the sound that a request through the level controller makes.
TEST(ModelLevelTest, KeysRotateAndMoveTheCopy) {
  PlayWorld play;
  play.Start(Level({Domino({3, 0, 0})}));
  FigureObject* copy = play.WaitForCopy();
  ASSERT_NE(copy, nullptr);
  play.world.PressKey(engine::Key::Space);
  play.world.Step();
  const glm::vec3 start = copy->transform().position();
  const AngelTypeEnum angel = copy->CurrentAngelType();

  play.world.PressKey(engine::Key::E);
  play.world.Step();
  EXPECT_NE(copy->CurrentAngelType(), angel);
  EXPECT_TRUE(play.fakes.Audio().Sounds().empty()) << "the keyboard rotation plays no sound";
  // Both keys go down before one frame is run. The moves do not cancel out: the copy shifts by -1
  // in x.
  play.world.PressKey(engine::Key::A);
  play.world.PressKey(engine::Key::D);
  play.world.Step();
  EXPECT_TRUE(Near(copy->transform().position(), start + glm::vec3(-1, 0, 0))) << "A wins over D in one frame";
}

TEST(ModelLevelTest, CopyFallsInItsBaseColumnUnderTheSpawnPointAndLandsOnTheFloor) {
  PlayWorld play;
  play.Start(Level({Bar({4, 0, 0}, 1)}, 0.02f));
  FigureObject* copy = play.WaitForCopy();
  ASSERT_NE(copy, nullptr);
  // The copy hangs under the spawn point and keeps its base figure's column as a local offset, so
  // x = 4 stays 4 all the way down.
  EXPECT_EQ(copy->gameObject().Parent(), play.spawn);
  EXPECT_TRUE(Near(copy->transform().localPosition(), {4, 0, 0}));
  FigureObject* base = play.Model()->_baseFigures[0].get();
  EXPECT_TRUE(base->gameObject().activeSelf()) << "the ghost is shown while its copy falls";
  EXPECT_EQ(MaterialBaseName(base->PartFigures()[0]->_meshRenderer->materials()[0].name), "FigureGhost");

  // With one figure in the level no other copy follows, so a null FigureFall marks the landing.
  // The landed copy leaves that pointer but stays in the list of fallen objects.
  ASSERT_TRUE(play.world.StepUntil([&] { return play.Model()->FigureFall() == nullptr; }));
  EXPECT_TRUE(Near(copy->transform().position(), {4, 0, 0}));
  EXPECT_FALSE(base->gameObject().activeSelf()) << "the ghost goes when its copy lands";
  EXPECT_EQ(play.fakes.Audio().CountStarted("landing"), 1);
  EXPECT_EQ(play.Model()->FallsObjects().size(), 1u);
}

// The bars have 3 + 1 = 4 bubbles, which makes 8 pops. The number of figures to land is counted
// apart from that and is 2.
TEST(ModelLevelTest, PopCountIsTwiceTheBubblesOfAllBaseFigures) {
  PlayWorld play;
  play.level->Init(Config({Level({Bar({0, 0, 0}, 3), Bar({4, 0, 0}, 1)})}, 0));
  EXPECT_EQ(play.level->CountPop(), 8);
  EXPECT_EQ(play.level->CountPopKill(), 0);
  EXPECT_EQ(play.level->CountFigure(), 2);
}

// The profile counter is 3, and the tutorial belongs to counter 0. A step takes three frames of
// 0.02 s because excess time is dropped, so 0.6 s makes ten steps, well beyond the fifth and
// eighth where the tutorial would pause.
TEST(ModelLevelTest, WithoutTheTutorialNoPauseEver) {
  PlayWorld play(3, 0.02f);
  play.Start(Level({Bar({3, 0, 0}, 1)}, 0.05f));
  FigureObject* copy = play.WaitForCopy();
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(play.Model()->IsTutor());
  play.world.StepSeconds(0.6f);  // ten steps
  EXPECT_FALSE(play.Model()->IsPause());
  EXPECT_LT(copy->transform().position().y, 12.0f);
}

// The tutorial's first figure is a domino that has to land upright downward
// (Angel180): forced to Angel90 at spawn, one press of the rotate button turns it.
FigureData TutorialDomino() {
  // The figure's cells are replaced by those of its third orientation, so the ghost shows the
  // domino in that turn and a copy at Angel90 does not fit yet.
  FigureData data = Domino({3, 1, 0});
  data._partFigures = data._default[2].PositionsList;
  return data;
}

// Several seeds are tried, each in a fresh world, because a single one could give Angel90 by
// chance. The seed is set before Start so that it governs the spawn.
TEST(ModelLevelTest, TutorialFirstCopyIsAlwaysAngel90) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    PlayWorld play(0);
    play.AddPlayScreen();
    engine::Random::Seed(seed);
    play.Start(Level({TutorialDomino()}));
    FigureObject* copy = play.WaitForCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->CurrentAngelType(), AngelTypeEnum::Angel90) << "seed " << seed;
  }
}

TEST(ModelLevelTest, TutorialPausesTwiceAndSwitchesInputOnWithTheNextCopy) {
  PlayWorld play(0, 0.02f);
  ScreenGame& screen = play.AddPlayScreen();
  play.inputs->_timeSpeeding = 0.3f;
  play.Start(Level({TutorialDomino(), Bar({6, 0, 0}, 1)}, 0.1f, 0.05f, 0.04f));
  FigureObject* copy = play.WaitForCopy();
  ASSERT_NE(copy, nullptr);
  const float spawnY = copy->transform().position().y;
  // Steps are worked out from the height lost since the spawn, and the added 0.5 rounds to the
  // nearest whole square before the cast cuts the fraction.
  auto steps = [&] { return static_cast<int>(spawnY - copy->transform().position().y + 0.5f); };

  ASSERT_TRUE(play.world.StepUntil([&] { return play.Model()->IsPause(); }, 300));
  EXPECT_EQ(steps(), 5) << "the first pause comes on the fifth step";
  EXPECT_TRUE(screen._tutorOneTransform->activeSelf());
  EXPECT_FALSE(play.inputs->IsEnableInput());
  // Half a second is several intervals of 0.1 s, so an unchanged step count proves that the pause
  // holds until the player answers.
  play.world.StepSeconds(0.5f);
  EXPECT_EQ(steps(), 5);

  // The rotate button of the screen works although general input is off. One press turns the copy
  // to the angle it must land at, hides the hint and ends the pause.
  screen.Rotate();  // the player answers the first hint
  EXPECT_EQ(copy->CurrentAngelType(), AngelTypeEnum::Angel180);
  EXPECT_FALSE(screen._tutorOneTransform->activeSelf());
  EXPECT_FALSE(play.Model()->IsPause());

  ASSERT_TRUE(play.world.StepUntil([&] { return play.Model()->IsPause(); }, 300));
  EXPECT_EQ(steps(), 8) << "the second pause comes three steps later";
  EXPECT_TRUE(screen._tutorTwoTransform->activeSelf());
  EXPECT_TRUE(play.inputs->WaitSpeedTutor());

  // The pointer has to stay down for the 0.3 s set above, about fifteen frames of 0.02 s, before
  // it counts as a long press. The limit of 60 frames leaves room for that.
  play.world.PointerDown({360, 640});
  ASSERT_TRUE(play.world.StepUntil([&] { return !play.Model()->IsPause(); }, 60));
  EXPECT_TRUE(play.Model()->IsTutorStepThree());
  EXPECT_FALSE(play.Model()->IsTutor());
  EXPECT_FALSE(screen._tutorTwoTransform->activeSelf());
  EXPECT_FLOAT_EQ(play.Model()->Timestep(), 0.04f) << "the long press falls at the second speed";
  EXPECT_FALSE(play.inputs->IsEnableInput()) << "input stays off until the next copy";
  play.world.PointerUp();

  // The arrival of the second copy closes the tutorial: input comes on and the third-step flag is
  // cleared.
  ASSERT_TRUE(play.world.StepUntil([&] { return play.Model()->FigureFall() && play.Model()->FigureFall() != copy; }));
  EXPECT_TRUE(play.inputs->IsEnableInput());
  EXPECT_FALSE(play.Model()->IsTutorStepThree());
  EXPECT_EQ(play.level->CountFigure(), 1) << "the tutorial copy landed right";
  // The second copy has to fall more than five squares, past the step at which the first one was
  // paused, to show that the countdown does not start again.
  const float y = play.Model()->FigureFall()->transform().position().y;
  play.world.StepSeconds(1.0f);
  EXPECT_LT(play.Model()->FigureFall()->transform().position().y, y - 5) << "no more pauses";
}

TEST(ModelLevelTest, TutorialCountdownRunsAcrossFigures) {
  PlayWorld play(0, 0.02f);
  play.AddPlayScreen();
  // The first base figure rests on an obstacle three squares under the spawn
  // point: its copy makes three steps and lands on the fourth.
  play.Start(Level({Bar({2, 17, 0}, 1), Bar({5, 0, 0}, 1)}, 0.05f));
  // The obstacle also makes the landing a right one: without it the copy would fall past its
  // floating ghost and end the game before a second copy came.
  play.Obstacle({{2, 16, 0}});
  FigureObject* first = play.WaitForCopy();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(play.world.StepUntil([&] { return play.Model()->FigureFall() && play.Model()->FigureFall() != first; }));
  FigureObject* second = play.Model()->FigureFall();
  const float spawnY = second->transform().position().y;
  // The step countdown is not reset for a new copy. Spawned at y = 20, the first copy moves to 19,
  // 18 and 17, and its blocked fourth step is counted too. One step is left for the second copy.
  ASSERT_TRUE(play.world.StepUntil([&] { return play.Model()->IsPause(); }, 300));
  EXPECT_EQ(play.level->CountFigure(), 1) << "the first copy landed right";
  EXPECT_NEAR(spawnY - second->transform().position().y, 1.0f, 0.01f)
      << "four steps (the landing one included) with the first copy, the fifth with this one";
}

}  // namespace
