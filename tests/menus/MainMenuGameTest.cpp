// The menu's start: how long the loading bar runs, whether play starts at once,
// and which interstitial is asked for, over the launches of a device's life.
#include "app/MainMenuGame.h"

#include <gtest/gtest.h>

#include "game/ScreenMenu.h"
#include "menus/MenuTestSupport.h"
#include "ui/ScreenFakeLoading.h"
#include "ui/ScreenTop.h"

namespace menus_test {
namespace {

using kelvano::AdmobController;
using kelvano::GameManager;
using kelvano::ScreenFakeLoading;
using kelvano::ScreenMenu;
using kelvano::ScreenTop;
using kelvano::StateGameEnum;

constexpr float kStep = 0.05f;
constexpr float kFakeTime = 0.5f;
// Every interstitial loads at once here, so an ask that pacing lets through shows one.
constexpr const char* kStartAd = "ADS: Start Interstitial Start";
constexpr const char* kRegularAd = "ADS: Start Interstitial ";

class MainMenuGameTest : public MenuTest {
 protected:
  MainMenuGameTest() { fakes_.Ads().SetLoadResult(engine::FakeLoadResult::Succeed); }

  // Regular asks turned away by the pacing since the last interstitial.
  int PacedAsks() {
    int n = 0;
    for (const auto& line : world().log().Lines())
      if (line.text.starts_with("WAITING FOR: ")) ++n;
    return n;
  }

  // Game seconds from the bar showing up to the end of the menu's start (the
  // menu panel shown or play begun); negative when either never happened.
  float MeasureMenuStart() {
    if (!world().StepUntil([&] { return Screen<ScreenFakeLoading>() && Screen<ScreenFakeLoading>()->IsShowed(); },
                           600))
      return -1;
    const double shownAt = engine::Time::time();
    if (!world().StepUntil([&] { return MenuStarted(); }, 600)) return -1;
    return static_cast<float>(engine::Time::time() - shownAt);
  }

