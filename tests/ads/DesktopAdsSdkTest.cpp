// The desktop advertising SDK: its configuration, loads that report from a
// thread of their own with the configured fill, the full-screen ad view with
// its close button and countdown, the banner strip, and the game's ad
// controller running on it.
#include "platform/services/DesktopAdsSdk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "ads/AdsTestSupport.h"
#include "ads/TestAdmobController.h"
#include "app/scenes/Scenes.h"
#include "platform/Assets.h"
#include "platform/MainThreadQueue.h"
#include "platform/Time.h"
#include "platform/services/Services.h"
#include "platform/ui/Ui.h"
#include "ui/GUIController.h"
#include "ui/ScreenMessageExit.h"

namespace ads_test {
namespace {

using engine::DesktopAdsConfig;
using engine::DesktopAdsSdk;

// Runs the game's ad controller and rewarded videos on the desktop SDK and checks what reaches the
// scene, the log and the game's time scale. Config builds the settings, Install puts the SDK in
// place and Launch builds the scene on top of it, in that order, so the controller already finds
// this SDK when it starts up. Load results arrive from another thread, so the tests step frames
// through WaitFor until the expected state shows instead of reading it straight after a call. The
// first tests need no scene: they check the parsing of the settings and the banner arithmetic
// alone.
struct ConfigCase {
  const char* name;
  const char* text;
  DesktopAdsConfig expected;
  bool error;
};

// Five floats in a row are easy to swap: the order is delay, fill, failure, video length, banner
// height. Config(0, 1, 0, 5, 50) reports without delay, fills each load, and has a five-second
// video and a 50-unit banner. The text source stays unset, so the views fall back to English.
DesktopAdsConfig Config(float delay, float fill, float failure, float rewarded, float dp) {
  DesktopAdsConfig c;
  c.loadDelaySeconds = delay;
  c.fillRate = fill;
  c.failureRate = failure;
  c.rewardedSeconds = rewarded;
  c.bannerDp = dp;
  return c;
}

// A row marked as an error expects a default-built config, so one bad field must also discard any
// good ones. A file without the "desktop" section is no error: it gives the same defaults, but
// silently.
const ConfigCase kConfigs[] = {
    {"Full",
     R"({"desktop": {"loadDelaySeconds": 0.5, "fillRate": 0.75, "failureRate": 0.1, "rewardedSeconds": 3, "bannerDp": 60}})",
     Config(0.5f, 0.75f, 0.1f, 3, 60), false},
    {"NoDesktopSection", R"({"timeBetweenAds": 30})", DesktopAdsConfig{}, false},
    {"FillOutOfRange", R"({"desktop": {"fillRate": 1.5}})", DesktopAdsConfig{}, true},
    {"NegativeDelay", R"({"desktop": {"loadDelaySeconds": -1}})", DesktopAdsConfig{}, true},
    {"NotJson", "{desktop", DesktopAdsConfig{}, true},
    // Beyond what the clock's arithmetic can add to the present.
    {"DelayBeyondAnHour", R"({"desktop": {"loadDelaySeconds": 1e10}})", DesktopAdsConfig{}, true},
    {"RewardedNotANumber", R"({"desktop": {"rewardedSeconds": "5"}})", DesktopAdsConfig{}, true},
};

TEST(DesktopAdsConfig, ParsesItsSectionAndNamesTheFileOnError) {
  for (const ConfigCase& c : kConfigs) {
    SCOPED_TRACE(c.name);
    // A new capture for each row, so the line count below belongs to that row alone.
    engine::LogCapture log;
    const DesktopAdsConfig got = DesktopAdsConfig::Parse(c.text, "AdsConfig.json");
    EXPECT_EQ(got.loadDelaySeconds, c.expected.loadDelaySeconds);
    EXPECT_EQ(got.fillRate, c.expected.fillRate);
    EXPECT_EQ(got.failureRate, c.expected.failureRate);
    EXPECT_EQ(got.rewardedSeconds, c.expected.rewardedSeconds);
    EXPECT_EQ(got.bannerDp, c.expected.bannerDp);
    EXPECT_EQ(log.Lines().size(), c.error ? 1u : 0u);
    if (c.error) {
      EXPECT_TRUE(log.Lines()[0].text.starts_with("Malformed asset \"AdsConfig.json\": "));
    }
  }
}

// Two parsers read the same file, one for the desktop section and one for the game's own settings,
// and neither may log a complaint.
TEST(DesktopAdsConfig, TheShippedFileIsValid) {
  engine::LogCapture log;
  const DesktopAdsConfig c = DesktopAdsConfig::Load();
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(c.bannerDp, 50.0f);
  const kelvano::AdsSettings s = kelvano::AdsSettings::Parse(*engine::Assets::ReadText("AdsConfig.json"));
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_FALSE(s.android.InterId().empty());
  // These sizes follow the shipped file: adding a test device to it means raising the 12 here.
  EXPECT_EQ(s.testDeviceIds.size(), 12u);
  EXPECT_EQ(s.mediationAppKey.size(), 32u);
}

// A fault anywhere in the file leaves every setting at its default, with one line naming the field.
TEST(AdsSettings, AWrongFieldGivesTheDefaultsAndOneLineNamingIt) {
  // The second text is the tail of the log line. A nested field is named by its path, as in
  // "ios.banner", and a list entry by its index from zero, so the 2 in ["a", 2] is reported as
  // "testDeviceIds[1]".
  const std::pair<const char*, const char*> cases[] = {
      {"[]", "the top level must be an object"},
      {R"({"timeBetweenAds": 90000})", "field \"timeBetweenAds\" must be from 0 to 86400"},
      {R"({"android": 5})", "field \"android\" must be an object"},
      {R"({"ios": {"banner": 5}})", "field \"ios.banner\" must be a text"},
      {R"({"testDeviceIds": "one"})", "field \"testDeviceIds\" must be a list"},
      {R"({"testDeviceIds": ["a", 2]})", "field \"testDeviceIds[1]\" must be a text"},
      {R"({"msgError": null})", "field \"msgError\" must be a text"},
  };
  for (const auto& [text, problem] : cases) {
    SCOPED_TRACE(text);
    engine::LogCapture log;
    const kelvano::AdsSettings s = kelvano::AdsSettings::Parse(text, "AdsConfig.json");
    EXPECT_EQ(s.timeBetweenAds, kelvano::AdsSettings{}.timeBetweenAds);
    // For the row ["a", 2] this means that even the valid "a" read before the fault is dropped.
    EXPECT_TRUE(s.testDeviceIds.empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, std::string("Malformed asset \"AdsConfig.json\": ") + problem);
  }
  // The opposite case: a file that gives just some of the fields is valid, and those it leaves out
  // cause no line.
  engine::LogCapture log;
  const kelvano::AdsSettings s = kelvano::AdsSettings::Parse(
      R"({"timeBetweenAds": 45, "ios": {"rewarded": "r"}, "testDeviceIds": ["a"]})", "AdsConfig.json");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(s.timeBetweenAds, 45.0f);
  EXPECT_EQ(s.ios.RewardId(), "r");
  EXPECT_EQ(s.testDeviceIds, std::vector<std::string>{"a"});
}

// The height is units times dpi over 160, in whole pixels: 50 at 320 gives 100, and 50 at 420
// gives 131.25, which becomes 131.
TEST(DesktopAdsSdk, BannerHeightIsFiftyUnitsAtTheScreensDensity) {
  EXPECT_EQ(DesktopAdsSdk::BannerPixels(50, 160), 50.0f);
  EXPECT_EQ(DesktopAdsSdk::BannerPixels(50, 320), 100.0f);
  EXPECT_EQ(DesktopAdsSdk::BannerPixels(50, 480), 150.0f);
  EXPECT_EQ(DesktopAdsSdk::BannerPixels(50, 420), 131.0f);
}

// The game scene's objects on the desktop SDK instead of the fake.
class DesktopAdsTest : public AdsTest {
 protected:
  // Takes the SDK down while the world still exists, since the base class's destructor, which
  // resets world_, runs after this one.
  ~DesktopAdsTest() override { installed_.reset(); }

