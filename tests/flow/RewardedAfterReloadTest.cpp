// The rewarded video across scene reloads, on the desktop ad SDK with every ad
// filled, driven only by the bot's finger: level 1 won, level 2 failed on
// purpose, Skip pressed on the fail screen of that second game scene. The
// video plays, the bot watches it to the end and the level advances; then the
// development panel's rewarded button still gets a video in a third game scene.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads/TestAdmobController.h"
#include "app/PlayerBot.h"
#include "app/scenes/Scenes.h"
#include "game/KelvanoGame.h"
#include "game/ScreenFail.h"
#include "game/ScreenMenu.h"
#include "game/ScreenWin.h"
#include "localization/DLocalizationManager.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/services/DesktopAdsSdk.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/DataManager.h"
#include "support/TestWorld.h"
#include "ui/CustomToast.h"
#include "ui/GUIController.h"

using namespace kelvano;

namespace {

engine::DesktopAdsConfig EveryAdFilled() {
  engine::DesktopAdsConfig config;
  config.loadDelaySeconds = 0;
  config.fillRate = 1;
  config.failureRate = 0;
  config.rewardedSeconds = 1;
  return config;
}

class RewardedAfterReloadTest : public ::testing::Test {
 protected:
  RewardedAfterReloadTest() : ads(EveryAdFilled()), bot(world.input()) {
    engine::Application::SetPersistentDataPath(dir.path());
    engine::Application::SetDevelopmentBuild(true);
    engine::InstallUi();
    RegisterScenes();
  }
  ~RewardedAfterReloadTest() override { engine::Application::SetDevelopmentBuild(wasDevelopment); }

  // Frames with the bot's finger on the screen until `done`, leaving the SDK's
  // thread room to report; counts game scenes and notes any failure toast.
  // With `onlyAds` the bot only deals with full-screen ads.
  bool Until(const std::function<bool()>& done, bool onlyAds = false, int maxFrames = 60 * 120) {
    for (int i = 0; i < maxFrames; ++i) {
      if (!onlyAds || engine::GameObject::Find(PlayerBot::kAdViewName)) bot.Tick();
      world.Step();
      const std::string scene = engine::SceneManager::GetActiveScene()->name();
      if (scene != lastScene && scene == kGameScene) ++gameScenes;
      lastScene = scene;
      if (engine::GameObject::Find(PlayerBot::kAdViewName)) adViewFrames++;
      if (auto* toast = world.engine().FindObjectOfType<CustomToast>())
        if (toast->text && toast->text->text() == failedText()) sawFailedToast = true;
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return false;
  }
  static std::string failedText() { return DLocalizationManager::Instance().GetLocalText("message_video_failed"); }

  const bool wasDevelopment = engine::Application::IsDevelopmentBuild();
  testing_support::TempDir dir;
  engine::InstalledDesktopAds ads;  // made before the engine, gone after it
  testing_support::TestWorld world;
  PlayerBot bot;
  std::string lastScene;
  int gameScenes = 0;
  int adViewFrames = 0;
  bool sawFailedToast = false;
};

TEST_F(RewardedAfterReloadTest, SkipOnTheSecondLevelPlaysTheVideoAndTheDevelopmentPanelStillGetsOne) {
  engine::SceneManager::LoadScene(kGameScene);
  DataManager& profile = DataManager::Instance();

  ASSERT_TRUE(Until([] { return ShownScreen<ScreenWin>(); }));
  ASSERT_TRUE(Until([] { return ShownScreen<ScreenMenu>(); }));
  EXPECT_EQ(profile.LastLevel(), 1);
  EXPECT_GE(gameScenes, 2) << "the second level is played in a reloaded game scene";

  bot.SetPlan(PlayerBot::Plan::MissFirstCopy);
  bot.SetAfterFail(PlayerBot::AfterFail::Skip);
  ASSERT_TRUE(Until([] { return ShownScreen<ScreenFail>(); }));
  adViewFrames = 0;
  const int scenesBefore = gameScenes;
  ASSERT_TRUE(Until([&] { return profile.LastLevel() == 2; }));
  EXPECT_GT(adViewFrames, 60) << "the video was on screen for its second";
  EXPECT_GT(bot.AdsClosed(), 0);
  EXPECT_FALSE(sawFailedToast);
  ASSERT_TRUE(Until([&] { return gameScenes > scenesBefore && ShownScreen<ScreenMenu>(); }));

  // A third game scene: the panel rides on the ad controller's object.
  bot.SetPlan(PlayerBot::Plan::Win);
  auto* panel = world.engine().FindObjectOfType<TestAdmobController>();
  ASSERT_NE(panel, nullptr);
  world.PressKey(TestAdmobController::kToggleKey);
  world.Step();
  ASSERT_TRUE(panel->PanelVisible());
  engine::GameObject* button = engine::GameObject::Find("ShowReward");
  ASSERT_NE(button, nullptr);
  world.Tap(engine::RectTransform::Of(*button).GetScreenRect().center());
  ASSERT_TRUE(Until([&] { return world.log().Contains("RESULT: ANY"); }, true));
  EXPECT_TRUE(world.log().Contains("RESULT: SUCCESS"));
  EXPECT_FALSE(world.log().Contains("RESULT: FAILED"));
  EXPECT_FALSE(sawFailedToast);
}

}  // namespace
