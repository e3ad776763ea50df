// The gesture table of the falling phase on the classifier alone: strokes,
// holds and the tutorial's wait, fed frame by frame as the input controller
// feeds it, with no scene.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/TouchGestures.h"

using namespace kelvano;

namespace {

// At this rate the long press below takes about 18 frames. Down and MoveTo use up one frame each,
// so they count towards it too.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kLongPress = 0.3f;

// Joins the set answers with spaces in a fixed order. Comparing the whole string therefore also
// proves that no other answer was given, and "" means none at all.
std::string Names(const GestureAnswer& a) {
  std::string out;
  auto add = [&](bool on, const char* name) {
    if (on) out += (out.empty() ? "" : " ") + std::string(name);
  };
  add(a.fastFall, "fastFall");
  add(a.tutorHoldDone, "tutorHoldDone");
  add(a.secondSpeed, "secondSpeed");
  add(a.rotate, "rotate");
  add(a.endSecondSpeed, "endSecondSpeed");
  return out;
}

// A finger on the classifier: one call a frame, the events in the controller's
// order; what each frame answered, "" for nothing.
class Finger {
 public:
  // Keeps a reference, so the classifier must outlive the finger. It also sets the long-press
  // time, which a test without a Finger leaves at the classifier's own default.
  explicit Finger(TouchGestures& g) : g_(g) { g_.SetLongPress(kLongPress); }

  std::string Down(glm::vec2 at) {
    at_ = at;
    g_.Press(at);
    // The frame of the press is already a held frame: after Down the hold time has grown by one
    // kFrame.
    return Names(g_.Hold(at, kFrame));
  }
  std::string MoveTo(glm::vec2 at) {
    at_ = at;
    return Names(g_.Hold(at, kFrame));
  }
  // Frames of holding still; the answers of the last one.
  std::string HoldFor(int frames) {
    // Earlier answers are overwritten, so a caller learns nothing about the frames before the
    // last. Zero frames give "".
    std::string last;
    for (int i = 0; i < frames; ++i) last = Names(g_.Hold(at_, kFrame));
    return last;
  }
  // Holds still until a frame answers something (at most `frames`); that answer.
  std::string HoldUntilAnswered(int frames) {
    // Returns early, so the number of frames used depends on the time already gathered. "" means
    // the limit ran out in silence.
    for (int i = 0; i < frames; ++i)
      if (std::string a = Names(g_.Hold(at_, kFrame)); !a.empty()) return a;
    return "";
  }
  std::string Up() { return Names(g_.Release()); }

