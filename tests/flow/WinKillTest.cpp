// A game killed right after a win, on the real save path: the level's stars,
// the level counter and the win's reward must come back together.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/PlayerBot.h"
#include "app/scenes/Scenes.h"
#include "core/GameManager.h"
#include "doubles/ScopedFakeServices.h"
#include "game/KelvanoGame.h"
#include "game/ScreenMenu.h"
#include "game/ScreenWin.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/DataManager.h"
#include "profile/LevelProgress.h"
#include "support/BotPlay.h"
#include "support/TestWorld.h"
#include "ui/GUIController.h"
#include "ui/ScreenFakeLoading.h"

using namespace kelvano;

namespace {

// One run of the program on `dir`, up to its first frames in the game scene.
struct KilledRun {
  explicit KilledRun(const std::string& dir) {
    fakes.Ads().SetLoadResult(engine::FakeLoadResult::Succeed);
    world.emplace();
    engine::Application::SetPersistentDataPath(dir);
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    bot = std::make_unique<PlayerBot>(world->input());
    engine::InstallUi();
    RegisterScenes();
    engine::SceneManager::LoadScene(kGameScene);
    world->Step(2);
    fakes.Ads().CompleteInitialize();
    world->Step();
  }

  bool InPlay() const {
    return GameManager::IsAwake() && KelvanoGame::IsAwake() &&
           GameManager::Instance().CurrentStateGame() == StateGameEnum::Game && !KelvanoGame::Instance().IsEndGame();
  }

  // Plays the level the menu offers to its win; the win screen's show hook has run.
  ScreenWin* WinTheNextLevel() {
    GameManager::Instance().NeedSkipMenu = false;
    GameManager::Instance().LoadMenu();
    if (!world->StepUntil([] { return ShownScreen<ScreenMenu>() && !ShownScreen<ScreenFakeLoading>(); }, 600))
      return nullptr;
    // Long enough for the counter and the coins set before to reach the disk:
    // the win is what the kill must not tear.
    world->StepSeconds(1.5f);
    if (!testing_support::PlayUntil(*world, *bot, [this] { return InPlay(); })) return nullptr;
    bot->SetPlan(PlayerBot::Plan::Win);
    if (!testing_support::PlayUntil(*world, *bot, [] { return ShownScreen<ScreenWin>() != nullptr; })) return nullptr;
    world->Step();
    return ShownScreen<ScreenWin>();
  }

  engine::ScopedFakeServices fakes;
  std::optional<testing_support::TestWorld> world;
  std::unique_ptr<PlayerBot> bot;
};

// Killed at moments from the frame the win screen showed to past the second
// after which a deferred save would have run.
TEST(WinKill, StarsCounterAndRewardComeBackTogether) {
  for (const int framesAfterTheWin : {0, 1, 30, 59, 61, 120}) {
    SCOPED_TRACE("killed " + std::to_string(framesAfterTheWin) + " frames after the win screen showed");
    testing_support::TempDir dir;
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::close(pipeFds[0]);
      KilledRun run(dir.path());
      DataManager::Instance().SetIdLevel(1);
      DataManager::Instance().SetMoney(100);
      ScreenWin* win = run.WinTheNextLevel();
      if (!win) ::_exit(2);
      const std::int64_t reward = win->Reward();
      run.world->Step(framesAfterTheWin);
      if (::write(pipeFds[1], &reward, sizeof reward) != sizeof reward) ::_exit(3);
      ::kill(::getpid(), SIGKILL);
      ::_exit(4);
    }
    ::close(pipeFds[1]);
    std::int64_t reward = -1;
    const bool told = ::read(pipeFds[0], &reward, sizeof reward) == sizeof reward;
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child did not reach the win screen (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
    ASSERT_TRUE(told);
    ASSERT_GT(reward, 0) << "a level that pays, so the coins show whether the reward came back";

    {
      KilledRun next(dir.path());
      DataManager& data = DataManager::Instance();
      EXPECT_EQ(data.LastLevel(), 2) << "the counter went with the stars";
      EXPECT_EQ(LevelProgress::BestStars(1), 3);
      EXPECT_EQ(data.Money(), 100 + reward) << "the reward owed is paid at the start";
    }
    {
      KilledRun again(dir.path());
      EXPECT_EQ(DataManager::Instance().Money(), 100 + reward) << "and only once";
      EXPECT_EQ(DataManager::Instance().LastLevel(), 2);
    }
  }
}

}  // namespace