  // Launch calls this on each fresh engine before the scene is loaded, so the density is known by
  // the time the controller asks for a banner. At 320 dpi a 50-unit banner is 100 pixels high,
  // which tells it apart from the bare 50.
  void StartRun() override {
    AdsTest::StartRun();
    engine::Application::SetScreenDpi(320);
  }

  // The old SDK is destroyed before the new one is built. Assigning alone would build the new one
  // first and tear the old one down after it, and the tests that loop over cases install one in
  // each turn.
  void Install(DesktopAdsConfig config) {
    installed_.reset();
    installed_ = std::make_unique<engine::InstalledDesktopAds>(config);
  }

  // Frames until `done`, giving the SDK's thread room to report.
  bool WaitFor(const std::function<bool()>& done, int frames = 2000) {
    // A frame is stepped before the first check, so `done` sees at least one frame's work. The
    // default 2000 turns of at least 500 microseconds each give the other thread a second or more
    // of real time.
    for (int i = 0; i < frames; ++i) {
      world().Step();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Giving up is returned and not raised as a failure, so callers wrap the call in ASSERT_TRUE
    // to stop there.
    return false;
  }

  // Null when no ad view exists, which the tests use as the sign that the ad has left the screen.
  static engine::GameObject* AdView() { return engine::GameObject::Find("DesktopAdView"); }

  static std::vector<std::string> TextsOf(engine::GameObject& root) {
    std::vector<std::string> out;
    for (engine::Text* t : root.GetComponentsInChildren<engine::Text>()) out.push_back(t->text());
    return out;
  }

  // The ASSERTs here leave this helper only, not the test that called it.
  void TapClose() {
    engine::GameObject* view = AdView();
    ASSERT_NE(view, nullptr);
    engine::Button* close = nullptr;
    // The loop keeps the last button found under the view and takes it as the close button, so a
    // button placed after it in the view would be tapped instead.
    for (engine::Button* b : view->GetComponentsInChildren<engine::Button>()) close = b;
    ASSERT_NE(close, nullptr);
    world().Tap(engine::RectTransform::Of(close->gameObject()).GetScreenRect().center());
  }

  // The base class's sdk(), Inter(), StartAd() and Rewarded() still read the fake, so tests on
  // this fixture go by the log, the scene and the controller.
  std::unique_ptr<engine::InstalledDesktopAds> installed_;
};

TEST_F(DesktopAdsTest, AnInterstitialCoversTheGameUntilClosed) {
  Install(Config(0, 1, 0, 5, 50));
  Launch();
  ASSERT_TRUE(WaitFor([] { return kelvano::AdmobController::Instance() != nullptr; }));
  ASSERT_TRUE(WaitFor([&] { return Lines("ADS: Banner LoadAd SUCCESS.") == 1; }));
  EXPECT_EQ(controller().AdBannerHeight(), 100.0f);  // 50 units at 320 dpi

  world().Step(2);
  controller().Show(kelvano::InterstitialType::Interstitial);
  ASSERT_EQ(Lines("ADS: Start Interstitial "), 1);
  ASSERT_TRUE(WaitFor([&] { return controller().IsShowing(); }));
  ASSERT_NE(AdView(), nullptr);
  const auto texts = TextsOf(*AdView());
  // Without a text source the views keep their English words.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Advertisement"), texts.end());
  // The ad stops the game through its time scale, yet frames keep running, which is how the tap on
  // the close button still gets through.
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);

