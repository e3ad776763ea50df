/*
 * Plays levels through the real scene with the bot on the finger and checks how each one ends: a
 * win, a failed landing, and a toy that turns over on the way to its last pop. A test picks its
 * level with StartLevel, then hands Play a lambda that looks at the scene while the frames run.
 * The lambda both notes what it sees in local flags and decides when to stop, so checks on passing
 * states sit inside it and checks on the outcome follow Play.
 */
#include "game/InputsController.h"
#include "game/ScreenFail.h"
#include "game/ScreenGame.h"
#include "game/ScreenWin.h"
#include "platform/Tween.h"
#include "play/PlayFixture.h"
#include "ui/GUIController.h"

using namespace kelvano;

namespace play_test {
namespace {

TEST_F(PlayFixture, TheFirstLevelIsWonByDoingWhatTheTutorialAsks) {
  StartLevel(0);
  InputsController& input = *Game().InputController();
  EXPECT_FALSE(input.IsEnableInput()) << "the tutorial switches touch on in its own time";
  ScreenGame* screen = ShownScreen<ScreenGame>();
  ASSERT_NE(screen, nullptr);

  bool sawHintOne = false, sawHintTwo = false, inputBeforeHold = false;
  ASSERT_TRUE(Play([&] {
    if (screen->_tutorOneTransform->activeInHierarchy()) sawHintOne = true;
    if (screen->_tutorTwoTransform->activeInHierarchy()) sawHintTwo = true;
    // Tested after sawHintTwo is updated, so touch coming on in the very frame the second hint
    // appears does not count as early.
    if (!sawHintTwo && input.IsEnableInput()) inputBeforeHold = true;
    return ShownScreen<ScreenWin>() != nullptr;
  })) << "the bot never reached the win screen";
  EXPECT_TRUE(sawHintOne);
  EXPECT_TRUE(sawHintTwo);
  EXPECT_FALSE(inputBeforeHold) << "touch input must stay off until the second hint's long press";
  EXPECT_EQ(bot.Holds(), 1);
  EXPECT_TRUE(Game().IsEndGame());
  EXPECT_EQ(Level().CountPopKill(), Level().CountPop());
  EXPECT_FALSE(world.log().Contains("Error", engine::LogLevel::Error));
}

TEST_F(PlayFixture, AWrongLandingShowsTheFailureAtOnceAndStopsTheFall) {
  StartLevel(1);
  EXPECT_TRUE(Game().InputController()->IsEnableInput()) << "from the second level on, touch is on at once";
  bot.SetPlan(PlayerBot::Plan::MissFirstCopy);
  ModelLevel* model = Level().CurrentModelLevel();
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(Play([&] { return Game().IsEndGame(); }));
  EXPECT_NE(ShownScreen<ScreenFail>(), nullptr) << "the failure screen comes in the same frame";
  EXPECT_EQ(ShownScreen<ScreenGame>(), nullptr);
  EXPECT_EQ(model->FigureFall(), nullptr);
  EXPECT_FALSE(model->IsFalling()) << "the fall routine stopped";
  // The count is taken at the failure and compared again three seconds later, long enough for a
  // fall routine still running to show itself.
  const size_t copies = model->FallsObjects().size();
  world.StepSeconds(3);
  EXPECT_EQ(model->FallsObjects().size(), copies) << "no further copy spawns";
  EXPECT_EQ(ShownScreen<ScreenWin>(), nullptr);
}

TEST_F(PlayFixture, TheToyTurnsOverAfterHalfThePopsAndLatePopsCountForNothing) {
  StartLevel(2);
  // Play until the toy is poppable, then watch each pop.
  ASSERT_TRUE(Play([&] {
    ScreenGame* s = ShownScreen<ScreenGame>();
    return s && !s->_blockPanelTransform->activeInHierarchy();
  }));
  engine::GameObject& toy = *Level()._newFigureTransform;
  const glm::quat before = toy.transform().rotation();
  const int total = Level().CountPop();
  ASSERT_GT(total, 0);
  ASSERT_EQ(total % 2, 0);
  bool turnedEarly = false;
  int turnedAt = -1;
  ASSERT_TRUE(Play([&] {
    const int made = Level().CountPopKill();
    const bool turning = engine::Tweens::IsTweening(&toy) || toy.transform().rotation() != before;
    // Only the first sighting is kept, with -1 meaning none yet. IsTweening catches the turn while
    // it runs, and the changed rotation catches it once it is over. With 16 pops in total, a turn
    // seen at 7 sets turnedEarly, while one first seen at 8 is right.
    if (turning && turnedAt < 0) turnedAt = made;
    if (turning && made < total / 2) turnedEarly = true;
    return Game().IsEndGame();
  }));
  EXPECT_FALSE(turnedEarly);
  EXPECT_EQ(turnedAt, total / 2);
  EXPECT_EQ(Level().CountPopKill(), total);

  // A pop after the end neither counts nor ends the game again.
  Game().GetPop({0, 0, 0}, {1, 1, 1, 1});
  EXPECT_EQ(Level().CountPopKill(), total);
  world.StepSeconds(2);
  EXPECT_NE(ShownScreen<ScreenWin>(), nullptr);
}

}  // namespace
}  // namespace play_test
