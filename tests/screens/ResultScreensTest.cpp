// The menu panel and the two result screens, driven as the player drives them.
#include <string>

#include "ScreensTestSupport.h"
#include "ads/AdmobRewardedAds.h"
#include "core/StateGameEnum.h"
#include "game/ScreenFail.h"
#include "game/ScreenMenu.h"
#include "game/ScreenWin.h"

namespace screens_test {
namespace {

using kelvano::GameManager;
using kelvano::ScreenFail;
using kelvano::ScreenMenu;
using kelvano::ScreenWin;

class ResultScreensTest : public ScreensTest {
 protected:
  void SetUp() override {
    BuildScene();
    // A zero balance lets the payments below be checked as plain totals.
    DataManager::Instance().SetMoney(0);
  }
  DataManager& Data() { return DataManager::Instance(); }
};

// The one tap has to do two things, change the game state and close the menu; the click count
// shows that it was handled once.
TEST_F(ResultScreensTest, MenuPlayStartsTheGameAndHidesTheMenu) {
  ScreenMenu& menu = ShowAndSettle<ScreenMenu>();
  ASSERT_TRUE(menu.IsShowed());
  TapOn(*menu._playButton);
  EXPECT_EQ(GameManager::Instance().CurrentStateGame(), kelvano::StateGameEnum::Game);
  EXPECT_FALSE(menu.IsShowed());
  EXPECT_EQ(fakes_.Audio().CountStarted("button_click"), 1);
}

// Level ids count from 0 while titles count from 1, so id 4 reads as level 5. Init fills in the
// texts and changes nothing in the profile; the level moves on in OnShow, and the money waits for
// the next button.
TEST_F(ResultScreensTest, WinAdvancesTheLevelWhenShownAndPaysOnNext) {
  Data().SetIdLevel(4);  // the fifth level was played
  ScreenWin& win = Screen<ScreenWin>();
  win.Init(25);
  EXPECT_EQ(win._titleText->text(), Localised("title_win", {"5"}));
  EXPECT_EQ(win._addMoneyText->text(), "25");
  EXPECT_EQ(Data().LastLevel(), 4);

  GUIController::Instance().ShowScreen(&win, false);
  EXPECT_EQ(Data().LastLevel(), 4);  // OnShow comes one frame later
  world().Step();
  EXPECT_EQ(Data().LastLevel(), 5);
  EXPECT_EQ(fakes_.Audio().CountStarted("screen_win"), 1);
  // A further second checks that the advance happens once per showing and not on every frame.
  world().StepSeconds(1);
  EXPECT_EQ(Data().LastLevel(), 5);
  EXPECT_EQ(Data().Money(), 0);  // nothing paid for being shown

  // Set to true beforehand so that the reset done by the next button can be seen.
  GameManager::Instance().NeedSkipMenu = true;
  TapOn(*win._nextLevelButton);
  EXPECT_EQ(Data().Money(), 25);
  EXPECT_FALSE(GameManager::Instance().NeedSkipMenu);
  EXPECT_EQ(SceneName(), "loading");
  // The loading scene is active now; running on shows that neither the payment nor the advance is
  // repeated.
  world().StepSeconds(1);
  EXPECT_EQ(Data().Money(), 25);
  EXPECT_EQ(Data().LastLevel(), 5);
}

// The lowest id, 0, must read as level 1.
TEST_F(ResultScreensTest, FailTitleNamesTheLevelJustPlayed) {
  Data().SetIdLevel(0);
  ScreenFail& fail = Screen<ScreenFail>();
  fail.Init();
  EXPECT_EQ(fail._titleText->text(), Localised("title_lose", {"1"}));
}

// The buttons wait a little before they fade: still at 0 after 0.08 s, partly visible 0.3 s later,
// full after another 0.4 s. The ranges are loose on purpose and do not pin the exact length of the
// fade.
TEST_F(ResultScreensTest, FailButtonsFadeInAfterTheFirstShowing) {
  ScreenFail& fail = Screen<ScreenFail>();
  EXPECT_EQ(fail._buttonCanvasGroup->alpha, 0);
  fail.Init();
  GUIController::Instance().ShowScreen(&fail, false);
  world().Step(2);  // OnShow, then the reveal's own frame
  world().StepSeconds(0.08f);
  EXPECT_EQ(fail._buttonCanvasGroup->alpha, 0);
  world().StepSeconds(0.3f);
  EXPECT_GT(fail._buttonCanvasGroup->alpha, 0);
  EXPECT_LT(fail._buttonCanvasGroup->alpha, 1);
  world().StepSeconds(0.4f);
  EXPECT_FLOAT_EQ(fail._buttonCanvasGroup->alpha, 1);

  // Shown again: the buttons are already there.
  GUIController::Instance().HideScreen(&fail);
  // The effect belongs to the first showing: right after the second OnShow the alpha is already 1,
  // so the buttons can be used without another wait.
  world().StepSeconds(0.5f);
  GUIController::Instance().ShowScreen(&fail, false);
  world().Step();
  EXPECT_FLOAT_EQ(fail._buttonCanvasGroup->alpha, 1);
}

TEST_F(ResultScreensTest, FailRestartPlaysAgainAtOnceThroughLoading) {
  Data().SetIdLevel(3);
  ScreenFail& fail = ShowAndSettle<ScreenFail>();
  // Without this wait the group would still be fading when the tap comes.
  world().StepSeconds(1);  // the buttons have faded in
  // Starts at false so that the change made by the restart button is visible. Restart keeps level
  // 3, whereas the win screen moves on.
  GameManager::Instance().NeedSkipMenu = false;
  TapOn(*fail._restartButton);
  EXPECT_TRUE(GameManager::Instance().NeedSkipMenu);
  EXPECT_EQ(SceneName(), "loading");
  EXPECT_EQ(Data().LastLevel(), 3);
  EXPECT_EQ(fakes_.Audio().CountStarted("button_click"), 1);
}

// The component has no ad loaded, so the request fails. The player then sees the localised text of
// the failed key, not the skipped one, and stays on level 2 with the fail screen open.
TEST_F(ResultScreensTest, SkipAfterAFailedVideoStaysOnTheLevel) {
  GameObject& ads = GameObject::Create("Ads");
  auto& rewarded = ads.AddComponent<kelvano::AdmobRewardedAds>();
  rewarded._msgError = "message_video_failed";
  rewarded._msgSkipped = "message_video_skipped";
  Data().SetIdLevel(2);
  ScreenFail& fail = ShowAndSettle<ScreenFail>();
  world().StepSeconds(1);

  TapOn(*fail._skipButton);
  world().StepSeconds(0.5f);
  // Comparing the whole list also proves that the message was shown exactly once.
  EXPECT_EQ(fakes_.Toast().Texts(),
            (std::vector<std::string>{kelvano::DLocalizationManager::Instance().GetLocalText("message_video_failed")}));
  EXPECT_EQ(Data().LastLevel(), 2);
  EXPECT_EQ(SceneName(), "game");
  EXPECT_TRUE(fail.IsShowed());
}

// No rewarded component exists in this test. The button still clicks, but there is no toast, no
// level change and no reload, so the screen has to cope with a missing instance.
TEST_F(ResultScreensTest, SkipWithoutRewardedControllerDoesNothing) {
  Data().SetIdLevel(2);
  ScreenFail& fail = ShowAndSettle<ScreenFail>();
  world().StepSeconds(1);
  TapOn(*fail._skipButton);
  world().StepSeconds(0.5f);
  EXPECT_TRUE(fakes_.Toast().Texts().empty());
  EXPECT_EQ(Data().LastLevel(), 2);
  EXPECT_EQ(SceneName(), "game");
  EXPECT_EQ(fakes_.Audio().CountStarted("button_click"), 1);
}

// No frame runs between the request and the check, so the callbacks fire inside the call. The
// first one comes ahead of the outcome, then failed follows; success and skipped stay silent.
TEST(AdmobRewardedAds, NoAdLoadedFailsBeforeReturning) {
  testing_support::TestWorld world;
  engine::ScopedFakeServices fakes;
  world.Step();
  auto& ads = GameObject::Create("Ads").AddComponent<kelvano::AdmobRewardedAds>();
  // The component is reachable through Instance as soon as it has been added.
  ASSERT_EQ(kelvano::AdmobRewardedAds::Instance(), &ads);
  std::string calls;
  ads.ShowRewardedVideo([&] { calls += "any "; }, [&] { calls += "success "; }, [&] { calls += "failed "; },
                        [&] { calls += "skipped "; });
  EXPECT_EQ(calls, "any failed ");
  EXPECT_TRUE(fakes.Toast().Texts().empty());  // no key, no toast
  // Any call may leave out any callback.
  ads.ShowRewardedVideo(nullptr, nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace screens_test
