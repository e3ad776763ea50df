// The first level, played by the bot through the real game, teaches what
// loses it: the ghost hint from the start, the tap-anywhere hint once the
// tutorial lets go of the finger, the pop hint on the finished toy; a later
// level shows none of them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "analytics/GameRun.h"
#include "game/ScreenGame.h"
#include "game/ScreenWin.h"
#include "profile/DataManager.h"
#include "support/TestWorld.h"
#include "ui/GUIController.h"

using namespace kelvano;

namespace {

// The hints in the order they came into view.
class HintWatch {
 public:
  void Look() {
    ScreenGame* game = GUIController::Instance().FoundScreen<ScreenGame>();
    if (!game || !game->IsShowed()) return;
    const std::pair<const char*, engine::GameObject*> hints[] = {{"ghost", game->_tutorGhostTransform.get()},
                                                                 {"rotate", game->_tutorOneTransform.get()},
                                                                 {"hold", game->_tutorTwoTransform.get()},
                                                                 {"tap", game->_tutorTapTransform.get()},
                                                                 {"pop", game->_tutorPopTransform.get()}};
    for (const auto& [name, hint] : hints) {
      const bool now = hint && hint->activeInHierarchy();
      if (now && !shown_.count(name)) seen.push_back(name);
      if (now)
        shown_.insert(name);
      else
        shown_.erase(name);
    }
  }
  std::vector<std::string> seen;

 private:
  std::set<std::string> shown_;
};

TEST(FirstLevelHintsTest, TheFirstLevelTeachesGhostRotateHoldTapAndPopInThatOrderAndLaterLevelsNone) {
  testing_support::TempDir dir;
  analytics_test::GameRun run(dir.path());
  run.Launch();
  ASSERT_EQ(DataManager::Instance().LastLevel(), 0);
  HintWatch watch;
  run.bot.SetPlan(PlayerBot::Plan::Win);
  ASSERT_TRUE(run.Until([&] {
    watch.Look();
    ScreenWin* win = GUIController::Instance().FoundScreen<ScreenWin>();
    return win && win->IsShowed();
  })) << "the first level was never won";
  EXPECT_EQ(watch.seen, (std::vector<std::string>{"ghost", "rotate", "hold", "tap", "pop"}));

  // The second level, in a fresh run on the same profile: no lesson again.
  run.world.Step(2);
  ASSERT_EQ(DataManager::Instance().LastLevel(), 1);
  HintWatch later;
  ASSERT_TRUE(run.Until([&] {
    later.Look();
    ScreenGame* game = GUIController::Instance().FoundScreen<ScreenGame>();
    return game && game->IsShowed() && !game->_blockPanelTransform->activeSelf();
  })) << "the second level's toy was never finished";
  EXPECT_TRUE(later.seen.empty()) << later.seen.front();
}

}  // namespace
