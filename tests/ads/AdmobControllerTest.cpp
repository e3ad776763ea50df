// The ad controller: start-up, interstitial pacing by game time, the pause and
// silence while an interstitial is open, the one start interstitial per run,
// the banner and its height, and removal.
#include "ads/AdmobController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ads/AdsTestSupport.h"
#include "profile/AdmobStaticData.h"

namespace ads_test {
namespace {

using engine::FakeAdState;
using engine::Time;
using kelvano::AdmobController;
using kelvano::AdmobStaticData;
using kelvano::InterstitialType;

// The trailing space is part of the logged text. This string is also a prefix of the two below, so
// a count by prefix would mix the three.
constexpr const char* kRegularShown = "ADS: Start Interstitial ";
constexpr const char* kStartShown = "ADS: Start Interstitial Start";
constexpr const char* kNotLoaded = "ADS: Start Interstitial is null or not yet loaded.";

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

  // The pointers are checked with ASSERT, which ends the test before a null one is used below.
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
  // The first height announced is the reserved 50; the later 150 shows that the loaded banner
  // replaced it.
  EXPECT_EQ(heights_.front(), 50.0f);
  EXPECT_EQ(controller().AdBannerHeight(), 150.0f);
  EXPECT_EQ(Lines("ADS: Banner LoadAd SUCCESS."), 1);
}

TEST_F(AdsTest, TheFirstInterstitialAlwaysPassesAndTheNextWaitsItsTurn) {
  Launch();
  // Two seconds is well short of the 30 second interval, so this ask passes only because no
  // interstitial came before it.
  world().StepSeconds(2);
  controller().Show(InterstitialType::Interstitial);
  EXPECT_EQ(Lines(kRegularShown), 1);
  EXPECT_EQ(Inter()->ShowCalls(), 1);
  // No frame runs between the ask and this reading, so the times can be compared exactly. The ad
  // has not been opened, so the ask itself must have set the time.
  const double shownAt = Time::time();
  EXPECT_EQ(controller().LastShowingTime(), shownAt);

  world().StepSeconds(10);
  controller().Show(InterstitialType::Interstitial);
  // Ten of the 30 seconds have passed, which leaves 20. The count of shown lines below is a
  // running total and must stay at 1.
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
  // The frame lets the controller handle the close before its time is read as the start of the
  // interval.
  world().Step();
  const double closedAt = controller().LastShowingTime();
  ASSERT_TRUE(Inter()->IsLoaded() || Inter()->State() == FakeAdState::Loaded);  // the replacement

  world().StepSeconds(30);
  // Guards the boundary case: if the clock were not exactly 30 s on, the next ask would test
  // something else.
  ASSERT_EQ(Time::time() - closedAt, 30.0);
  controller().Show(InterstitialType::Interstitial);
  EXPECT_EQ(Lines("WAITING FOR: 0 seconds"), 1);
  world().Step();
  controller().Show(InterstitialType::Interstitial);
  EXPECT_EQ(Lines(kRegularShown), 2);
}

TEST_F(AdsTest, AnOpenInterstitialPausesAndSilencesTheGameAndTheClosedOneIsReplaced) {
  Launch();
  // Kept because Inter() returns a different ad once this one closes.
  auto first = Inter();
  controller().Show(InterstitialType::Interstitial);
  first->Open();
  world().Step();
  EXPECT_TRUE(controller().IsShowing());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(fakes_.Audio().MasterVolume(), 0.0f);

  // Game time stands still however long the ad stays open.
  const double openedAt = Time::time();
  // A hundred seconds is longer than the interval, so the ask at the end would pass if the open
  // time were counted.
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
  // Matched by prefix because this test does not fix how many seconds are left.
  EXPECT_EQ(LinesStartingWith("WAITING FOR: "), 1);
}

TEST_F(AdsTest, ReportsFromTheSdksOwnThreadReachTheMainThread) {
  Launch();
  // Switched after Launch, so the reports that follow, the open and the close, come from the
  // worker thread.
  sdk().SetReportThread(engine::FakeReportThread::Worker);
  controller().Show(InterstitialType::Interstitial);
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
  // The same object with a single load request shows that closing it brought no replacement,
  // unlike the regular interstitial.
  EXPECT_EQ(StartAd(), start);
  EXPECT_EQ(start->LoadRequests(), 1);
  EXPECT_EQ(Time::timeScale(), 1.0f);

  // Past the 30 second interval, so pacing can't be what turns the second ask away; the error line
  // shows that the missing ad does.
  world().StepSeconds(31);
  controller().Show(InterstitialType::InterstitialStart);
  EXPECT_TRUE(world().log().Contains(kNotLoaded, engine::LogLevel::Error));
  EXPECT_EQ(Lines(kStartShown), 1);
}

TEST_F(AdsTest, AnInterstitialNotYetLoadedShowsNothing) {
  AdsOptions options;
  // Manual loading leaves the ad pending until the test calls CompleteLoad.
  options.loads = engine::FakeLoadResult::Manual;
  Launch(options);
  controller().Show(InterstitialType::Interstitial);
  EXPECT_TRUE(world().log().Contains(kNotLoaded, engine::LogLevel::Error));
  EXPECT_EQ(Inter()->ShowCalls(), 0);
  // A turned-away ask does not stamp the pacing: the next one passes at once.
  Inter()->CompleteLoad();
  world().Step();
  // One frame after the refused ask, far inside the interval, so a stamped time would make this
  // one wait.
  controller().Show(InterstitialType::Interstitial);
  EXPECT_EQ(Lines(kRegularShown), 1);
}

// An ad that was accepted but could not open gives the game back and is replaced.
TEST_F(AdsTest, AnInterstitialThatFailsToShowIsReplaced) {
  Launch();
  auto first = Inter();
  controller().Show(InterstitialType::Interstitial);
  // The ad fails without having been opened, so the controller has to recover from this report
  // alone, with no close to follow.
  first->FailShow({1, "Internal error"});
  world().Step();
  EXPECT_NE(Inter(), first);
  EXPECT_FALSE(controller().IsShowing());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AdsTest, WithTheProfilesAdsOffAskShowsNothingForTheRestOfTheRun) {
  AdsOptions options;
  options.profileAdsOff = true;
  Launch(options);
  // Start-up writes its own lines; clearing them makes the empty log below speak for the ask
  // alone.
  world().log().Clear();
  controller().Show(InterstitialType::Interstitial);
  EXPECT_EQ(Inter()->ShowCalls(), 0);
  EXPECT_TRUE(world().log().Lines().empty());
  EXPECT_FALSE(controller().IsEnabled());
  // The ask is expected to stamp the time even though no ad was shown.
  EXPECT_EQ(controller().LastShowingTime(), Time::time());

  kelvano::DataManager::Instance().PlayerData().adsDisabled = false;
  // With the profile flag back on and the interval over, neither can explain the refusal; the
  // controller must have kept its disabled state.
  world().StepSeconds(31);
  controller().Show(InterstitialType::Interstitial);
  EXPECT_EQ(Inter()->ShowCalls(), 0);
}

// One row of the height table: `expected[i]` is the height after `writes[i]`, for both the value
// read back and the one announced.
struct HeightCase {
  const char* name;
  bool profileAdsOff;
  std::vector<float> writes;
  std::vector<float> expected;
};

// In the first row 90 is below the current 120 and changes nothing. In the second the 0 resets the
// height, so the lower 60 is accepted afterwards.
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
    // Launch may leave reserved room behind, and since heights only grow it could hide a smaller
    // first write. The list is cleared after this reset, so the reset is not counted.
    controller().AdBannerHeight(0);  // from a clean start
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
  // The failure is reported from the worker thread, so its effects are checked after a frame has
  // run.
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
  // The repeated call must have no effect: the checks below expect a single zero height and a
  // single log line.
  AdmobStaticData::DisableAds();
  EXPECT_TRUE(banner->Destroyed());
  EXPECT_FALSE(banner->Visible());
  EXPECT_EQ(heights_, std::vector<float>{0.0f});
  EXPECT_EQ(Lines("BANNER HIDE"), 1);
  EXPECT_FALSE(controller().IsEnabled());

