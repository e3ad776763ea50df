// The touch commands of the falling phase end to end, on the real play scene:
// what a stroke, a long press and a press after a swipe do to the falling copy.
// The whole gesture table runs on the classifier alone (tests/game).
#include "game/FigureObject.h"
#include "game/InputsController.h"
#include "play/PlayFixture.h"

using namespace kelvano;

namespace play_test {
namespace {

enum class Expect { Rotate, FastFall };

struct Stroke {
  const char* name;
  glm::vec2 move;  // pixels, y up, from where the press began
  Expect expect;
};

class GestureTest : public PlayFixture, public ::testing::WithParamInterface<Stroke> {
 protected:
  // Level 2: touch input is on at once. Waits for the first copy to fall.
  ModelLevel& FallingLevel() {
    StartLevel(1);
    ModelLevel* model = Level().CurrentModelLevel();
    EXPECT_TRUE(world.StepUntil([&] { return model->FigureFall() && Game().InputController()->IsEnableInput(); }));
    return *model;
  }
  const glm::vec2 start{360, 700};
};

TEST_P(GestureTest, AStrokeRotatesOrFallsFastAsTheTableSays) {
  const Stroke& s = GetParam();
  ModelLevel& model = FallingLevel();
  FigureObject* copy = model.FigureFall();
  const AngelTypeEnum before = copy->CurrentAngelType();
  world.PointerDown(start);
  world.Step();
  world.PointerMove(start + s.move);
  world.Step();
  const bool fastWhileHeld = model.Timestep() == model.SpeedingTimeStep();
  world.PointerUp();
  world.Step();
  const bool rotated = copy->CurrentAngelType() != before;
  switch (s.expect) {
    case Expect::Rotate:
      EXPECT_TRUE(rotated);
      EXPECT_EQ(model.Timestep(), model.BaseTimestep());
      break;
    case Expect::FastFall:
      EXPECT_TRUE(fastWhileHeld);
      EXPECT_FALSE(rotated) << "the release of a swipe does nothing";
      EXPECT_EQ(model.Timestep(), model.SpeedingTimeStep());
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, GestureTest,
    ::testing::Values(Stroke{"StraightDown", {0, -30}, Expect::FastFall},
                      Stroke{"DiagonalDownLeft", {-30, -30}, Expect::FastFall},
                      Stroke{"MoreSidewaysThanDownRight", {31, -30}, Expect::Rotate},
                      Stroke{"StillTap", {0, 0}, Expect::Rotate}),
    [](const ::testing::TestParamInfo<Stroke>& info) { return std::string(info.param.name); });

TEST_F(GestureTest, ALongPressHoldsTheSecondSpeedUntilReleaseAndDoesNotRotate) {
  ModelLevel& model = FallingLevel();
  FigureObject* copy = model.FigureFall();
  const AngelTypeEnum before = copy->CurrentAngelType();
  const float hold = Game().InputController()->_timeSpeeding;
  world.PointerDown(start);
  world.StepSeconds(hold * 0.5f);
  EXPECT_EQ(model.Timestep(), model.BaseTimestep()) << "not yet a long press";
  world.StepSeconds(hold);
  EXPECT_EQ(model.Timestep(), model.SpeedingSecondTimeStep());
  world.PointerUp();
  world.Step();
  EXPECT_EQ(model.Timestep(), model.BaseTimestep());
  EXPECT_EQ(copy->CurrentAngelType(), before);
}

TEST_F(GestureTest, AfterAFastFallSwipeHoldingChangesNothingAndTheNextCopyStartsAtTheBaseSpeed) {
  ModelLevel& model = FallingLevel();
  FigureObject* first = model.FigureFall();
  world.PointerDown(start);
  world.Step();
  world.PointerMove(start + glm::vec2(30, -40));
  world.Step();
  world.PointerUp();
  world.Step();
  ASSERT_EQ(model.Timestep(), model.SpeedingTimeStep());
  world.PointerDown(start);
  world.StepSeconds(0.6f);
  EXPECT_EQ(model.Timestep(), model.SpeedingTimeStep()) << "a long press does not slow a fast fall";
  world.PointerUp();
  world.Step();
  EXPECT_EQ(model.Timestep(), model.SpeedingTimeStep());
  ASSERT_TRUE(world.StepUntil([&] { return model.FigureFall() && model.FigureFall() != first; }));
  EXPECT_EQ(model.Timestep(), model.BaseTimestep());
}

}  // namespace
}  // namespace play_test
