// The play options on the real play scene, each switched while a level is in
// play and seen at once: the control strip driven by touch beside the gestures,
// where it sits on upright and sideways phones, the relaxed speed in the time
// between two fall steps, and the top bar and the strip mirrored for the left hand.
#include <algorithm>
#include <limits>

#include "ads/CameraConstantWidth.h"
#include "game/Boards.h"
#include "game/ControlStrip.h"
#include "game/FigureObject.h"
#include "game/InputsController.h"
#include "game/ScreenGame.h"
#include "platform/Engine.h"
#include "platform/World.h"
#include "platform/ui/RectTransform.h"
#include "play/PlayFixture.h"
#include "profile/GameOptions.h"
#include "ui/GUIController.h"
#include "ui/ScreenFakeLoading.h"
#include "ui/ScreenTop.h"

using namespace kelvano;

namespace play_test {
namespace {

// Runs the live scene at phone sizes, flips an option and reads the result from screen rectangles,
// the model's speeds and the copy's angle. PlayOptionsFixture gives the tests their common ground:
// a level with a copy falling and the screen free for touch, the strip, a finger press on a
// button, and the board projected through the camera. The tests then cover the strip's place, its
// commands, relaxed speed and the left-hand layout. After a switch they step a frame or two before
// reading, so the scene can react. Overlap compares strictly, so rectangles that only share an
// edge count as apart.
bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

class PlayOptionsFixture : public PlayFixture {
 protected:
  // The size goes both to the world and to screen_, which turns layout into screen pixels. The two
  // must agree, or taps would miss their buttons.
  explicit PlayOptionsFixture(glm::vec2 screen = {390, 844}) : PlayFixture(screen), screen_(screen) {}

  // Level 2 (touch input on at once), with the first copy falling.
  ModelLevel& FallingCopyLevel() {
    StartLevel(1);
    ModelLevel* model = Level().CurrentModelLevel();
    // Both conditions matter: a copy to act on, and input that is already accepting touches.
    EXPECT_TRUE(world.StepUntil([&] { return model->FigureFall() && Game().InputController()->IsEnableInput(); }));
    // The loading screen fades out over the first steps of the fall, taking the presses meanwhile.
    EXPECT_TRUE(world.StepUntil([&] {
      // The search takes in inactive objects as well, so whether a loading screen is in the way is
      // decided by its activity in the hierarchy.
      for (ScreenFakeLoading* loading : world.engine().FindObjectsOfType<ScreenFakeLoading>(true))
        if (loading->gameObject().activeInHierarchy()) return false;
      return true;
    }));
    return *model;
  }

  // Looks among inactive objects too, so the strip is found while the option is off and it is
  // hidden. Exactly one is expected in the scene.
  ControlStrip& Strip() {
    auto strips = world.engine().FindObjectsOfType<ControlStrip>(true);
    EXPECT_EQ(strips.size(), 1u);
    return *strips.front();
  }
  engine::UiRect OnScreen(engine::GameObject& o) const { return engine::RectTransform::Of(o).GetScreenRect(screen_); }
  engine::UiRect OnScreen(const engine::Ref<engine::Button>& b) const { return OnScreen(b->gameObject()); }
  // Taps the middle of the button with the scripted finger rather than calling its handler, so the
  // press goes through the same input path as a player's.
  void Press(const engine::Ref<engine::Button>& b) { world.Tap(OnScreen(b).center()); }

  // The board's blocks as the camera shows them now.
  engine::UiRect BoardOnScreen() {
    // One step first, so that the camera has had a frame to follow a layout that just changed.
    world.Step();
    const engine::Camera::Projection view(*engine::Camera::main());
    // The bounds start inside out, so the first corner replaces both and no block needs special
    // handling.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (Boards* boards : world.engine().FindObjectsOfType<Boards>(true))
      for (const auto& block : boards->_blocks)
        for (glm::vec3 corner : {glm::vec3(-0.5f, -0.5f, 0), glm::vec3(0.5f, 0.5f, 0)}) {
          // A block's position is its centre, so half a unit each way gives its corners: a block
          // at (3, 2) spans (2.5, 1.5) to (3.5, 2.5).
          const glm::vec3 p = view.WorldToScreenPoint(block->transform().position() + corner);
          lo = glm::min(lo, glm::vec2(p));
          hi = glm::max(hi, glm::vec2(p));
        }
    // The second value is a size, not the far corner, hence the subtraction.
    return {lo, hi - lo};
  }

