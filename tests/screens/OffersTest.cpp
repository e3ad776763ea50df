// The second-chance offers: the countdown on game time, the no button on real
// time, and the decline into the fail screen.
#include <string>
#include <vector>

#include "ScreensTestSupport.h"
#include "game/ScreenExtraLife.h"
#include "game/ScreenExtraTime.h"
#include "game/ScreenFail.h"
#include "platform/Time.h"

namespace screens_test {
namespace {

using kelvano::ScreenExtraLife;
using kelvano::ScreenExtraTime;
using kelvano::ScreenFail;

// Both offers behave the same; each test runs on both.
template <class T>
class OfferTest : public ScreensTest {
 protected:
  void SetUp() override {
    BuildScene();
    T& offer = Screen<T>();
    // The counters tell a single call from a repeated one, which matters because both the
    // countdown and the no button can decline.
    offer.OnFail = [this] { ++fails; };
    offer.OnSuccessWatch = [this] { ++successes; };
  }
  T& Offer() { return Screen<T>(); }
  bool NoButtonShown() { return Offer()._noButton->gameObject().activeSelf(); }
  std::string Timer() { return Offer()._timerText->text(); }
  void Show() {
    GUIController::Instance().ShowScreen(&Offer(), false);
    world().Step();  // OnShow: the countdown shows 5
  }

