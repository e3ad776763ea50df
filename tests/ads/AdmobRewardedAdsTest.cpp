// Rewarded videos: every accepted call ends in exactly one of success, skip or
// failure; calls while one is pending are ignored; loads are retried on real
// time; a fresh ad follows every showing.
#include "ads/AdmobRewardedAds.h"

#include <gtest/gtest.h>

#include "ads/AdsTestSupport.h"
#include "localization/DLocalizationManager.h"

namespace ads_test {
namespace {

using engine::Time;
using kelvano::DLocalizationManager;

// Adds one word per callback to a single string in the order they run, so one comparison checks
// which ran, how often and in what order. The lambdas capture `this`, so a recorder has to outlive
// the reports that may still reach it.
struct Recorder {
  std::string calls;
  void Show(kelvano::AdmobRewardedAds& ads) {
    ads.ShowRewardedVideo([this] { calls += "any "; }, [this] { calls += "success "; },
                          [this] { calls += "failed "; }, [this] { calls += "skipped "; });
  }
};

enum class Script { WatchedThenClosed, ClosedThenRewardSameFrame, ClosedEarly, FailedToShow };

struct OutcomeCase {
  const char* name;
  Script script;
  std::string calls;
  const char* toastKey;  // null: no toast
  // Whether controller().LastShowingTime() must have changed by the end. Both rewarded rows expect
  // a new stamp; a skip or a failure has to leave the old one.
  bool pacingRestarted;
};

// RewardJustAfterClose expects the same calls as Watched although its reward comes a frame after
// the close. If the result were given as soon as the close is handled, that row would read "any
// skipped ".
const OutcomeCase kOutcomes[] = {
    {"Watched", Script::WatchedThenClosed, "any success ", nullptr, true},
    {"RewardJustAfterClose", Script::ClosedThenRewardSameFrame, "any success ", nullptr, true},
    {"Skipped", Script::ClosedEarly, "any skipped ", "message_video_skipped", false},
    {"FailedToShow", Script::FailedToShow, "any failed ", "message_video_failed", false},
};

TEST_F(AdsTest, EachShowingEndsInExactlyOneResultAndAFreshAd) {
  for (const OutcomeCase& c : kOutcomes) {
    SCOPED_TRACE(c.name);
    Launch();
    world().StepSeconds(5);
    // Holding the shared pointer keeps this ad alive after it is replaced, so the later comparison
    // with Rewarded() is between two distinct live objects.
    auto ad = Rewarded();
    ASSERT_TRUE(ad && ad->IsLoaded());
    const double stampBefore = controller().LastShowingTime();

    Recorder r;
    r.Show(rewarded());
    EXPECT_EQ(r.calls, "");
    // An ad that fails to show is never opened, so there is no pause or mute to look for. The
    // return to scale and volume 1 is still checked for that row below.
    if (c.script != Script::FailedToShow) {
      ad->Open();
      world().Step();
      EXPECT_EQ(Time::timeScale(), 0.0f);
      EXPECT_EQ(fakes_.Audio().MasterVolume(), 0.0f);
    }
    switch (c.script) {
      case Script::WatchedThenClosed:
        ad->EarnReward();
        ad->Close();
        break;
      case Script::ClosedThenRewardSameFrame:
        ad->Close();
        world().Step();  // the closed report is handled; the result waits a frame
        ad->EarnReward();
        break;
      case Script::ClosedEarly: ad->Close(); break;
      case Script::FailedToShow: ad->FailShow({1, "Internal error"}); break;
    }
    world().Step(3);
    EXPECT_EQ(r.calls, c.calls);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(fakes_.Audio().MasterVolume(), 1.0f);
    if (c.toastKey)
      EXPECT_EQ(fakes_.Toast().Texts(), std::vector<std::string>{DLocalizationManager::Instance().GetLocalText(c.toastKey)});
    else
      EXPECT_TRUE(fakes_.Toast().Texts().empty());
    EXPECT_EQ(controller().LastShowingTime() != stampBefore, c.pacingRestarted);
    // The replacement must be a different object with one load request of its own; a second Load
    // on the shown ad would not pass.
    EXPECT_NE(Rewarded(), ad);
    EXPECT_EQ(Rewarded()->LoadRequests(), 1);
    EXPECT_FALSE(rewarded().VideoIsRequested());

    // Later reports of the old ad change nothing.
    world().Step(5);
    EXPECT_EQ(r.calls, c.calls);
    // The fakes belong to the fixture and outlive the world that Launch replaces, so a toast left
    // here would be counted in the next row.
    fakes_.Toast().ClearRecords();
  }
}

TEST_F(AdsTest, ACallBeforeAnyAdLoadedFailsBeforeItReturns) {
  AdsOptions options;
  // Manual leaves the load unanswered until CompleteLoad, so the first call finds no ad ready. No
  // frame is stepped before its result is checked.
  options.loads = engine::FakeLoadResult::Manual;
  Launch(options);
  Recorder r;
  r.Show(rewarded());
  EXPECT_EQ(r.calls, "any failed ");
  EXPECT_EQ(fakes_.Toast().Texts(),
            std::vector<std::string>{DLocalizationManager::Instance().GetLocalText("message_video_failed")});
  // Loading goes on: once an ad is there, the next call is accepted.
  Rewarded()->CompleteLoad();
  world().Step();
  Recorder next;
  next.Show(rewarded());
  EXPECT_EQ(next.calls, "");
  EXPECT_EQ(Rewarded()->ShowCalls(), 1);
}

TEST_F(AdsTest, ACallWhileAVideoIsOpenIsIgnored) {
  Launch();
  auto ad = Rewarded();
  Recorder first, second;
  first.Show(rewarded());
  ad->Open();
  world().Step();
  second.Show(rewarded());
  EXPECT_EQ(ad->ShowCalls(), 1);
  ad->EarnReward();
  ad->Close();
  world().Step(3);
  EXPECT_EQ(first.calls, "any success ");
  // An ignored call runs none of its own callbacks, not even the failed one, and the show count of
  // 1 above proves it did not reach the ad.
  EXPECT_EQ(second.calls, "");
}

// The fail screen's call: only a success action. A skip runs nothing of it.
TEST_F(AdsTest, OnlyASuccessActionRunsOnlyWhenWatched) {
  Launch();
  int successes = 0;
  rewarded().ShowRewardedVideo(nullptr, [&] { ++successes; }, nullptr, nullptr);
  Rewarded()->Close();
  world().Step(3);
  EXPECT_EQ(successes, 0);
  rewarded().ShowRewardedVideo(nullptr, [&] { ++successes; }, nullptr, nullptr);
  // Rewarded() is read again because the skipped showing was followed by a new ad; the reward and
  // the close must reach that one.
  Rewarded()->EarnReward();
  Rewarded()->Close();
  world().Step(3);
  EXPECT_EQ(successes, 1);
}

TEST_F(AdsTest, AFailingLoadIsRetriedEveryTwoRealSecondsAlsoWhilePaused) {
  AdsOptions options;
  options.step = 0.1f;
  options.loads = engine::FakeLoadResult::Fail;
  Launch(options);
  ASSERT_EQ(sdk().Rewardeds().size(), 1u);
  controller().IsShowing(true);  // the game is paused: game time stands still
  world().Step(1);
  EXPECT_TRUE(rewarded().RetryPending());

  const double start = Time::unscaledTime();
  // Each attempt creates a new ad object, so the size of the list counts attempts: one from
  // launch, the second after about 2 seconds, the third after about 4.
  ASSERT_TRUE(world().StepUntil([&] { return sdk().Rewardeds().size() == 2u; }, 100));
  EXPECT_NEAR(Time::unscaledTime() - start, 2.0, 0.25);
  ASSERT_TRUE(world().StepUntil([&] { return sdk().Rewardeds().size() == 3u; }, 100));
  // Measured from the same start, so the frame rounding of both waits adds up; at 0.1 seconds a
  // frame the tolerance grows from 0.25 to 0.35.
  EXPECT_NEAR(Time::unscaledTime() - start, 4.0, 0.35);
  controller().IsShowing(false);
}

TEST_F(AdsTest, AFailureWhileARetryIsPendingStartsNoSecondOne) {
  AdsOptions options;
  options.loads = engine::FakeLoadResult::Manual;
  Launch(options);
  auto ad = Rewarded();
  ad->FailLoad();
  ad->FailLoad();
  world().Step();
  // Long enough for one 2-second retry and too short for another in a row. The launch ad and one
  // retry make 2; a second timer started by the repeated failure would make 3.
  world().StepSeconds(2.5f);
  EXPECT_EQ(sdk().Rewardeds().size(), 2u);
}

TEST_F(AdsTest, WithoutAControllerInPlaceNothingIsLoaded) {
  AdsOptions options;
  // The component is not added, so the fixture's pointer stays null and rewarded() must not be
  // called in this test.
  options.rewarded = false;
  Launch(options);
  EXPECT_TRUE(sdk().Rewardeds().empty());
}

}  // namespace
}  // namespace ads_test
