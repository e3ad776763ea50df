// The fail screen's skip: a watched rewarded video advances the level and
// leaves through the loading scene; a skipped one keeps the player on the level.
#include <gtest/gtest.h>

#include "ads/AdmobRewardedAds.h"
#include "game/ScreenFail.h"
#include "screens/ScreensTestSupport.h"

namespace ads_test {
namespace {

class FailScreenSkipTest : public screens_test::ScreensTest {
 protected:
  void SetUp() override {
    BuildScene();
    fakes_.Ads().SetLoadResult(engine::FakeLoadResult::Succeed);
    auto& rewarded = engine::GameObject::Create("AdmobRewardedAds").AddComponent<kelvano::AdmobRewardedAds>();
    rewarded._msgSkipped = "message_video_skipped";
    rewarded.Init("unit/reward", [] { return engine::AdRequest{}; });
    world().Step();
    kelvano::DataManager::Instance().SetIdLevel(2);
  }

  void TapSkip() {
    kelvano::ScreenFail& fail = ShowAndSettle<kelvano::ScreenFail>();
    world().StepSeconds(1);  // the buttons have faded in
    TapOn(*fail._skipButton);
  }
};

TEST_F(FailScreenSkipTest, AWatchedVideoAdvancesTheLevel) {
  TapSkip();
  auto ad = fakes_.Ads().LastRewarded();
  ASSERT_EQ(ad->ShowCalls(), 1);
  ad->Open();
  world().Step();
  ad->EarnReward();
  ad->Close();
  world().Step(3);
  EXPECT_EQ(kelvano::DataManager::Instance().LastLevel(), 3);
  EXPECT_EQ(SceneName(), "loading");
  EXPECT_TRUE(fakes_.Toast().Texts().empty());
}

TEST_F(FailScreenSkipTest, ASkippedVideoKeepsThePlayerOnTheLevel) {
  TapSkip();
  auto ad = fakes_.Ads().LastRewarded();
  ad->Open();
  world().Step();
  ad->Close();
  world().Step(3);
  EXPECT_EQ(kelvano::DataManager::Instance().LastLevel(), 2);
  EXPECT_EQ(SceneName(), "game");
  EXPECT_EQ(fakes_.Toast().Texts().size(), 1u);
  EXPECT_TRUE(kelvano::GUIController::Instance().FoundScreen<kelvano::ScreenFail>()->IsShowed());
}

}  // namespace
}  // namespace ads_test
