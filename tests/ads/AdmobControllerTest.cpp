// The ad controller: start-up, interstitial pacing by game time, the pause and
// silence while an interstitial is open, the one start interstitial per run,
// the banner and its height, and removal.
#include "ads/AdmobController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdsTestSupport.h"
#include "profile/AdmobStaticData.h"

namespace ads_test {
namespace {

using engine::FakeAdState;
using engine::Time;
using kelvano::AdmobController;
using kelvano::AdmobStaticData;
using kelvano::InterstitialType;

// The trailing space belongs to the line. kStartShown begins with this same text, so the two can
// be told apart only by comparing whole lines.
constexpr const char* kRegularShown = "ADS: Start Interstitial ";
constexpr const char* kStartShown = "ADS: Start Interstitial Start";
constexpr const char* kNotLoaded = "ADS: Start Interstitial is null or not yet loaded.";

// With the default options the fake's loads succeed during launch, so this one launch covers the
// requests, the first fill and the banner's height.
TEST_F(AdsTest, StartUpBringsTheSdkUpAndRequestsEveryAd) {
  Launch();
  EXPECT_EQ(sdk().InitializeCalls(), 1);
  const auto mediation = sdk().MediationInits();
  ASSERT_EQ(mediation.size(), 2u);
  EXPECT_EQ(mediation[0].adapter, engine::MediationAdapter::First);
  EXPECT_EQ(mediation[0].appKey, "");
  EXPECT_EQ(mediation[1].adapter, engine::MediationAdapter::Second);
  EXPECT_EQ(mediation[1].appKey, kAppKey);
  EXPECT_EQ(sdk().TestDeviceIds().size(), 2u);

  ASSERT_TRUE(Inter());
  ASSERT_TRUE(StartAd());
  EXPECT_EQ(Inter()->LoadRequests(), 1);
  EXPECT_EQ(StartAd()->LoadRequests(), 1);
  ASSERT_TRUE(sdk().LastBanner());
  EXPECT_EQ(sdk().LastBanner()->UnitId(), kBannerUnit);
  EXPECT_EQ(sdk().LastBanner()->Position(), engine::AdPosition::Bottom);
  EXPECT_EQ(sdk().LastBanner()->Size().width, engine::AdSize::kFullWidth);
  ASSERT_TRUE(Rewarded());
  EXPECT_EQ(Rewarded()->UnitId(), kRewardUnit);

  // The room is reserved at once, then the banner's own height takes over.
  ASSERT_GE(heights_.size(), 2u);
  // 50 is the room held before the banner has loaded; 150 is the height the loaded banner reports.
  // Both writes are announced, so heights_ holds at least two entries.
  EXPECT_EQ(heights_.front(), 50.0f);
  EXPECT_EQ(controller().AdBannerHeight(), 150.0f);
  EXPECT_EQ(Lines("ADS: Banner LoadAd SUCCESS."), 1);
}

TEST_F(AdsTest, TheFirstInterstitialAlwaysPassesAndTheNextWaitsItsTurn) {
  Launch();
  world().StepSeconds(2);
  // Two seconds into the run is far less than the 30 s interval, so this passes only because no
  // interstitial has come before it.
  controller().Show(InterstitialType::Interstitial);
  EXPECT_EQ(Lines(kRegularShown), 1);
  EXPECT_EQ(Inter()->ShowCalls(), 1);
  const double shownAt = Time::time();
  // The time is stamped by the ask itself: the fake ad has not been opened or closed here. Ten
  // seconds later 30 - 10 = 20 seconds are left, the number in the log line below.
  EXPECT_EQ(controller().LastShowingTime(), shownAt);

  world().StepSeconds(10);
  controller().Show(InterstitialType::Interstitial);
  EXPECT_EQ(Lines("WAITING FOR: 20 seconds"), 1);
  EXPECT_EQ(Lines(kRegularShown), 1);
}

// The interval is measured from the close, strictly: exactly 30 s later the
// ask still waits, a moment later it passes.
TEST_F(AdsTest, PacingComparesStrictlyFromTheClose) {
  Launch();
  controller().Show(InterstitialType::Interstitial);
  Inter()->Open();
  Inter()->Close();
  world().Step();
  const double closedAt = controller().LastShowingTime();
  ASSERT_TRUE(Inter()->IsLoaded() || Inter()->State() == FakeAdState::Loaded);  // the replacement

  world().StepSeconds(30);
  // Guards the premise: if the frame times did not add up to exactly 30, the next ask would not
  // test the boundary. The wait then reads 0 seconds and is still a refusal, until one more frame
  // passes.
  ASSERT_EQ(Time::time() - closedAt, 30.0);
  controller().Show(InterstitialType::Interstitial);
  EXPECT_EQ(Lines("WAITING FOR: 0 seconds"), 1);
  world().Step();
  controller().Show(InterstitialType::Interstitial);
  EXPECT_EQ(Lines(kRegularShown), 2);
}

TEST_F(AdsTest, AnOpenInterstitialPausesAndSilencesTheGameAndTheClosedOneIsReplaced) {
  Launch();
  // Kept in a variable because Inter() gives the replacement once this ad has closed, and the test
  // still has to close this one and compare the two.
  auto first = Inter();
  controller().Show(InterstitialType::Interstitial);
  first->Open();
  world().Step();
  EXPECT_TRUE(controller().IsShowing());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(fakes_.Audio().MasterVolume(), 0.0f);

  // Game time stands still however long the ad stays open.
  const double openedAt = Time::time();
  // More than three intervals of real time, so if pacing ran on real time from the opening, the
  // last ask of this test would pass instead of waiting.
  world().StepSeconds(100);
  EXPECT_EQ(Time::time(), openedAt);

  first->Close();
  world().Step();
  EXPECT_FALSE(controller().IsShowing());
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(fakes_.Audio().MasterVolume(), 1.0f);
  ASSERT_NE(Inter(), first);
  EXPECT_EQ(Inter()->LoadRequests(), 1);

  // The open time did not count toward the interval.
  controller().Show(InterstitialType::Interstitial);
  EXPECT_EQ(LinesStartingWith("WAITING FOR: "), 1);
}

TEST_F(AdsTest, ReportsFromTheSdksOwnThreadReachTheMainThread) {
  Launch();
  sdk().SetReportThread(engine::FakeReportThread::Worker);
  controller().Show(InterstitialType::Interstitial);
  // Opened from the worker, the ad reports there, and the controller's state must stay untouched
  // until the main thread's Step. Closing takes the same path, so it needs its own Step before the
  // game is given back.
  Inter()->Open();
  EXPECT_FALSE(controller().IsShowing());  // not before the main thread's next frame
  world().Step();
  EXPECT_TRUE(controller().IsShowing());
  Inter()->Close();
  world().Step();
  EXPECT_FALSE(controller().IsShowing());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AdsTest, TheStartInterstitialIsShownOncePerRunAndNeverReloaded) {
  Launch();
  auto start = StartAd();
  controller().Show(InterstitialType::InterstitialStart);
  EXPECT_EQ(Lines(kStartShown), 1);
  start->Open();
  start->Close();
  world().Step();
  // The same ad object with its single load request shows that no replacement was made, unlike the
  // regular interstitial, which is replaced after it closes.
  EXPECT_EQ(StartAd(), start);
  EXPECT_EQ(start->LoadRequests(), 1);
  EXPECT_EQ(Time::timeScale(), 1.0f);

  // 31 s is past the 30 s interval, so pacing cannot be what turns the second ask away; the log
  // must name the missing ad instead.
  world().StepSeconds(31);
  controller().Show(InterstitialType::InterstitialStart);
  EXPECT_TRUE(world().log().Contains(kNotLoaded, engine::LogLevel::Error));
  EXPECT_EQ(Lines(kStartShown), 1);
}

TEST_F(AdsTest, AnInterstitialNotYetLoadedShowsNothing) {
  AdsOptions options;
  // Manual leaves a load pending until the test completes or fails it, so the ask below finds an
  // ad that was requested but has not arrived.
  options.loads = engine::FakeLoadResult::Manual;
  Launch(options);
  controller().Show(InterstitialType::Interstitial);
  EXPECT_TRUE(world().log().Contains(kNotLoaded, engine::LogLevel::Error));
  EXPECT_EQ(Inter()->ShowCalls(), 0);
  // A turned-away ask does not stamp the pacing: the next one passes at once.
  Inter()->CompleteLoad();
  world().Step();
  controller().Show(InterstitialType::Interstitial);
  EXPECT_EQ(Lines(kRegularShown), 1);
}

// An ad that was accepted but could not open gives the game back and is replaced.
TEST_F(AdsTest, AnInterstitialThatFailsToShowIsReplaced) {
  Launch();
  auto first = Inter();
  controller().Show(InterstitialType::Interstitial);
  first->FailShow({1, "Internal error"});
  world().Step();
  EXPECT_NE(Inter(), first);
  EXPECT_FALSE(controller().IsShowing());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The profile's switch is read into the controller's own state: an ask is dropped without a log
// line, and setting the profile back later does not bring the ads back.
TEST_F(AdsTest, WithTheProfilesAdsOffAskShowsNothingForTheRestOfTheRun) {
  AdsOptions options;
  options.profileAdsOff = true;
  Launch(options);
  // Launch writes lines of its own; clearing them lets the check below prove that the ask itself
  // logs nothing.
  world().log().Clear();
  controller().Show(InterstitialType::Interstitial);
  EXPECT_EQ(Inter()->ShowCalls(), 0);
  EXPECT_TRUE(world().log().Lines().empty());
  EXPECT_FALSE(controller().IsEnabled());
  // The last showing time reads as now although no ad was shown, so the 31 s step further down is
  // needed to rule out pacing as the reason for the second refusal.
  EXPECT_EQ(controller().LastShowingTime(), Time::time());

  kelvano::DataManager::Instance().PlayerData().adsDisabled = false;
  world().StepSeconds(31);
  controller().Show(InterstitialType::Interstitial);
  EXPECT_EQ(Inter()->ShowCalls(), 0);
}

// One run of banner height writes. expected[i] is both the height read back after writes[i] and
// the value announced for it, so the two lists must be equally long.
struct HeightCase {
  const char* name;
  bool profileAdsOff;
  std::vector<float> writes;
  std::vector<float> expected;
};

// A lower write is held at the height already reached, so 90 after 120 stays 120. Zero is the
// exception: it resets the height, and the 60 after it is taken as it is. With the profile's ads
// off, each write gives 0.
const HeightCase kHeights[] = {
    {"OnlyGrows", false, {50, 120, 90}, {50, 120, 120}},
    {"ZeroDropsIt", false, {120, 0, 60}, {120, 0, 60}},
    {"NegativeIsZero", false, {-5}, {0}},
    {"ProfileAdsOff", true, {50, 120, 90}, {0, 0, 0}},
};

TEST_F(AdsTest, BannerHeightWritesFollowTheRule) {
  for (const HeightCase& c : kHeights) {
    SCOPED_TRACE(c.name);
    AdsOptions options;
    options.loads = engine::FakeLoadResult::Manual;  // no banner height of its own
    options.profileAdsOff = c.profileAdsOff;
    Launch(options);
    controller().AdBannerHeight(0);  // from a clean start
    // Must follow the reset above, because that write is announced too and would put an extra 0 at
    // the front of the list.
    heights_.clear();
    std::vector<float> read;
    for (float v : c.writes) {
      controller().AdBannerHeight(v);
      read.push_back(controller().AdBannerHeight());
    }
    EXPECT_EQ(read, c.expected);
    EXPECT_EQ(heights_, c.expected);  // every write is announced, changed or not
  }
}

TEST_F(AdsTest, ABannerThatFailsKeepsTheReservedRoom) {
  AdsOptions options;
  options.loads = engine::FakeLoadResult::Manual;
  Launch(options);
  sdk().SetReportThread(engine::FakeReportThread::Worker);
  sdk().LastBanner()->FailLoad();
  // Gives the main thread a frame to take in the failure reported from the worker. The reserved 50
  // then stays, although IsBannerLoaded() is false.
  world().Step();
  EXPECT_TRUE(world().log().Contains("ADS: Banner LoadAd FAILED: Code: 3, Message: No fill", engine::LogLevel::Error));
  EXPECT_EQ(controller().AdBannerHeight(), 50.0f);
  EXPECT_FALSE(controller().IsBannerLoaded());
}

TEST_F(AdsTest, DisablingAdsRemovesTheBannerOnce) {
  Launch();
  auto banner = sdk().LastBanner();
  heights_.clear();
  AdmobStaticData::DisableAds();
  AdmobStaticData::DisableAds();
  EXPECT_TRUE(banner->Destroyed());
  EXPECT_FALSE(banner->Visible());
  // One 0 for two calls: the second DisableAds finds the banner gone and neither announces a
  // height nor logs again.
  EXPECT_EQ(heights_, std::vector<float>{0.0f});
  EXPECT_EQ(Lines("BANNER HIDE"), 1);
  EXPECT_FALSE(controller().IsEnabled());

  controller().Show(InterstitialType::Interstitial);
  // The interstitial loaded at launch is still there to be asked for, so this shows that the
  // switch blocks a ready ad as well as new loads.
  EXPECT_EQ(Inter()->ShowCalls(), 0);
  EXPECT_EQ(sdk().Banners().size(), 1u);
}

TEST_F(AdsTest, TheRuntimeSwitchLoadsNoAdOfAnyKind) {
  AdsOptions options;
  options.runtimeDisableAds = true;
  Launch(options);
  // A few frames give a delayed request the chance to show up before the lists are checked for
  // being empty.
  world().Step(5);
  EXPECT_TRUE(sdk().Interstitials().empty());
  EXPECT_TRUE(sdk().Banners().empty());
  EXPECT_TRUE(sdk().Rewardeds().empty());
  EXPECT_FALSE(rewarded().IsInitialized());
  EXPECT_EQ(controller().AdBannerHeight(), 0.0f);
  ASSERT_FALSE(heights_.empty());
  // The first height announced is already 0, so the usual 50 is not reserved and then taken back.
  EXPECT_EQ(heights_.front(), 0.0f);
  EXPECT_TRUE(AdmobStaticData::AdsDisabled());
}

// --- loads that fail --------------------------------------------------------------------

// Steps until `changed` holds; the seconds of real time that took, or -1
// after `limit` seconds.
float SecondsUntil(testing_support::TestWorld& world, const std::function<bool()>& changed, float limit = 200) {
  const double from = Time::unscaledTime();
  while (!changed()) {
    if (Time::unscaledTime() - from > limit) return -1;
    world.Step();
  }
  return static_cast<float>(Time::unscaledTime() - from);
}

// The waits between loads that keep failing: doubling from 2 s, capped at 64 s.
const std::vector<float> kBackoff = {2, 4, 8, 16, 32, 64, 64};

// A failed interstitial load is tried again, later each time, for as long as it
// fails: one failure no longer ends the interstitials for the run. A fill starts
// the series again.
TEST_F(AdsTest, AFailedInterstitialLoadIsTriedAgainLaterEachTime) {
  for (const char* unit : {kInterUnit, kStartUnit}) {
    SCOPED_TRACE(unit);
    AdsOptions options;
    options.loads = engine::FakeLoadResult::Manual;
    Launch(options);
    std::vector<float> waits;
    for (size_t i = 0; i < kBackoff.size(); ++i) {
      auto failed = sdk().LastInterstitial(unit);
      failed->FailLoad();
      world().Step();  // the report reaches the main thread
      // A retry makes a new ad object, so a changed handle marks it. The seven waits add up to 190
      // s, while the limit of 200 applies to each wait alone.
      waits.push_back(SecondsUntil(world(), [&] { return sdk().LastInterstitial(unit) != failed; }));
      EXPECT_EQ(sdk().LastInterstitial(unit)->LoadRequests(), 1);
    }
    EXPECT_EQ(waits, kBackoff);

    sdk().LastInterstitial(unit)->CompleteLoad();
    world().Step();
    EXPECT_TRUE(sdk().LastInterstitial(unit)->IsLoaded());
    // Wrapping one side in std::string compares the characters; two const char* would compare
    // addresses.
    const std::string shown = unit == std::string(kInterUnit) ? kRegularShown : kStartShown;
    controller().Show(unit == std::string(kInterUnit) ? InterstitialType::Interstitial
                                                      : InterstitialType::InterstitialStart);
    EXPECT_EQ(Lines(shown), 1) << "the ad that loaded at last is shown";
  }
}

TEST_F(AdsTest, AfterAFillTheNextFailureWaitsTheShortestTimeAgain) {
  AdsOptions options;
  options.loads = engine::FakeLoadResult::Manual;
  Launch(options);
  // Three failures use up the waits of 2, 4 and 8 s. If the fill did not restart the series, the
  // failure at the end would wait 16 s instead of 2.
  for (int i = 0; i < 3; ++i) {
    auto failed = Inter();
    failed->FailLoad();
    SecondsUntil(world(), [&] { return Inter() != failed; });
  }
  Inter()->CompleteLoad();
  world().Step();
  controller().Show(InterstitialType::Interstitial);
  auto shown = Inter();
  shown->Open();
  shown->Close();
  world().Step();
  ASSERT_NE(Inter(), shown) << "the closed one is replaced";
  auto failed = Inter();
  failed->FailLoad();
  world().Step();
  EXPECT_EQ(SecondsUntil(world(), [&] { return Inter() != failed; }), 2.0f);
}

// Once the menu has had its one start interstitial of the run, a failed one is
// not loaded again: it would never be shown.
TEST_F(AdsTest, AFailedStartInterstitialIsNotTriedAgainOnceTheMenuHasDecided) {
  AdsOptions options;
  options.loads = engine::FakeLoadResult::Manual;
  Launch(options);
  auto failed = StartAd();
  failed->FailLoad();
  // Set by hand in place of the menu, before a frame has passed since the failure. The 100 s that
  // follow are far beyond the first wait of 2 s, so a retry would have shown.
  controller().IsStartShow = true;
  world().StepSeconds(100);
  EXPECT_EQ(StartAd(), failed);
}

TEST_F(AdsTest, AFailedBannerLoadIsTriedAgainLaterEachTimeUntilItLoads) {
  AdsOptions options;
  options.loads = engine::FakeLoadResult::Manual;
  Launch(options);
  auto banner = sdk().LastBanner();
  std::vector<float> waits;
  for (size_t i = 0; i < kBackoff.size(); ++i) {
    const int loads = banner->LoadRequests();
    banner->FailLoad();
    world().Step();
    // The banner object stays the same across retries, so its growing request count marks one, not
    // a new handle as with the interstitials.
    waits.push_back(SecondsUntil(world(), [&] { return banner->LoadRequests() > loads; }));
  }
  EXPECT_EQ(waits, kBackoff);
  EXPECT_EQ(sdk().Banners().size(), 1u) << "the same banner loads again";
  EXPECT_EQ(LinesStartingWith("ADS: Banner LoadAd FAILED: "), static_cast<int>(kBackoff.size()));

  banner->CompleteLoad(120);
  world().Step();
  EXPECT_EQ(controller().AdBannerHeight(), 120.0f);
  const int loads = banner->LoadRequests();
  // Longer than the 64 s cap, so a retry left over from the failures would fall within this time.
  world().StepSeconds(100);
  EXPECT_EQ(banner->LoadRequests(), loads) << "a loaded banner refreshes by itself";
}

TEST_F(AdsTest, NoFailedLoadIsTriedAgainOnceAdsAreOff) {
  AdsOptions options;
  options.loads = engine::FakeLoadResult::Manual;
  Launch(options);
  auto inter = Inter();
  auto start = StartAd();
  auto banner = sdk().LastBanner();
  inter->FailLoad();
  start->FailLoad();
  banner->FailLoad();
  // Lets the controller take in the three failures first, so that ads are switched off while the
  // retries are already waiting. The shortest wait is 2 s, and 100 s pass without a new request.
  world().Step();
  AdmobStaticData::DisableAds();
  world().StepSeconds(100);
  EXPECT_EQ(Inter(), inter);
  EXPECT_EQ(StartAd(), start);
  EXPECT_EQ(banner->LoadRequests(), 1);
}

TEST_F(AdsTest, ASecondControllerRemovesItselfAndTheFirstKeepsWorking) {
  Launch();
  AdmobController* first = &controller();
  engine::GameObject::Create("AdmobController").AddComponent<AdmobController>();
  // Frames for the newcomer to start and remove itself before the controllers are counted. The SDK
  // must still have been initialized once, and the first controller must still answer an ask.
  world().Step(3);
  EXPECT_EQ(AdmobController::Instance(), first);
  EXPECT_EQ(world().engine().FindObjectsOfType<AdmobController>().size(), 1u);
  EXPECT_EQ(sdk().InitializeCalls(), 1);
  controller().Show(InterstitialType::Interstitial);
  EXPECT_EQ(Lines(kRegularShown), 1);
}

}  // namespace
}  // namespace ads_test