  bool MenuStarted() {
    ScreenMenu* menu = Screen<ScreenMenu>();
    return GameManager::Instance().CurrentStateGame() == StateGameEnum::Game || (menu && menu->IsShowed());
  }
};

struct GameRecorder : engine::Component, kelvano::IGame {
  int starts = 0;
  void StartGame() override { ++starts; }
};

struct LaunchCase {
  const char* name;
  bool firstMenuStored;  // "IS_FIRST_MENU" left by an earlier run
  bool adController;
  int lastLevel;
  // Expected:
  float barTimes;  // the bar's length in _fakeTimeValue
  bool playsAtOnce;
  int startAds;
  int regularAds;
  bool firstMenuStoredAfter;
  bool isStartShowAfter;
};

const LaunchCase kLaunches[] = {
    {"FirstLaunchOnDevice", false, true, 0, 1, true, 0, 0, true, true},
    {"LaterRunAfterFirstLevel", true, true, 2, 2, false, 1, 0, true, true},
    {"LaterRunFirstLevelNotPassed", true, true, 0, 2, true, 0, 0, true, false},
    {"LaterRunWithoutAdController", true, false, 1, 1, false, 0, 0, true, false},
    {"FirstLaunchWithoutAdController", false, false, 0, 1, true, 0, 0, false, false},
};

TEST_F(MainMenuGameTest, EachLaunchRunsTheBarAndAsksForTheRightInterstitial) {
  for (const LaunchCase& c : kLaunches) {
    SCOPED_TRACE(c.name);
    NewRun(kStep);
    engine::PlayerPrefs::DeleteAll();
    if (c.firstMenuStored) engine::PlayerPrefs::SetInt("IS_FIRST_MENU", 1);
    SceneOptions options;
    options.adController = c.adController;
    options.lastLevel = c.lastLevel;
    options.fakeTimeValue = kFakeTime;
    LoadGameScene(options);

    const float measured = MeasureMenuStart();
    ASSERT_GE(measured, 0) << "the menu never started";
    EXPECT_NEAR(measured, c.barTimes * kFakeTime, kStep * 1.01f);

    EXPECT_EQ(GameManager::Instance().CurrentStateGame() == StateGameEnum::Game, c.playsAtOnce);
    EXPECT_EQ(Screen<ScreenMenu>()->IsShowed(), !c.playsAtOnce);
    EXPECT_EQ(GameManager::Instance().NeedSkipMenu, c.lastLevel == 0);
    EXPECT_TRUE(Screen<ScreenTop>()->IsShowed());
    EXPECT_EQ(Lines(kStartAd), c.startAds);
    EXPECT_EQ(Lines(kRegularAd), c.regularAds);
    EXPECT_EQ(engine::PlayerPrefs::HasKey("IS_FIRST_MENU"), c.firstMenuStoredAfter);
    if (c.adController) {
      EXPECT_EQ(AdmobController::Instance()->IsStartShow, c.isStartShowAfter);
    }

    // The bar leaves a moment after the menu's start.
    world().StepSeconds(0.5f);
    EXPECT_FALSE(Screen<ScreenFakeLoading>()->IsShowed());
    EXPECT_FALSE(Screen<ScreenFakeLoading>()->gameObject().activeSelf());
  }
}

// The bar builds the level while it runs: its start action starts the game in
// the menu state before the bar has finished, and only once.
TEST_F(MainMenuGameTest, TheLevelIsBuiltWhileTheBarRuns) {
  NewRun(kStep);
  SceneOptions options;
  options.lastLevel = 1;
  options.playDriver = false;
  GameRecorder* game = nullptr;
  options.extraObjects = [&] { game = &engine::GameObject::Create("Game").AddComponent<GameRecorder>(); };
  LoadGameScene(options);
  ASSERT_TRUE(world().StepUntil([&] { return Screen<ScreenFakeLoading>()->IsShowed(); }, 60));
  EXPECT_EQ(game->starts, 1);
  EXPECT_EQ(GameManager::Instance().CurrentStateGame(), StateGameEnum::Menu);
  EXPECT_FALSE(Screen<ScreenMenu>()->IsShowed());
  ASSERT_TRUE(world().StepUntil([&] { return MenuStarted(); }, 60));
  EXPECT_EQ(game->starts, 1);
}

// Within one run the start interstitial is asked for once: the next menu, after
// a level and the loading scene, asks for the regular one with a normal bar.
TEST_F(MainMenuGameTest, TheNextMenuOfTheRunAsksForTheRegularInterstitial) {
  NewRun(kStep);
  engine::PlayerPrefs::SetInt("IS_FIRST_MENU", 1);
  SceneOptions options;
  options.lastLevel = 3;
  options.fakeTimeValue = kFakeTime;
  LoadGameScene(options);
  EXPECT_NEAR(MeasureMenuStart(), 2 * kFakeTime, kStep * 1.01f);
  EXPECT_EQ(Lines(kStartAd), 1);
  AdmobController* controller = AdmobController::Instance();
  ASSERT_NE(controller, nullptr);

  for (int menu = 2; menu <= 3; ++menu) {
    SCOPED_TRACE(menu);
    world().StepSeconds(0.5f);
    GameManager::Instance().LoadSimpleGame();
    ASSERT_TRUE(world().StepUntil([&] { return engine::SceneManager::GetActiveScene()->name() == "loading"; }, 10));
    ASSERT_TRUE(world().StepUntil([&] { return engine::SceneManager::GetActiveScene()->name() == "game_universal"; },
                                  120));
    EXPECT_NEAR(MeasureMenuStart(), kFakeTime, kStep * 1.01f);
    EXPECT_TRUE(Screen<ScreenMenu>()->IsShowed());
    EXPECT_EQ(Lines(kStartAd), 1);
    // The start interstitial was shown moments ago, so each regular ask waits its turn.
    EXPECT_EQ(Lines(kRegularAd), 0);
    EXPECT_EQ(PacedAsks(), menu - 1);
    // The controller of the reloaded scene gave way to the first one.
    EXPECT_EQ(AdmobController::Instance(), controller);
    EXPECT_EQ(world().engine().FindObjectsOfType<AdmobController>().size(), 1u);
  }
}

// A later run finds the mark of the first menu on disk.
TEST_F(MainMenuGameTest, TheFirstMenuMarkOutlivesTheRun) {
  NewRun(kStep);
  LoadGameScene({});
  ASSERT_GE(MeasureMenuStart(), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("IS_FIRST_MENU"), 1);

  NewRun(kStep);
  SceneOptions options;
  options.lastLevel = 1;
  LoadGameScene(options);
  EXPECT_NEAR(MeasureMenuStart(), 2 * 0.5f, kStep * 1.01f);
  EXPECT_EQ(Lines(kStartAd), 1);
}

// Without the bar the level is still built and the menu still opens.
TEST_F(MainMenuGameTest, AMissingLoadingScreenStillOpensTheMenu) {
  NewRun(kStep);
  engine::PlayerPrefs::SetInt("IS_FIRST_MENU", 1);
  SceneOptions options;
  options.lastLevel = 1;
  options.screens = {"ScreenMenu", "ScreenTop"};
  LoadGameScene(options);
  ASSERT_TRUE(world().StepUntil([&] { return MenuStarted(); }, 10));
  EXPECT_TRUE(Screen<ScreenMenu>()->IsShowed());
  // The start interstitial is asked for so early that it has not loaded yet.
  EXPECT_TRUE(AdmobController::Instance()->IsStartShow);
  EXPECT_EQ(Lines(kStartAd), 0);
  EXPECT_EQ(Lines("ADS: Start Interstitial is null or not yet loaded."), 1);
}

}  // namespace
}  // namespace menus_test