  controller().Show(InterstitialType::Interstitial);
  EXPECT_EQ(Inter()->ShowCalls(), 0);
  // Still the banner from start-up, so the ask after removal did not create another.
  EXPECT_EQ(sdk().Banners().size(), 1u);
}

TEST_F(AdsTest, TheRuntimeSwitchLoadsNoAdOfAnyKind) {
  AdsOptions options;
  options.runtimeDisableAds = true;
  Launch(options);
  // A few extra frames give a delayed request the chance to show up before the lists are checked.
  world().Step(5);
  EXPECT_TRUE(sdk().Interstitials().empty());
  EXPECT_TRUE(sdk().Banners().empty());
  EXPECT_TRUE(sdk().Rewardeds().empty());
  EXPECT_FALSE(rewarded().IsInitialized());
  EXPECT_EQ(controller().AdBannerHeight(), 0.0f);
  ASSERT_FALSE(heights_.empty());
  // The first height announced is already 0, so no room is reserved even for a moment.
  EXPECT_EQ(heights_.front(), 0.0f);
  EXPECT_TRUE(AdmobStaticData::AdsDisabled());
}

TEST_F(AdsTest, ASecondControllerRemovesItselfAndTheFirstKeepsWorking) {
  Launch();
  AdmobController* first = &controller();
  engine::GameObject::Create("AdmobController").AddComponent<AdmobController>();
  // Gives the second controller time to start and remove itself before the objects are counted.
  world().Step(3);
  EXPECT_EQ(AdmobController::Instance(), first);
  EXPECT_EQ(world().engine().FindObjectsOfType<AdmobController>().size(), 1u);
  // Still one call, so the duplicate did not bring the SDK up again before it went.
  EXPECT_EQ(sdk().InitializeCalls(), 1);
  controller().Show(InterstitialType::Interstitial);
  EXPECT_EQ(Lines(kRegularShown), 1);
}

}  // namespace
}  // namespace ads_test