  TapClose();
  ASSERT_TRUE(WaitFor([&] { return !controller().IsShowing(); }));
  EXPECT_EQ(AdView(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

struct VideoCase {
  const char* name;
  float videoSeconds;
  float watchSeconds;  // real seconds before the close button is pressed
  const char* result;
};

// The close press falls after the end of the video in the first row (1.5 s of 1 s) and well before
// it in the second (0.5 s of 5 s).
const VideoCase kVideos[] = {
    {"WatchedToTheEnd", 1, 1.5f, "RESULT: SUCCESS"},
    {"ClosedEarly", 5, 0.5f, "RESULT: SKIP"},
};

TEST_F(DesktopAdsTest, ARewardedVideoCountsDownAndClosingEarlyIsASkip) {
  for (const VideoCase& c : kVideos) {
    SCOPED_TRACE(c.name);
    Install(Config(0, 1, 0, c.videoSeconds, 50));
    Launch();
    auto& panel = controller().gameObject().AddComponent<kelvano::TestAdmobController>();
    ASSERT_TRUE(WaitFor([&] { return rewarded().IsVideoLoaded(); }));

    panel.ShowReward();
    // Waiting for the view first makes the watched time count from when the ad is on screen.
    ASSERT_TRUE(WaitFor([&] { return AdView() != nullptr; }));
    world().StepSeconds(c.watchSeconds);
    TapClose();
    ASSERT_TRUE(WaitFor([&] { return Lines("RESULT: ANY") == 1; }));
    // Two more frames, so that a late or repeated outcome line would be there to be counted.
    world().Step(2);
    EXPECT_EQ(Lines(c.result), 1);
    // One "ANY" line plus one outcome line; a third would mean that the same video reported two
    // outcomes.
    EXPECT_EQ(LinesStartingWith("RESULT: "), 2);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  }
}

// On a phone the back key goes to the ad on screen, never to the game under
// it: it closes an interstitial and skips a video, and no quit question waits
// behind either.
TEST_F(DesktopAdsTest, TheBackKeyBelongsToTheAdOnScreen) {
  const struct {
    const char* name;
    bool rewarded;
    const char* result;  // the video's outcome line, if any
  } kCases[] = {{"Interstitial", false, nullptr}, {"RewardedVideo", true, "RESULT: SKIP"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Install(Config(0, 1, 0, 5, 50));
    Launch();
    kelvano::RegisterScenes();
    // Created inactive so that the controller has its canvas and its list of screens before it
    // wakes on SetActive.
    engine::GameObject& canvas = engine::GameObject::Create("Canvas", nullptr, false);
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<kelvano::GUIController>().screenTemplates = {"ScreenMessageExit"};
    canvas.SetActive(true);
    auto& panel = controller().gameObject().AddComponent<kelvano::TestAdmobController>();
    // One wait serves both rows: the video must be ready for the rewarded one, and the banner's
    // report must be in before the ad is opened.
    ASSERT_TRUE(WaitFor([&] { return rewarded().IsVideoLoaded() && controller().IsBannerLoaded(); }));
    world().Step(2);
    auto* question = kelvano::GUIController::Instance().FoundScreen<kelvano::ScreenMessageExit>();
    ASSERT_NE(question, nullptr);

    if (c.rewarded)
      panel.ShowReward();
    else
      panel.ShowAds();
    // Both conditions matter: were the key pressed before the controller knew of the ad, the wait
    // below for it to stop showing would pass at once.
    ASSERT_TRUE(WaitFor([&] { return AdView() != nullptr && controller().IsShowing(); }));
    world().PressKey(engine::Key::Back);
    ASSERT_TRUE(WaitFor([&] { return !controller().IsShowing(); })) << "the back key did not close the ad";
    // Gives a delayed quit question time to appear before its absence is checked.
    world().StepSeconds(0.5f);
    EXPECT_EQ(AdView(), nullptr);
    EXPECT_FALSE(question->IsShowed()) << "the quit question waits under the closed ad";
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    if (c.result) EXPECT_EQ(Lines(c.result), 1);

    // With the ad gone, the back key is the game's again.
    world().PressKey(engine::Key::Back);
    // The same half second as above is enough for the question to show, so its absence there was
    // not just too short a wait.
    world().StepSeconds(0.5f);
    EXPECT_TRUE(question->IsShowed());
  }
}

// The failure rate is zero as well, so it is the zero fill rate alone that makes the loads fail.
TEST_F(DesktopAdsTest, WithoutFillEveryLoadFailsAndTheRewardedCallFails) {
  Install(Config(0, 0, 0, 1, 50));
  Launch();
  ASSERT_TRUE(WaitFor([&] { return LinesStartingWith("ADS: Banner LoadAd FAILED: ") == 1; }));
  EXPECT_EQ(Lines("ADS: Banner LoadAd FAILED: Code: 3, Message: No fill"), 1);
  // A loaded banner would be 100 pixels at this density; with none loaded the controller answers
  // 50.
  EXPECT_EQ(controller().AdBannerHeight(), 50.0f);
  auto& panel = controller().gameObject().AddComponent<kelvano::TestAdmobController>();
  panel.ShowReward();
  // No frame is stepped after ShowReward: with no video loaded, the failure is reported within the
  // call.
  EXPECT_EQ(Lines("RESULT: ANY"), 1);
  EXPECT_EQ(Lines("RESULT: FAILED"), 1);
}

TEST_F(DesktopAdsTest, ReportsComeFromTheSdksOwnThread) {
  Install(Config(0, 1, 0, 1, 50));
  Launch();
  auto ad = engine::Services::Ads().CreateInterstitial("unit/x");
  // The handler runs on the SDK's thread. It writes `reporter` before setting this atomic, so once
  // the test sees true it can read the id without a race.
  std::atomic<bool> loaded{false};
  std::thread::id reporter;
  auto connection = ad->OnLoaded.Connect([&] {
    reporter = std::this_thread::get_id();
    loaded = true;
  });
  ad->Load({});
  ASSERT_TRUE(WaitFor([&] { return loaded.load(); }));
  // The handlers of the main thread run inside world().Step() on this thread, so a different id
  // shows that the report was not passed through a frame.
  EXPECT_NE(reporter, std::this_thread::get_id());
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_TRUE(ad->Show());
  EXPECT_FALSE(ad->Show());  // each load shows once
}

// Loads asked for while the report thread waits for the earliest one grow its
// task list under it; every one must still report, once.
TEST_F(DesktopAdsTest, LoadsAskedForWhileTheThreadWaitsAllReport) {
  Install(Config(0.05f, 1, 0, 1, 50));
  Launch();
  std::vector<std::shared_ptr<engine::IInterstitialAd>> ads;
  std::vector<engine::Connection> connections;
  std::atomic<int> loaded{0};
  for (int i = 0; i < 300; ++i) {
    ads.push_back(engine::Services::Ads().CreateInterstitial("unit/" + std::to_string(i)));
    connections.push_back(ads.back()->OnLoaded.Connect([&] { ++loaded; }));
    ads.back()->Load({});
    // Thirty short pauses, about 6 ms in all against a load delay of 50 ms, spread the requests so
    // that they keep arriving while the thread is waiting.
    if (i % 10 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // A lost report would leave the count below 300 until the wait gives up.
  ASSERT_TRUE(WaitFor([&] { return loaded.load() == 300; }));
  for (const auto& ad : ads) EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(DesktopAdsTest, TheBannerStripFollowsShowHideAndDestroy) {
  Install(Config(0, 1, 0, 1, 50));
  Launch();
  auto banner = engine::Services::Ads().CreateBanner("unit/b", {}, engine::AdPosition::Bottom);
  std::atomic<bool> loaded{false};
  auto connection = banner->OnLoaded.Connect([&] { loaded = true; });
  banner->Load({});
  ASSERT_TRUE(WaitFor([&] { return loaded.load(); }));
  world().Step(2);
  EXPECT_EQ(banner->HeightInPixels(), 100.0f);
  // Counts active objects by name over the whole engine, so a hidden strip and a destroyed one
  // both drop out of the number.
  auto strips = [] {
    int n = 0;
    engine::Engine::Current()->ForEachObject([&](engine::GameObject& o) {
      if (o.name == "DesktopBanner" && o.activeInHierarchy()) ++n;
    });
    return n;
  };
  EXPECT_EQ(strips(), 2);  // the controller's and this one
  banner->Hide();
  world().Step();
  EXPECT_EQ(strips(), 1);
  banner->Show();
  world().Step();
  EXPECT_EQ(strips(), 2);
  banner->Destroy();
  world().Step(2);
  EXPECT_EQ(strips(), 1);
  EXPECT_EQ(banner->HeightInPixels(), 0.0f);
}

TEST_F(DesktopAdsTest, TheViewsSpeakThePlayersLanguage) {
  DesktopAdsConfig config = Config(0, 1, 0, 5, 50);
  const std::map<std::string, std::string> russian = {{"ad_marker", "Реклама"},
                                                      {"ad_kind_rewarded", "Видео с наградой"},
                                                      {"ad_skip", "Пропустить"},
                                                      {"ad_reward_in", "Награда через {0} с"}};
  // The map is captured by copy, so copies of the config do not depend on this test's variable. An
  // unknown key gives an empty text, the sign to use the English word.
  config.localText = [russian](const std::string& key) {
    auto it = russian.find(key);
    return it == russian.end() ? std::string() : it->second;
  };
  Install(config);
  Launch();
  ASSERT_TRUE(WaitFor([] { return kelvano::AdmobController::Instance() != nullptr; }));
  ASSERT_TRUE(WaitFor([&] { return Lines("ADS: Banner LoadAd SUCCESS.") == 1; }));
  world().Step(2);
  engine::GameObject* strip = engine::GameObject::Find("DesktopBanner");
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(TextsOf(*strip), std::vector<std::string>{"Реклама"});

  auto& panel = controller().gameObject().AddComponent<kelvano::TestAdmobController>();
  ASSERT_TRUE(WaitFor([&] { return rewarded().IsVideoLoaded(); }));
  panel.ShowReward();
  ASSERT_TRUE(WaitFor([] { return AdView() != nullptr; }));
  // Read in the frame in which the view is first found, while the countdown still stands at the
  // full five seconds that fill the {0}.
  const auto texts = TextsOf(*AdView());
  for (const char* word : {"Реклама", "Видео с наградой", "Пропустить", "Награда через 5 с"})
    EXPECT_NE(std::find(texts.begin(), texts.end(), word), texts.end()) << word;
  // A key the source does not know keeps its English word.
  EXPECT_EQ(config.Text("ad_close", "Close"), "Close");
  TapClose();
  ASSERT_TRUE(WaitFor([&] { return Lines("RESULT: ANY") == 1; }));
}

}  // namespace
}  // namespace ads_test
