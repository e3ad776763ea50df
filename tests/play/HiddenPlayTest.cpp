// A level left in the background waits for the player: the falling copy stays
// where it was however long the game is hidden, and falls on once it is shown.
#include "game/FigureObject.h"
#include "play/PlayFixture.h"

using namespace kelvano;

namespace play_test {
namespace {

class HiddenPlayTest : public PlayFixture {};

TEST_F(HiddenPlayTest, TheFallingCopyWaitsWhileTheGameIsHidden) {
  StartLevel(1);
  ModelLevel* model = Level().CurrentModelLevel();
  ASSERT_TRUE(world.StepUntil([&] { return model->FigureFall() != nullptr; }));
  world.StepSeconds(0.5f);
  FigureObject* copy = model->FigureFall();
  const float y = copy->transform().position().y;

  world.input().Background(true);
  world.StepSeconds(30);  // long enough for any copy to land
  ASSERT_EQ(model->FigureFall(), copy);
  EXPECT_EQ(copy->transform().position().y, y) << "the copy fell in the background";
  EXPECT_FALSE(Game().IsEndGame());

  world.input().Background(false);
  world.StepSeconds(1);
  EXPECT_LT(copy->transform().position().y, y) << "shown again, the copy falls on";
}

}  // namespace
}  // namespace play_test