 private:
  TouchGestures& g_;
  // Last place touched. The hold helpers repeat it, so their frames add time but no movement.
  glm::vec2 at_{0, 0};
};

enum class Expect { Rotate, FastFall };

struct Stroke {
  const char* name;
  glm::vec2 move;  // pixels, y up, from where the press began
  Expect expect;
};

class GestureTableTest : public ::testing::TestWithParam<Stroke> {};

TEST_P(GestureTableTest, AQuickStrokeRotatesOrFallsFastAsTheTableSays) {
  const Stroke& s = GetParam();
  TouchGestures gestures;
  Finger finger(gestures);
  const glm::vec2 start{360, 700};
  EXPECT_EQ(finger.Down(start), "");
  // Press and move together take two frames, about 0.033 s, far below the long press. Only the
  // stroke's shape can decide the answer.
  const std::string moved = finger.MoveTo(start + s.move);
  const std::string released = finger.Up();
  switch (s.expect) {
    case Expect::Rotate:
      EXPECT_EQ(moved, "");
      EXPECT_EQ(released, "rotate");
      break;
    case Expect::FastFall:
      EXPECT_EQ(moved, "fastFall");
      EXPECT_EQ(released, "") << "the release of a swipe does nothing";
      break;
  }
  // Holds for both outcomes: a swipe has already ended the tracking in its own frame, a tap ends
  // it on release.
  EXPECT_FALSE(gestures.Tracking());
}

// The rows fix two limits. A drop of 20 pixels still rotates while 30 falls fast, and the drop
// must be at least as long as the sideways part: (30, -30) falls, (31, -30) rotates.
INSTANTIATE_TEST_SUITE_P(
    Strokes, GestureTableTest,
    ::testing::Values(Stroke{"StraightDown", {0, -30}, Expect::FastFall},
                      Stroke{"StraightDownLeaningRight", {1, -30}, Expect::FastFall},
                      Stroke{"StraightDownLeaningLeft", {-1, -30}, Expect::FastFall},
                      Stroke{"LongStraightDown", {0, -300}, Expect::FastFall},
                      Stroke{"DiagonalDownRight", {30, -30}, Expect::FastFall},
                      Stroke{"DiagonalDownLeft", {-30, -30}, Expect::FastFall},
                      Stroke{"FarLeftAndSteeplyDown", {-25, -60}, Expect::FastFall},
                      Stroke{"FarRightAndSteeplyDown", {40, -45}, Expect::FastFall},
                      Stroke{"DownOnlyTwentyPixels", {0, -20}, Expect::Rotate},
                      Stroke{"MoreSidewaysThanDownRight", {31, -30}, Expect::Rotate},
                      Stroke{"MoreSidewaysThanDownLeft", {-31, -30}, Expect::Rotate},
                      Stroke{"RightAndALittleDown", {25, -10}, Expect::Rotate},
                      Stroke{"Left", {-40, 0}, Expect::Rotate},
                      Stroke{"Up", {0, 30}, Expect::Rotate},
                      Stroke{"UpAndRight", {30, 40}, Expect::Rotate},
                      Stroke{"StillTap", {0, 0}, Expect::Rotate}),
    [](const ::testing::TestParamInfo<Stroke>& info) { return std::string(info.param.name); });

TEST(TouchGestures, ALongPressHoldsTheSecondSpeedOnEveryFrameAndItsReleaseEndsItOnce) {
  TouchGestures gestures;
  Finger finger(gestures);
  finger.Down({100, 100});
  // Down and eight more frames make nine, about 0.15 s, half of the long press.
  EXPECT_EQ(finger.HoldFor(8), "") << "not yet a long press";
  EXPECT_LT(gestures.HoldTime(), kLongPress);
  EXPECT_EQ(finger.HoldUntilAnswered(20), "secondSpeed");
  EXPECT_GE(gestures.HoldTime(), kLongPress);
  EXPECT_EQ(finger.HoldFor(30), "secondSpeed");
  // Some 48 frames have passed by now, about 0.8 s. The bound fails if the time goes on growing
  // after the long press is reached.
  EXPECT_LT(gestures.HoldTime(), kLongPress + kFrame) << "gathered up to the long-press time, no further";
  EXPECT_EQ(finger.Up(), "endSecondSpeed");
  EXPECT_EQ(finger.Up(), "") << "once";
  EXPECT_EQ(gestures.HoldTime(), 0.0f);
}

TEST(TouchGestures, ASwipeDuringAHoldStillHoldsAndItsReleaseStaysSilent) {
  TouchGestures gestures;
  Finger finger(gestures);
  finger.Down({100, 100});
  // With the press frame this is 21 frames, about 0.35 s, so the long press is already reached
  // when the swipe comes. That is why one frame can answer both.
  finger.HoldFor(20);
  EXPECT_EQ(finger.MoveTo({100, 60}), "fastFall secondSpeed") << "the hold is timed in the frame of the swipe too";
  EXPECT_EQ(finger.HoldFor(1), "") << "the press is no longer tracked";
  EXPECT_EQ(finger.Up(), "");
}

TEST(TouchGestures, ASwipeLeavesItsTimeForTheNextPressUntilForgotten) {
  TouchGestures gestures;
  Finger finger(gestures);
  finger.Down({100, 100});
  finger.HoldFor(25);
  finger.MoveTo({100, 50});
  // The swipe ended the tracking, so this release has no press to finish and leaves the gathered
  // time as it is.
  finger.Up();
  // The next quick tap goes on counting from the swipe's time.
  EXPECT_EQ(finger.Down({100, 100}), "secondSpeed");
  EXPECT_EQ(finger.Up(), "endSecondSpeed") << "a tap after a slow swipe counts as a long press";
  EXPECT_EQ(finger.Down({100, 100}), "");
  EXPECT_EQ(finger.Up(), "rotate") << "the release cleared the time";

  finger.Down({100, 100});
  finger.HoldFor(25);
  finger.MoveTo({100, 50});
  // Unlike the release after a swipe, this drops the gathered time as well, so the next tap starts
  // from zero and rotates.
  gestures.Forget();  // a new copy spawns
  EXPECT_EQ(finger.Down({100, 100}), "");
  EXPECT_EQ(finger.Up(), "rotate");
}

TEST(TouchGestures, TheTutorialWaitIgnoresTapsAndSwipesAndEndsOnceWithTheLongPress) {
  TouchGestures gestures;
  Finger finger(gestures);
  gestures.WaitForTutorHold();
  finger.Down({100, 100});
  EXPECT_EQ(finger.Up(), "") << "a tap does nothing";
  finger.Down({100, 100});
  EXPECT_EQ(finger.MoveTo({100, 40}), "") << "nor does a swipe";
  EXPECT_EQ(finger.Up(), "");
  finger.Down({100, 100});
  // Thirty frames are more than a full long press, so the result doesn't depend on time left by
  // the two presses before. The end of the wait and the second speed arrive in the same frame.
  EXPECT_EQ(finger.HoldUntilAnswered(30), "tutorHoldDone secondSpeed");
  EXPECT_FALSE(gestures.WaitingForTutorHold());
  EXPECT_EQ(finger.HoldFor(1), "secondSpeed") << "the wait ends once";
  EXPECT_EQ(finger.Up(), "endSecondSpeed");

  gestures.WaitForTutorHold();
  // Ends the wait without any hold, so the quick tap below rotates at once.
  gestures.Restart();
  EXPECT_FALSE(gestures.WaitingForTutorHold());
  finger.Down({100, 100});
  EXPECT_EQ(finger.Up(), "rotate") << "normal play again";
}

TEST(TouchGestures, NothingIsAnsweredWithoutATrackedPress) {
  TouchGestures gestures;
  // A whole second would be a long press if a press were tracked; without Press neither the time
  // nor the position counts.
  EXPECT_FALSE(gestures.Hold({0, 0}, 1.0f).Any()) << "a hold that began elsewhere";
  EXPECT_FALSE(gestures.Release().Any());
  gestures.Press({0, 0});
  gestures.Forget();
  // A drop of 100 pixels is a fast fall for a tracked press, so silence here shows that Forget
  // ended the tracking.
  EXPECT_FALSE(gestures.Hold({0, -100}, kFrame).Any());
  EXPECT_FALSE(gestures.Release().Any());
}

}  // namespace