  // Turns the falling copy to its ghost's angle, so that it lands right and the next one comes.
  static void AimAtGhost(ModelLevel& model) {
    // Index picks the ghost of the figure now falling, so this must be called while a copy is in
    // the air.
    model.FigureFall()->SetAngel(model._baseFigures[static_cast<size_t>(model.Index())]->CurrentAngelType());
  }

  glm::vec2 screen_;
};

// ---- Where the strip goes, on the phones the game is played on -----------------

struct StripPhone {
  const char* name;
  glm::vec2 size;
  bool beside;  // a column beside the board rather than a row under it
};

class ControlStripPlaceTest : public PlayOptionsFixture, public ::testing::WithParamInterface<StripPhone> {
 protected:
  // The world is built at the phone's size in the base constructor, so the parameter is read here.
  // googletest sets it before it creates the test object.
  ControlStripPlaceTest() : PlayOptionsFixture(GetParam().size) {}
};

TEST_P(ControlStripPlaceTest, ComesAtOnceClearOfTheBoardFingertipWideAndGoesAgain) {
  FallingCopyLevel();
  ControlStrip& strip = Strip();
  EXPECT_FALSE(strip.Shown());
  // The board without the strip is the measure for both checks that follow: how much it shrinks,
  // and that it comes back.
  const engine::UiRect fullBoard = BoardOnScreen();

  GameOptions::SetControlStrip(true);
  world.Step(2);
  ASSERT_TRUE(strip.Shown()) << "the strip shows in the level in play";
  EXPECT_EQ(strip.Beside(), GetParam().beside);
  const engine::UiRect board = BoardOnScreen();
  const engine::UiRect panel = OnScreen(*strip._strip);
  EXPECT_FALSE(Overlap(panel, board)) << "the strip covers the board";
  EXPECT_GE(panel.min.x, 0);
  EXPECT_GE(panel.min.y, 0);
  EXPECT_LE(panel.max().x, GetParam().size.x);
  if (GetParam().beside) {
    // Half a pixel of slack absorbs rounding in the projection.
    EXPECT_NEAR(board.size.y, fullBoard.size.y, 0.5f) << "beside the board, the board keeps its size";
  } else {
    EXPECT_LE(panel.max().y, board.min.y) << "the strip lies under the board";
    // A row under the board may cost it less than a quarter of its height: a board 600 px tall
    // must stay above 450.
    EXPECT_GT(board.size.y, fullBoard.size.y * 0.75f) << "the board stays large";
  }
  for (const auto* b : {&strip._rotateButton, &strip._dropButton, &strip._speedButton}) {
    const engine::UiRect r = OnScreen(*b);
    // The shorter side counts, so a button 60 by 40 px would fail.
    EXPECT_GE(std::min(r.size.x, r.size.y), 44.0f) << (*b)->gameObject().name << " is " << r.size.x << " px";
    EXPECT_FALSE(Overlap(r, board)) << (*b)->gameObject().name;
  }

  GameOptions::SetControlStrip(false);
  world.Step(2);
  EXPECT_FALSE(strip.Shown());
  const engine::UiRect after = BoardOnScreen();
  EXPECT_NEAR(after.size.y, fullBoard.size.y, 0.5f) << "the board takes its room back";
  // Height alone would miss a board that regained its size but stayed shifted, so its lower edge
  // is compared as well.
  EXPECT_NEAR(after.min.y, fullBoard.min.y, 0.5f);
}

// Both upright sizes expect a row under the board and both sideways sizes a column beside it.
INSTANTIATE_TEST_SUITE_P(Phones, ControlStripPlaceTest,
                         ::testing::Values(StripPhone{"Tall", {390, 844}, false},
                                           StripPhone{"Small", {360, 640}, false},
                                           StripPhone{"Sideways", {844, 390}, true},
                                           StripPhone{"SmallSideways", {640, 360}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The strip at the controls --------------------------------------------------

class ControlStripPlayTest : public PlayOptionsFixture {};

// One copy takes the commands in turn. The drop comes last because the fast fall lasts until the
// copy lands; the swipe then needs a second copy.
TEST_F(ControlStripPlayTest, EachButtonCarriesItsCommandAndTheGesturesStillWork) {
  GameOptions::SetControlStrip(true);
  ModelLevel& model = FallingCopyLevel();
  ControlStrip& strip = Strip();
  FigureObject* copy = model.FigureFall();
  // Measured with the strip already on, since the strip can move and shrink the board.
  const glm::vec2 onBoard = BoardOnScreen().center();

  AngelTypeEnum angle = copy->CurrentAngelType();
  Press(strip._rotateButton);
  EXPECT_NE(copy->CurrentAngelType(), angle) << "the rotate button turns the copy";
  EXPECT_EQ(model.Timestep(), model.BaseTimestep());
  // The angle is read again before each command, so each check compares with the state just before
  // it and not with the start.
  angle = copy->CurrentAngelType();
  world.Tap(onBoard);
  EXPECT_NE(copy->CurrentAngelType(), angle) << "a tap on the board still turns it";

  // The second speed without a finger held down, for as long as the toggle is on.
  Press(strip._speedButton);
  EXPECT_TRUE(Game().InputController()->HoldFreeSpeed());
  EXPECT_EQ(model.Timestep(), model.SpeedingSecondTimeStep());
  // Half a second with no finger down tells a held toggle from a speed that lasts only as long as
  // a press.
  world.StepSeconds(0.5f);
  EXPECT_EQ(model.Timestep(), model.SpeedingSecondTimeStep()) << "no finger is down, the speed holds";
  angle = copy->CurrentAngelType();
  Press(strip._speedButton);
  EXPECT_FALSE(Game().InputController()->HoldFreeSpeed());
  EXPECT_EQ(model.Timestep(), model.BaseTimestep()) << "switched off, the copy falls at its normal speed";
  EXPECT_EQ(copy->CurrentAngelType(), angle) << "a press on a strip button is not a tap on the board";

  // The long press on the board, as ever.
  world.PointerDown(onBoard);
  // One and a half times the threshold is clearly a long press: a threshold of 0.4 s would be held
  // for 0.6 s.
  world.StepSeconds(Game().InputController()->_timeSpeeding * 1.5f);
  EXPECT_EQ(model.Timestep(), model.SpeedingSecondTimeStep());
  world.PointerUp();
  world.Step();
  EXPECT_EQ(model.Timestep(), model.BaseTimestep());

  // The copy must match its ghost before it drops, because a wrong landing would not bring the
  // next copy awaited below.
  AimAtGhost(model);
  angle = copy->CurrentAngelType();
  Press(strip._dropButton);
  EXPECT_EQ(model.Timestep(), model.SpeedingTimeStep()) << "the drop button falls fast, as the swipe down does";
  EXPECT_EQ(copy->CurrentAngelType(), angle);
  // FigureFall can be null between two copies, so a changed pointer alone does not mean that the
  // next one is falling.
  ASSERT_TRUE(world.StepUntil([&] { return model.FigureFall() != copy && model.FigureFall(); }, 600));

  // The swipe down on the next copy.
  world.PointerDown(onBoard);
  world.Step();
  // Screen y points up, so -40 is a stroke downwards.
  world.PointerMove(onBoard + glm::vec2(0, -40));
  world.Step();
  world.PointerUp();
  world.Step();
  EXPECT_EQ(model.Timestep(), model.SpeedingTimeStep());
}

TEST_F(ControlStripPlayTest, TheSpeedToggleStaysOnForTheNextCopyAndLeavesWithTheStrip) {
  GameOptions::SetControlStrip(true);
  ModelLevel& model = FallingCopyLevel();
  ControlStrip& strip = Strip();
  FigureObject* first = model.FigureFall();
  // Turned right before it speeds up, so that it lands on its ghost and a second copy follows.
  AimAtGhost(model);
  Press(strip._speedButton);
  // first serves only as an identity to compare with and is not read after its copy has landed.
  ASSERT_TRUE(world.StepUntil([&] { return model.FigureFall() && model.FigureFall() != first; }, 1200));
  world.Step(2);
  EXPECT_EQ(model.Timestep(), model.SpeedingSecondTimeStep()) << "the next copy falls at the second speed too";

  GameOptions::SetControlStrip(false);
  world.Step(2);
  // Hiding the strip must also release the hold, since the player would have no button left to
  // switch it off.
  EXPECT_FALSE(Game().InputController()->HoldFreeSpeed()) << "no speed held by a strip that is gone";
  EXPECT_EQ(model.Timestep(), model.BaseTimestep());
}

TEST_F(ControlStripPlayTest, TheSpeedToggleAnswersTheTutorialsLongPress) {
  GameOptions::SetControlStrip(true);
  // Level index 0 is the tutorial, which asks for a rotation first and a long press later, so the
  // test answers in that order.
  StartLevel(0);
  ModelLevel& model = *Level().CurrentModelLevel();
  ScreenGame* screen = GUIController::Instance().FoundScreen<ScreenGame>();
  ASSERT_TRUE(world.StepUntil([&] { return screen->_rotateButton->gameObject().activeInHierarchy(); }, 1200));
  EXPECT_FALSE(Overlap(OnScreen(screen->_rotateButton), OnScreen(*Strip()._strip)))
      << "the tutorial's rotate button stands clear of the strip";
  // Without this answer the tutorial would not move on to its speed lesson, which the next wait is
  // for.
  world.Tap(OnScreen(screen->_rotateButton).center());
  ASSERT_TRUE(world.StepUntil([&] { return Game().InputController()->WaitSpeedTutor(); }, 1200));
  Press(Strip()._speedButton);
  world.Step();
  EXPECT_FALSE(model.IsTutor()) << "the toggle is the long press the tutorial waits for";
  EXPECT_FALSE(Game().InputController()->WaitSpeedTutor());
  EXPECT_EQ(model.Timestep(), model.SpeedingSecondTimeStep());
}

// The bot plays until no figures are left, and the option stays on throughout, so it is the state
// of play that takes the strip away and not a switch.
TEST_F(ControlStripPlayTest, TheStripLeavesWhenTheLastCopyHasLandedSoTheToyIsClear) {
  GameOptions::SetControlStrip(true);
  StartLevel(1);
  ControlStrip& strip = Strip();
  ASSERT_TRUE(Play([&] { return Level().CountFigure() == 0; }));
  world.Step(2);
  EXPECT_FALSE(strip.Shown());
}

// ---- Relaxed speed ----------------------------------------------------------------

// Frames from one fall step of the copy to the next.
int FramesBetweenSteps(testing_support::TestWorld& world, ModelLevel& model) {
  // Returns the frames counted, or -1 if the copy does not move within 200 frames. The first wait
  // lines the count up with a step; starting at an arbitrary frame would measure only the rest of
  // an interval.
  FigureObject* copy = model.FigureFall();
  auto height = [&] { return copy->transform().position().y; };
  float last = height();
  if (!world.StepUntil([&] { return height() != last; }, 200)) return -1;
  last = height();
  int frames = 0;
  // Ends at the next step, after 200 frames, or when another copy takes over, so a landing cannot
  // hang the test.
  while (height() == last && frames < 200 && model.FigureFall() == copy) {
    world.Step();
    ++frames;
  }
  return frames;
}

class RelaxedSpeedTest : public PlayOptionsFixture {};

TEST_F(RelaxedSpeedTest, EveryStepIntervalDoublesAtOnceAndComesBack) {
  ModelLevel& model = FallingCopyLevel();
  // Measured before the option changes, so the comparison is with this level's own pace and not a
  // fixed number.
  const int normal = FramesBetweenSteps(world, model);
  EXPECT_EQ(model.StepInterval(), model.BaseTimestep());

  GameOptions::SetRelaxedSpeed(true);
  world.Step();
  EXPECT_FLOAT_EQ(model.StepInterval(), 2 * model.BaseTimestep());
  // The slack of one frame is needed because steps fall on whole frames: 13 frames doubled is 26,
  // while the doubled interval is reached on the 25th.
  const int relaxed = FramesBetweenSteps(world, model);
  // 0.2 s at 60 frames a second is a step on the 13th frame; 0.4 s on the 25th.
  EXPECT_NEAR(relaxed, 2 * normal, 1) << normal << " frames a step before";

  // The fast and second speeds are halved too, and the rules choosing them are untouched.
  struct Speed {
    const char* name;
    std::function<void()> choose;
    float interval;
  };
  InputsController& inputs = *Game().InputController();
  // The second speed goes first, because a fast fall stays in force until the copy lands and would
  // hide it.
  for (const Speed& s : {Speed{"second", [&] { inputs.SetHoldFreeSpeed(true); }, model.SpeedingSecondTimeStep()},
                         Speed{"fast", [&] { inputs.DropByButton(); }, model.SpeedingTimeStep()}}) {
    s.choose();
    world.Step();
    // Timestep remains the speed chosen by the rules, and only StepInterval carries the doubling:
    // a chosen 0.1 s stays 0.1 in the first and becomes 0.2 in the second.
    EXPECT_FLOAT_EQ(model.Timestep(), s.interval) << s.name;
    EXPECT_FLOAT_EQ(model.StepInterval(), 2 * s.interval) << s.name;
  }

  GameOptions::SetRelaxedSpeed(false);
  world.Step();
  // The copy is still in the fast fall chosen last, so the interval returns to the fast one and
  // not to the base.
  EXPECT_FLOAT_EQ(model.StepInterval(), model.SpeedingTimeStep());
}

// ---- Left hand ------------------------------------------------------------------

class LeftHandTest : public PlayOptionsFixture {};

TEST_F(LeftHandTest, TheTopBarAndTheStripCrossOverAtOnceAndBack) {
  GameOptions::SetControlStrip(true);
  FallingCopyLevel();
  ControlStrip& strip = Strip();
  ScreenGame* screen = GUIController::Instance().FoundScreen<ScreenGame>();
  engine::GameObject* pill = nullptr;
  // The coin pill is looked up by its object's name among the direct children of the top bar, so
  // renaming or nesting it breaks this test at the ASSERT below.
  for (ScreenTop* top : world.engine().FindObjectsOfType<ScreenTop>(true))
    for (const auto& child : top->gameObject().Children())
      if (child->name == "MoneyPanel") pill = child.get();
  ASSERT_NE(pill, nullptr);
  const float middle = screen_.x / 2;
  struct Side {
    bool left;
    // What is expected on that side: whether the home button and the coin pill lie in the left
    // half, and whether rotate is the strip's leftmost button.
    bool homeLeft, pillLeft, rotateLeftmost;
  };
  // Off, on, off again: the third round repeats the first to show that the layout comes back.
  for (const Side& side :
       {Side{false, false, true, false}, Side{true, true, false, true}, Side{false, false, true, false}}) {
    GameOptions::SetLeftHand(side.left);
    world.Step(2);
    SCOPED_TRACE(side.left ? "left hand" : "right hand");
    const engine::UiRect home = OnScreen(screen->_restartButton);
    const engine::UiRect coins = OnScreen(*pill);
    // The right edge is compared with the middle, so true means wholly in the left half: on a
    // screen 390 wide, ending before 195.
    EXPECT_EQ(home.max().x < middle, side.homeLeft) << "home button at x " << home.min.x;
    EXPECT_EQ(coins.max().x < middle, side.pillLeft) << "coin pill at x " << coins.min.x;
    EXPECT_FALSE(Overlap(home, coins));
    const float rotate = OnScreen(strip._rotateButton).center().x;
    const float drop = OnScreen(strip._dropButton).center().x;
    const float speed = OnScreen(strip._speedButton).center().x;
    // Drop stays between the other two either way; mirroring swaps rotate and speed around it.
    if (side.rotateLeftmost) {
      EXPECT_LT(rotate, drop);
      EXPECT_LT(drop, speed);
    } else {
      EXPECT_GT(rotate, drop);
      EXPECT_GT(drop, speed);
    }
  }
}

}  // namespace
}  // namespace play_test
