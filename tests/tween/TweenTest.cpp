/*
 * Steps the tween service by hand and checks what each tween writes, when it completes and how it
 * ends. Most cases start tweens, advance time with Tick and compare the target's transform or a
 * counter. A tween's first update only reads and applies the start value and uses no time, so
 * reaching time T takes one more tick than dividing T by the step suggests. The two deltas passed
 * to the service are game time and real time, which lets the clock cases hold one still. Callbacks
 * record into events or local counters, so order and number of calls can be compared exactly.
 */
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <stdexcept>

#include "platform/Time.h"
#include "tween/TweenFixture.h"

using namespace engine;

namespace tween_test {
namespace {

// --- easing ----------------------------------------------------------------------

struct EaseCase {
  Ease ease;
  const char* name;
  // Expected curve value at t = 0.5, worked out by hand: OutQuad gives 1 - 0.5 * 0.5 = 0.75 and
  // OutCubic gives 1 - 0.125 = 0.875.
  float atHalf;
};

TEST(TweenEasing, EndpointsAreExactAndMidpointsFollowTheCurve) {
  const EaseCase cases[] = {
      {Ease::Linear, "Linear", 0.5f},
      {Ease::OutQuad, "OutQuad", 0.75f},
      {Ease::InQuad, "InQuad", 0.25f},
      {Ease::InOutQuad, "InOutQuad", 0.5f},
      {Ease::OutCubic, "OutCubic", 0.875f},
      {Ease::InOutSine, "InOutSine", 0.5f},
      {Ease::OutExpo, "OutExpo", 1 - 1 / 32.0f},
      {Ease::InExpo, "InExpo", 1 / 32.0f},
      {Ease::InOutExpo, "InOutExpo", 0.5f},
      {Ease::OutBack, "OutBack", 1.0877f},  // overshoots, then settles on 1
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Exact, including the exponential curves, whose formulas miss 0 and 1 by 2^-10.
    EXPECT_EQ(Tweens::Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(Tweens::Evaluate(c.ease, 1.0f), 1.0f);
    // Input outside 0..1 is clamped to the nearer end, so a frame that overshoots the duration
    // cannot push a value past its target.
    EXPECT_EQ(Tweens::Evaluate(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(Tweens::Evaluate(c.ease, 1.5f), 1.0f);
    EXPECT_NEAR(Tweens::Evaluate(c.ease, 0.5f), c.atHalf, 1e-4f);
  }
}

// --- one tween ---------------------------------------------------------------------

TEST_F(TweenTest, FirstUpdateAppliesTheStartThenTimeAdvancesToAnExactEnd) {
  GameObject& o = Make("o");
  int completions = 0;
  Tweens::Move(o, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  o.transform().SetPosition({2, 0, 0});  // the start is read in the first update, not here

  Tick(0.25f);
  EXPECT_FLOAT_EQ(o.transform().position().x, 2) << "first update: start value, no time used";
  // A quarter of the way from 2 to 10 is 2 + 8 * 0.25 = 4. Had the start been read when the tween
  // was made, it would be 0 and this would give 2.5.
  Tick(0.25f);
  EXPECT_FLOAT_EQ(o.transform().position().x, 4);
  Tick(0.1f, 7);  // 0.25 + 0.7 of 1 s: still running
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(Tweens::IsTweening(&o));
  // This step takes the elapsed time from 0.95 to 1.05 s. The overshoot must be dropped and the
  // end written exactly, hence the exact comparison below.
  Tick(0.1f);
  EXPECT_EQ(o.transform().position(), glm::vec3(10, 0, 0));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Tweens::IsTweening(&o));
  Tick(0.1f, 3);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  GameObject& o = Make("o");
  Tweens::LocalMove(o, {0, 4, 0}, 1.0f);
  // The first tick only starts the tween and the second brings it to half time, where OutQuad
  // stands at 0.75: 4 * 0.75 = 3. A linear default would give 2.
  Tick(0.5f, 2);
  EXPECT_NEAR(o.transform().localPosition().y, 3.0f, 1e-5f);
}

TEST_F(TweenTest, DelayHoldsTheTweenAndTheStartIsReadWhenItRunsOut) {
  GameObject& o = Make("o");
  Tweens::Move(o, {0, 0, 8}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  // The first update uses no delay either, so 0.25 s of the 0.5 s delay is left after these two
  // ticks.
  Tick(0.25f, 2);
  o.transform().SetPosition({0, 0, 4});  // moved by someone else during the delay
  Tick(0.25f);
  EXPECT_FLOAT_EQ(o.transform().position().z, 4);
  // Half of the way from 4 to 8 is 6. A start captured before the delay would be 0 and would give
  // 4 here.
  Tick(0.5f);
  EXPECT_FLOAT_EQ(o.transform().position().z, 6);
}

TEST_F(TweenTest, ZeroLengthTweensAndCallsFinishInTheirFirstUpdate) {
  GameObject& o = Make("o");
  int done = 0;
  Tweens::Scale(o, {1, 0.37f, 1}, 0.0f).OnComplete([&] { ++done; });
  Tweens::DelayedCall(0.0f, [&] { ++done; });
  Tweens::Scale(o, {2, 2, 2}, -1.0f);  // a negative length counts as zero
  EXPECT_EQ(done, 0);
  // Even a delta of zero is enough, because a zero length is already used up when the first update
  // comes. Nothing runs at creation, which is why done is still 0 above.
  Tick(0.0f);
  EXPECT_EQ(done, 2);
  // Both scale tweens end in the same pass and the one made later writes last, so its value
  // stands.
  EXPECT_EQ(o.transform().localScale(), glm::vec3(2, 2, 2));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// --- killing -----------------------------------------------------------------------

struct KillCase {
  const char* name;
  // Selects Tweens::Kill with the object as key instead of the handle's own Kill. Both routes must
  // behave alike.
  bool byTarget;
  bool complete;
};

TEST_F(TweenTest, KillStopsWhereItIsOrJumpsToTheEndAndCompletesOnce) {
  const KillCase cases[] = {
      {"handle, stop", false, false},
      {"handle, complete", false, true},
      {"target, stop", true, false},
      {"target, complete", true, true},
  };
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh object for each case starts at the origin with no tween left over from the case
    // before.
    GameObject& o = Make(c.name);
    int completions = 0;
    TweenHandle h = Tweens::Move(o, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Tick(0.5f, 2);
    ASSERT_FLOAT_EQ(o.transform().position().x, 5);

    // Killing by target returns how many tweens it ended, which is one here and zero when repeated
    // below.
    if (c.byTarget)
      EXPECT_EQ(Tweens::Kill(&o, c.complete), 1);
    else
      h.Kill(c.complete);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FLOAT_EQ(o.transform().position().x, c.complete ? 10 : 5);
    EXPECT_EQ(completions, c.complete ? 1 : 0);

    // A second kill and further frames change nothing.
    h.Kill(true);
    // The tween is already gone, so asking for completion now must neither jump to the end nor run
    // OnComplete a second time.
    EXPECT_EQ(Tweens::Kill(&o, true), 0);
    Tick(0.5f, 2);
    EXPECT_FLOAT_EQ(o.transform().position().x, c.complete ? 10 : 5);
    EXPECT_EQ(completions, c.complete ? 1 : 0);
  }
}

TEST_F(TweenTest, KillByTargetLeavesOtherTargetsAlone) {
  GameObject& a = Make("a");
  GameObject& b = Make("b");
  Tweens::Move(a, {1, 0, 0}, 1.0f);
  Tweens::Scale(a, {2, 2, 2}, 1.0f);
  Tweens::Move(b, {1, 0, 0}, 1.0f);
  // Without the second argument the tweens stop where they are. The count covers both the move and
  // the scale of a, whatever property they drive.
  EXPECT_EQ(Tweens::Kill(&a), 2);
  EXPECT_FALSE(Tweens::IsTweening(&a));
  EXPECT_TRUE(Tweens::IsTweening(&b));
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, KillWithCompleteBeforeTheFirstUpdateStillLandsOnTheEnd) {
  GameObject& o = Make("o", {3, 0, 0});
  Fader& f = MakeFader("f");
  Tweens::Move(o, {-1, 0, 0}, 2.0f);
  Fade(f, 0.2f, 0.9f, 2.0f);
  int called = 0;
  // The owner is the same component that the fade is keyed by, so the single Kill on f below
  // finishes the fade and this call.
  Tweens::DelayedCall(5.0f, [&] { ++called; }, false, &f);
  // No update has run, so no start value was read. Completing needs only the end value, and must
  // write it all the same.
  Tweens::Kill(&o, true);
  Tweens::Kill(&f, true);
  EXPECT_EQ(o.transform().position().x, -1);
  EXPECT_FLOAT_EQ(f.alpha, 0.9f);
  EXPECT_EQ(called, 1) << "completing a delayed call runs its action";
}

// --- lifetime ----------------------------------------------------------------------

TEST_F(TweenTest, DestroyedTargetsEndTheirTweensSilently) {
  Fader& f = MakeFader("fader");
  GameObject& mover = Make("mover");
  int completions = 0, calls = 0, writes = 0;
  Tweens::Float(f, 0, 1, 1.0f, [&](float) { ++writes; }).OnComplete([&] { ++completions; });
  Tweens::Move(mover, {5, 5, 5}, 1.0f).OnComplete([&] { ++completions; });
  Tweens::DelayedCall(0.5f, [&] { ++calls; }, false, &f);
  Tweens::DelayedCall(0.5f, [&] { ++calls; }, true, &mover);
  // This first update writes the start value, so the setter is known to work before its target
  // goes away.
  Tick(0.1f);

  GameObject::Destroy(&f.gameObject());
  GameObject::Destroy(&mover);
  world.Step();  // destruction happens at the end of the frame
  // Taken after the step, since the frame loop updates tweens too and may still call the setter
  // before the objects are destroyed.
  const int writesBefore = writes;
  // Two seconds exceed each duration and delay above, on both clocks, so anything that survived
  // the destruction would have fired by now.
  Tick(1.0f, 2);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(writes, writesBefore) << "no setter call after the target went";
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(Tweens::Kill(&mover, true), 0);
}

TEST_F(TweenTest, DelayedCallWithoutOwnerOutlivesObjects) {
  GameObject& o = Make("o");
  int calls = 0;
  // With no owner given, the call is tied to no object, and destroying o must not cancel it.
  Tweens::DelayedCall(0.3f, [&] { ++calls; });
  GameObject::Destroy(&o);
  world.Step();
  Tick(0.1f, 2);  // the frame above gave it its first update
  EXPECT_EQ(calls, 0);
  // Third step of 0.1 s after the first update, which reaches the 0.3 s delay.
  Tick(0.1f);
  EXPECT_EQ(calls, 1);
}

// --- clocks ------------------------------------------------------------------------

TEST_F(TweenTest, UnscaledTweensRunOnRealTimeOnly) {
  GameObject& scaled = Make("scaled");
  GameObject& unscaled = Make("unscaled");
  int calls = 0;
  Tweens::Move(scaled, {1, 0, 0}, 0.5f);
  Tweens::Move(unscaled, {1, 0, 0}, 0.5f).SetUpdate(true).SetEase(Ease::Linear);
  // The third argument puts the call on real time, like SetUpdate(true) does for a tween.
  Tweens::DelayedCall(0.5f, [&] { ++calls; }, true);
  TickUnscaledOnly(0.25f);
  TickUnscaledOnly(0.25f);
  // The first tick starts the tween and the second uses 0.25 of its 0.5 s, so the linear move is
  // half done.
  EXPECT_FLOAT_EQ(unscaled.transform().position().x, 0.5f);
  EXPECT_EQ(scaled.transform().position().x, 0) << "game time stands still";
  TickUnscaledOnly(0.25f);
  EXPECT_EQ(unscaled.transform().position().x, 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(scaled.transform().position().x, 0);
}

TEST_F(TweenTest, FrameLoopDrivesTweensWhileTheTimeScaleIsZero) {
  GameObject& scaled = Make("scaled");
  GameObject& unscaled = Make("unscaled");
  Tweens::Move(scaled, {1, 0, 0}, 0.5f);
  Tweens::Move(unscaled, {1, 0, 0}, 0.5f).SetUpdate(true);
  // Freezes game time only. The real delta keeps flowing through the frame loop, so the unscaled
  // move can finish.
  Time::SetTimeScale(0);
  world.StepSeconds(1.0f);
  EXPECT_EQ(unscaled.transform().position().x, 1);
  EXPECT_EQ(scaled.transform().position().x, 0);
  Time::SetTimeScale(1);
  // The frozen tween was held and not dropped: once game time runs again, one second is ample for
  // its 0.5 s.
  world.StepSeconds(1.0f);
  EXPECT_EQ(scaled.transform().position().x, 1);
}

// --- rotation ----------------------------------------------------------------------

// Degrees; float acos near 1 reads a few hundredths of a degree of noise.
float AngleBetween(glm::quat a, glm::quat b) {
  // The dot product of unit quaternions is the cosine of half the angle, hence the factor 2: a 20
  // degree turn gives cos 10. The absolute value treats q and -q as the same rotation, and min
  // keeps rounding above 1 from turning acos into NaN.
  return glm::degrees(2 * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}
// Above that noise, yet far below 10 degrees, the smallest half turn among the cases below.
constexpr float kAngleTolerance = 0.1f;

struct TurnCase {
  glm::vec3 from, to;
  glm::vec3 midway;  // Euler angles of the short way's midpoint
};

TEST_F(TweenTest, RotationTakesTheShortestWay) {
  const TurnCase cases[] = {
      {{0, 350, 0}, {0, 10, 0}, {0, 0, 0}},  // across 0, not back through 180
      {{0, 10, 0}, {0, 350, 0}, {0, 0, 0}},
      {{0, 0, 0}, {0, 270, 0}, {0, 315, 0}},  // 270 is -90 away
      {{0, 0, 170}, {0, 0, -170}, {0, 0, 180}},
      {{0, 0, 0}, {0, 720 + 30, 0}, {0, 15, 0}},  // whole turns add nothing
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "from y/z " << c.from.y << "/" << c.from.z << " to " << c.to.y << "/"
                                    << c.to.z);
    GameObject& o = Make("spinner");
    o.transform().SetEulerAngles(c.from);
    // Angle of the short way, at most 180 degrees: from 350 to 10 it is 20, not 340.
    const float span = AngleBetween(Transform::EulerToQuat(c.from), Transform::EulerToQuat(c.to));
    Tweens::Rotate(o, c.to, 1.0f).SetEase(Ease::Linear);
    Tick(0.5f, 2);
    EXPECT_LT(AngleBetween(o.transform().rotation(), Transform::EulerToQuat(c.midway)), kAngleTolerance);
    // At half time with linear easing the object must be half the span from its start, for example
    // 10 degrees after 350. This also catches a tween that reaches the midpoint too early or too
    // late.
    EXPECT_NEAR(AngleBetween(o.transform().rotation(), Transform::EulerToQuat(c.from)), span / 2, kAngleTolerance);
    Tick(0.5f);
    EXPECT_LT(AngleBetween(o.transform().rotation(), Transform::EulerToQuat(c.to)), kAngleTolerance);
  }
}

TEST_F(TweenTest, WorldAndLocalRotationUnderARotatedParent) {
  GameObject& parent = Make("parent");
  parent.transform().SetLocalEulerAngles({0, 90, 0});
  GameObject& inWorld = GameObject::Create("world", &parent);
  GameObject& local = GameObject::Create("local", &parent);
  // The target is a world rotation, so under a parent turned by 90 the local angle has to end at
  // 90.
  Tweens::Rotate(inWorld, {0, 180, 0}, 0.5f);
  Tweens::LocalRotate(local, {0, 180, 0}, 0.5f);
  Tick(0.5f, 2);
  EXPECT_LT(AngleBetween(inWorld.transform().rotation(), Transform::EulerToQuat({0, 180, 0})), kAngleTolerance);
  EXPECT_LT(AngleBetween(local.transform().localRotation(), Transform::EulerToQuat({0, 180, 0})), kAngleTolerance);
  // Local 180 on top of the parent's 90 gives 270 in the world.
  EXPECT_LT(AngleBetween(local.transform().rotation(), Transform::EulerToQuat({0, 270, 0})), kAngleTolerance);
}

// --- calls into the service from its own callbacks -----------------------------------

TEST_F(TweenTest, CompletionCanStartTheNextTweenOnTheSameTarget) {
  GameObject& o = Make("o");
  Tweens::Move(o, {1, 0, 0}, 0.5f).OnComplete([&] {
    events.push_back("first");
    Tweens::Move(o, {3, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { events.push_back("second"); });
  });
  // Start, 0.25 s, then 0.5 s: the first move completes in the third tick, and its callback adds
  // the second move during that pass.
  Tick(0.25f, 3);
  EXPECT_EQ(o.transform().position().x, 1);
  EXPECT_EQ(events, std::vector<std::string>{"first"});
  Tick(0.25f);  // the new tween's first update, in the next frame
  EXPECT_EQ(o.transform().position().x, 1);
  Tick(0.25f);
  // A quarter of the way from 1 to 3. If the new move had been updated in the pass that created
  // it, it would already be here one tick earlier.
  EXPECT_FLOAT_EQ(o.transform().position().x, 1.5f);
  Tick(0.25f, 3);
  EXPECT_EQ(o.transform().position().x, 3);
  EXPECT_EQ(events, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TweenTest, KillsAndClearsFromInsideCallbacksAreSafe) {
  GameObject& a = Make("a");
  GameObject& b = Make("b");
  Fader& f = MakeFader("f");
  Tweens::Move(a, {9, 0, 0}, 5.0f).OnComplete([&] { events.push_back("a long"); });
  Tweens::Scale(b, {3, 3, 3}, 5.0f).OnComplete([&] { events.push_back("b"); });
  Tweens::DelayedCall(0.1f, [&] {
    events.push_back("delay");
    EXPECT_EQ(Tweens::Kill(&a), 1);
    // Completing b runs its OnComplete inside this Kill, so "b" is recorded right after "delay".
    // The plain kill of a above records nothing.
    EXPECT_EQ(Tweens::Kill(&b, true), 1);
  });
  // A setter that kills its own tween on the second write.
  Tweens::Float(f, 0, 1, 1.0f, [&](float v) {
    f.Set(v);
    // The first write is the start value, so this happens in the second update. The service must
    // cope with the tween ending while its own setter is on the stack, and must not call
    // OnComplete afterwards.
    if (f.writes == 2) Tweens::Kill(&f, false);
  }).OnComplete([&] { events.push_back("fader"); });

  Tick(0.1f, 4);
  EXPECT_EQ(events, (std::vector<std::string>{"delay", "b"}));
  EXPECT_EQ(b.transform().localScale(), glm::vec3(3, 3, 3));
  EXPECT_LT(a.transform().position().x, 9);
  EXPECT_EQ(f.writes, 2);
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  // Clearing everything from a completion ends the rest of the pass quietly.
  Tweens::DelayedCall(0, [] { TweenService::Clear(); });
  Tweens::Move(a, {0, 0, 0}, 1.0f).OnComplete([&] { events.push_back("cleared"); });
  Tick(0.1f, 3);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  EXPECT_EQ(events.back(), "b");
}

TEST_F(TweenTest, SelfRearmingZeroDelayRunsOncePerFrame) {
  int runs = 0;
  std::function<void()> poll = [&] {
    ++runs;
    // A call added during a pass waits for the next one. If it ran in the same pass, runs would
    // jump to 5 in the first frame, and without the limit the pass would not end.
    if (runs < 5) Tweens::DelayedCall(0, poll);
  };
  Tweens::DelayedCall(0, poll);
  for (int frame = 1; frame <= 5; ++frame) {
    Tick(0.016f);
    EXPECT_EQ(runs, frame);
  }
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  GameObject& o = Make("o");
  Tweens::DelayedCall(0, [] { throw std::runtime_error("boom"); });
  // Made after the throwing call and due in the same pass, so its arrival at 1 shows that the
  // exception did not cut the pass short.
  Tweens::Move(o, {1, 0, 0}, 0.0f);
  Tick(0.1f);
  EXPECT_TRUE(world.log().Contains("Tween callback failed: boom", LogLevel::Error));
  EXPECT_EQ(o.transform().position().x, 1);
}

TEST_F(TweenTest, HandlesOfEndedTweensDoNothing) {
  GameObject& o = Make("o");
  TweenHandle h = Tweens::Move(o, {1, 0, 0}, 0.5f);
  EXPECT_FLOAT_EQ(h.Duration(), 0.5f);
  Tick(0.5f, 2);
  EXPECT_FALSE(h.IsActive());
  int calls = 0;
  // Setters on an ended handle are ignored but still return something to chain on. The callback is
  // not kept, so the completing kill below has nothing to run.
  h.SetEase(Ease::Linear).SetDelay(1).SetUpdate(true).OnComplete([&] { ++calls; });
  h.Kill(true);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(h.Duration(), 0);
  EXPECT_FALSE(TweenHandle().IsActive());
}

}  // namespace
}  // namespace tween_test