  int fails = 0;
  int successes = 0;
};

using Offers = ::testing::Types<ScreenExtraLife, ScreenExtraTime>;
// Inside the typed tests the fixture is a dependent base class, so its members need this-> and its
// member templates need this->template to compile.
TYPED_TEST_SUITE(OfferTest, Offers);

// Zero is shown for a moment before the offer closes: at 5 s the label reads 0 with the offer
// still up and no fail counted, and the following frames bring the decline.
TYPED_TEST(OfferTest, CountsDownOnGameTimeAndDeclinesOneFrameAfterZero) {
  this->Show();
  std::vector<std::string> ticks{this->Timer()};
  for (int second = 1; second <= 5; ++second) {
    this->world().StepSeconds(1);
    ticks.push_back(this->Timer());
  }
  EXPECT_EQ(ticks, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  EXPECT_TRUE(this->Offer().IsShowed());
  EXPECT_EQ(this->fails, 0);
  this->world().Step(2);
  EXPECT_FALSE(this->Offer().IsShowed());
  EXPECT_TRUE(this->template Screen<ScreenFail>().IsShowed());
  EXPECT_EQ(this->fails, 1);

  // The countdown sound loops from the start and stops with the decline.
  const auto& sounds = this->fakes_.Audio().Sounds();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0].clip, "timer_tick");
  EXPECT_TRUE(sounds[0].loop);
  EXPECT_EQ(sounds[1].clip, "screen_fail");
  // The list must hold the countdown's id alone, so the sound of the fail screen is left playing.
  EXPECT_EQ(this->fakes_.Audio().Stopped(), (std::vector<int>{sounds[0].id}));
  EXPECT_EQ(this->Offer().IdTimer(), engine::kNoSound);
  // Three further seconds would expose a countdown that declines a second time.
  this->world().StepSeconds(3);
  EXPECT_EQ(this->fails, 1);
}

// The no button appears about 2 s after the showing. It is absent at 0.3 + 1.6 = 1.9 s and present
// at 2.1 s, although game time stood still for most of that; the label stays at 5 because the
// countdown saw just 0.3 s.
TYPED_TEST(OfferTest, PausedGameStopsTheCountdownButNotTheNoButton) {
  this->Show();
  this->world().StepSeconds(0.3f);  // the pop-up has grown to full size
  engine::Time::SetTimeScale(0);
  this->world().StepSeconds(1.6f);
  EXPECT_FALSE(this->NoButtonShown());
  this->world().StepSeconds(0.2f);
  EXPECT_TRUE(this->NoButtonShown());
  this->world().StepSeconds(10);
  EXPECT_EQ(this->Timer(), "5");
  EXPECT_TRUE(this->Offer().IsShowed());

  // The tap has to work while the game is paused, and it declines without waiting for the
  // countdown.
  this->TapOn(*this->Offer()._noButton);
  EXPECT_EQ(this->fails, 1);
  EXPECT_FALSE(this->Offer().IsShowed());
  EXPECT_TRUE(this->template Screen<ScreenFail>().IsShowed());
  EXPECT_EQ(this->fakes_.Audio().CountStarted("button_click"), 1);
}

// After 2.5 s two ticks have passed, so the label reads 3. It must keep that value for 6 s more,
// longer than the countdown had left, with one fail and one stopped sound in total.
TYPED_TEST(OfferTest, NoButtonStopsTheCountdownForGood) {
  this->Show();
  this->world().StepSeconds(2.5f);
  ASSERT_EQ(this->Timer(), "3");
  this->TapOn(*this->Offer()._noButton);
  this->world().StepSeconds(6);
  EXPECT_EQ(this->Timer(), "3");
  EXPECT_EQ(this->fails, 1);
  EXPECT_EQ(this->fakes_.Audio().Stopped().size(), 1u);
}

// Hiding takes the button away at once, and the wait starts from zero on the next showing: absent
// after 1.5 s, present after 2.5 s. Time from the earlier showing does not count.
TYPED_TEST(OfferTest, EachShowingWaitsForTheNoButtonAgain) {
  this->Show();
  this->world().StepSeconds(2.5f);
  ASSERT_TRUE(this->NoButtonShown());
  GUIController::Instance().HideScreen(&this->Offer());
  EXPECT_FALSE(this->NoButtonShown());
  this->world().StepSeconds(0.5f);
  this->Show();
  EXPECT_EQ(this->Timer(), "5");
  this->world().StepSeconds(1.5f);
  EXPECT_FALSE(this->NoButtonShown());
  this->world().StepSeconds(1);
  EXPECT_TRUE(this->NoButtonShown());
}

// Hidden 0.1 s before zero, the closest case: the leftover countdown must neither decline nor open
// the fail screen, and its looping sound must end too.
TYPED_TEST(OfferTest, HiddenFromOutsideStopsCountingAndSound) {
  this->Show();
  this->world().StepSeconds(4.9f);
  GUIController::Instance().HideAll();
  this->world().StepSeconds(2);
  EXPECT_EQ(this->fails, 0);
  EXPECT_FALSE(this->template Screen<ScreenFail>().IsShowed());
  EXPECT_EQ(this->fakes_.Audio().Stopped().size(), 1u);
  EXPECT_FALSE(this->fakes_.Audio().IsPlaying(this->fakes_.Audio().Sounds()[0].id));
}

// The first countdown had 1.5 s left. If it were still running, a fail would be counted within the
// 4.5 s that follow; instead the label stands at 1 and the fail comes from the second countdown
// alone, after 6 s.
TYPED_TEST(OfferTest, ShowingAgainWhileCountingStartsOver) {
  this->Show();
  this->world().StepSeconds(3.5f);
  ASSERT_EQ(this->Timer(), "2");
  this->Show();
  EXPECT_EQ(this->Timer(), "5");
  this->world().StepSeconds(4.5f);
  EXPECT_EQ(this->Timer(), "1");
  EXPECT_EQ(this->fails, 0);
  this->world().StepSeconds(1.5f);
  EXPECT_EQ(this->fails, 1);
  // One countdown sound at a time.
  for (const auto& s : this->fakes_.Audio().Sounds()) EXPECT_FALSE(this->fakes_.Audio().IsPlaying(s.id));
}

// With no clip no sound is started, so the decline has no id to stop and must not send a stop for
// one.
TYPED_TEST(OfferTest, WithoutCountdownClipDeclinesWithoutStoppingASound) {
  this->Offer()._endTimerClickAudioClip = {};
  this->Show();
  this->world().StepSeconds(5.5f);
  EXPECT_EQ(this->fails, 1);
  EXPECT_TRUE(this->fakes_.Audio().Stopped().empty());
}

TYPED_TEST(OfferTest, YesButtonOnlyClicks) {
  this->Show();
  // The pop-up has to finish growing first, because the tap aims at the button's place on the
  // screen.
  this->world().StepSeconds(0.3f);
  this->TapOn(*this->Offer()._yesButton);
  EXPECT_EQ(this->fakes_.Audio().CountStarted("button_click"), 1);
  EXPECT_TRUE(this->Offer().IsShowed());
  EXPECT_EQ(this->successes, 0);
  EXPECT_EQ(this->fails, 0);
}

// OnSuccess is called directly, with no video involved. About 4 s of countdown were left, so the 6
// s wait shows that taking the offer also ended it.
TYPED_TEST(OfferTest, TakenOfferHidesWithoutTheFailScreen) {
  this->Show();
  this->world().StepSeconds(1);
  this->Offer().OnSuccess();
  EXPECT_EQ(this->successes, 1);
  EXPECT_FALSE(this->Offer().IsShowed());
  EXPECT_FALSE(this->template Screen<ScreenFail>().IsShowed());
  EXPECT_EQ(this->fakes_.Audio().CountStarted("reborn"), 1);
  this->world().StepSeconds(6);
  EXPECT_EQ(this->fails, 0);
}

class ExtraTimeTest : public ScreensTest {};

TEST_F(ExtraTimeTest, OfferedTimeIsShownFromCreation) {
  BuildScene({"ScreenExtraTime"});
  ScreenExtraTime& offer = Screen<ScreenExtraTime>();
  EXPECT_FALSE(offer.IsShowed());
  EXPECT_EQ(offer._addTimeText->text(), Localised("extra_time_text", {"10"}));
  // The expected text comes from the same formatter, so the comparison alone would pass if the
  // placeholder stayed in both; this check rules that out.
  EXPECT_EQ(offer._addTimeText->text().find("{0}"), std::string::npos);
}

// Whole numbers carry no decimal point, and a value such as 0.1f, which binary floats cannot hold
// exactly, must not show its extra digits.
TEST(ScreenExtraTime, OfferedTimeInItsShortestForm) {
  struct Case {
    float time;
    const char* shown;
  };
  for (Case c : {Case{10, "10"}, Case{7.5f, "7.5"}, Case{0.1f, "0.1"}, Case{30, "30"}, Case{2.25f, "2.25"}})
    EXPECT_EQ(ScreenExtraTime::AddTimeString(c.time), c.shown);
}

}  // namespace
}  // namespace screens_test
