// An app that is hidden (a phone's other app, a locked screen, a minimised
// window, a page in a background tab) stands still: no frame of the game, no
// timer, no sound; shown again, it goes on from where it was and draws at once.
#include <gtest/gtest.h>

#include "doubles/ScopedFakeServices.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ScriptedInput.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/World.h"
#include "platform/services/Services.h"

using namespace engine;

namespace {

// Counts what it draws; the clock is the test's.
class CountingBackend final : public IBackend {
 public:
  // Left empty because input comes from the source handed to SetInputSource, which a test can
  // swap.
  void Poll(InputSnapshot&) override {}
  glm::ivec2 ScreenSize() const override { return {720, 1280}; }
  void Present(const RenderList&) override { ++presents; }
  bool SavePng(const RenderList&, const std::string&, int, int) override { return false; }
  ITextMeasurer& Text() override { return text; }
  double Now() const override { return 0; }
  void WaitUntil(double) override {}
  bool Offscreen() const override { return true; }

  EstimateTextMeasurer text;
  int presents = 0;
};

// Starts two half-second waits in its first frame, one on game time and one on real time, so a
// test can tell whether either clock ran on while the app was hidden.
struct Ticker : Component {
  int updates = 0;
  bool gameWaitDone = false, realWaitDone = false;
  void Start() override {
    StartCoroutine(WaitGame());
    StartCoroutine(WaitReal());
  }
  void Update() override { ++updates; }
  Routine WaitGame() {
    co_await Seconds{0.5f};
    gameWaitDone = true;
  }
  Routine WaitReal() {
    co_await RealSeconds{0.5f};
    realWaitDone = true;
  }
};

class HiddenAppTest : public ::testing::Test {
 protected:
  HiddenAppTest() {
    EngineOptions options;
    options.headless = true;
    options.render = true;
    engine_ = std::make_unique<Engine>(options);
    engine_->SetBackend(&backend_);
    engine_->SetInputSource(&input_);
    Log::SetEcho(false);
    GameObject& cam = GameObject::Create("camera");
    cam.AddComponent<Camera>();
    ticker_ = &GameObject::Create("ticker").AddComponent<Ticker>();
    Tweens::DelayedCall(
        0.5f, [this] { ++delayed_; }, false, ticker_);
    Services::Audio().PlayMusic({"music_theme"}, {});
    // Runs Start and draws the first picture, so the tests begin with the waits under way and a
    // picture that then rests.
    Step(1);
  }
  // Ends the engine while the backend, the input and the counter its delayed call writes to are
  // still there.
  ~HiddenAppTest() override { engine_.reset(); }

  void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step(1.0f / 60.0f);
  }

  ScopedFakeServices fakes_;
  LogCapture log_;
  CountingBackend backend_;
  ScriptedInput input_;
  std::unique_ptr<Engine> engine_;
  Ticker* ticker_ = nullptr;
  int delayed_ = 0;
};

TEST_F(HiddenAppTest, NothingRunsOrSoundsWhileHiddenAndEverythingGoesOnWhenShown) {
  const int updates = ticker_->updates;
  const double gameTime = Time::time();
  const double realTime = Time::unscaledTime();
  const int presents = backend_.presents;

  input_.Background(true);
  Step(120);  // two seconds hidden: every wait of the scene would have ended
  EXPECT_EQ(ticker_->updates, updates);
  // Compared exactly: the clocks may not move by even a fraction of a frame.
  EXPECT_EQ(Time::time(), gameTime);
  EXPECT_EQ(Time::unscaledTime(), realTime);
  EXPECT_FALSE(ticker_->gameWaitDone);
  EXPECT_FALSE(ticker_->realWaitDone);
  EXPECT_EQ(delayed_, 0);
  EXPECT_TRUE(fakes_.Audio().Paused());
  EXPECT_EQ(backend_.presents, presents) << "a hidden app draws nothing";

  input_.Background(false);
  Step(1);
  EXPECT_FALSE(fakes_.Audio().Paused());
  EXPECT_EQ(backend_.presents, presents + 1) << "the still picture is drawn again at once";
  EXPECT_EQ(ticker_->updates, updates + 1);
  // Only the one shown step counts: 1/60 s, not that plus the two hidden seconds. The margin
  // covers the step being a float.
  EXPECT_NEAR(Time::unscaledTime() - realTime, 1.0 / 60.0, 1e-6) << "the hidden time is not counted";
  // With the step above this makes 31 shown frames, about 0.517 s, just enough for the half-second
  // waits, which began before the app was hidden.
  Step(30);
  EXPECT_TRUE(ticker_->gameWaitDone);
  EXPECT_TRUE(ticker_->realWaitDone);
  EXPECT_EQ(delayed_, 1);
}

TEST_F(HiddenAppTest, AStillPictureIsDrawnOnceUnlessTheScreenLostIt) {
  const int presents = backend_.presents;
  Step(5);
  EXPECT_EQ(backend_.presents, presents);
  InputSnapshot lost;
  lost.redraw = true;
  class Once final : public IInputSource {
   public:
    // Hands out its snapshot at the first poll and an empty one after that, so the redraw request
    // lasts a single frame and three steps give one picture more.
    explicit Once(InputSnapshot s) : s_(s) {}
    void Poll(InputSnapshot& out) override {
      out = s_;
      s_ = {};
    }
    InputSnapshot s_;
  } once(lost);
  engine_->SetInputSource(&once);
  Step(3);
  EXPECT_EQ(backend_.presents, presents + 1);
}

}  // namespace
