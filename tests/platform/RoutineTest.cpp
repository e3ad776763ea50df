/*
 * Runs coroutines on a component in a TestWorld and counts how far they get after a known number
 * of frames. The routines report through pointers to locals of the test, so progress can be read
 * between steps. The tests cover each kind of wait, the ways a routine is ended (by handle,
 * deactivation, destruction or exception) and delayed calls with Invoke.
 */
#include <gtest/gtest.h>

#include "platform/Routine.h"
#include "platform/Time.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

class Host : public Component {};

// Never finishes by itself. The wait comes before the increment, so starting it leaves the count
// at 0 and each resumed frame adds one.
Routine CountFrames(int* ticks) {
  while (true) {
    co_await NextFrame{};
    ++*ticks;
  }
}

Routine WaitThen(bool real, float seconds, bool* done) {
  if (real)
    co_await RealSeconds{seconds};
  else
    co_await Seconds{seconds};
  *done = true;
}

class RoutineTest : public ::testing::Test {
 protected:
  TestWorld world;
  // Declared after the world, because this initialiser already creates an object in it.
  Host& host = GameObject::Create("host").AddComponent<Host>();
};

TEST_F(RoutineTest, RunsAtOnceThenOncePerFrame) {
  int ticks = 0;
  host.StartCoroutine(CountFrames(&ticks));
  EXPECT_EQ(ticks, 0);
  world.Step(3);
  EXPECT_EQ(ticks, 3);
}

TEST_F(RoutineTest, StopsWhenItsObjectIsDeactivatedOrDestroyed) {
  int ticks = 0;
  host.StartCoroutine(CountFrames(&ticks));
  world.Step(2);
  host.gameObject().SetActive(false);
  world.Step(3);
  host.gameObject().SetActive(true);
  world.Step(3);
  EXPECT_EQ(ticks, 2) << "a deactivated object's routines do not come back";

  int other = 0;
  host.StartCoroutine(CountFrames(&other));
  world.Step(1);
  GameObject::Destroy(&host.gameObject());
  world.Step(3);
  // One tick comes from the frame before the request and one from the frame that carries it out.
  EXPECT_EQ(other, 2) << "destruction waits for the end of the frame it was asked in";
}

TEST_F(RoutineTest, StopByHandle) {
  int ticks = 0;
  auto handle = host.StartCoroutine(CountFrames(&ticks));
  world.Step(1);
  host.StopCoroutine(handle);
  world.Step(3);
  EXPECT_EQ(ticks, 1);
}

struct WaitCase {
  bool real;
  float timeScale;
  bool expectDone;
};

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, TimeScaleZeroStopsGameTimeButNotRealTime) {
  const WaitCase& c = GetParam();
  Time::SetTimeScale(c.timeScale);
  bool done = false;
  host.StartCoroutine(WaitThen(c.real, 0.5f, &done));
  // 29 frames are about 0.483 s, just short of the wait. The two that follow bring it to about
  // 0.517 s, leaving a frame to spare for rounding.
  world.Step(29);
  EXPECT_FALSE(done) << "0.5 s is 30 frames at 60 fps";
  world.Step(2);
  EXPECT_EQ(done, c.expectDone);
}

INSTANTIATE_TEST_SUITE_P(Clocks, RoutineWaitTest,
                         ::testing::Values(WaitCase{false, 1, true}, WaitCase{false, 0, false},
                                           WaitCase{true, 1, true}, WaitCase{true, 0, true}));

TEST_F(RoutineTest, UntilIsTestedOncePerFrameAndEndOfFrameFollowsTheFrame) {
  bool flag = false, passed = false;
  // The pointers are passed as parameters because a coroutine copies those into its own frame,
  // whereas a lambda's captures stay in the lambda object.
  auto waiter = [](bool* f, bool* p) -> Routine {
    co_await Until{[f] { return *f; }};
    co_await EndOfFrame{};
    *p = true;
  };
  host.StartCoroutine(waiter(&flag, &passed));
  world.Step(5);
  EXPECT_FALSE(passed);
  flag = true;
  // One frame is enough for both waits: the condition is met during it and the routine resumes at
  // its end.
  world.Step(1);
  EXPECT_TRUE(passed);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnErrorLine) {
  auto bad = []() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("routine broke");
  };
  host.StartCoroutine(bad());
  // The throw comes in the first frame; the other two show that the ended routine is not resumed
  // to log again.
  world.Step(3);
  EXPECT_EQ(world.log().Count("routine broke"), 1);
}

TEST_F(RoutineTest, InvokeRunsAfterGameSecondsUnlessTheObjectGoes) {
  int calls = 0;
  host.Invoke([&] { ++calls; }, 1.0f);
  world.StepSeconds(0.9f);
  EXPECT_EQ(calls, 0);
  // Makes 1.1 s in all, past the delay of 1 s.
  world.StepSeconds(0.2f);
  EXPECT_EQ(calls, 1);
  host.Invoke([&] { ++calls; }, 1.0f);
  // The second call is still pending when its object goes, so the two seconds that follow must not
  // add to the count.
  GameObject::Destroy(&host.gameObject());
  world.StepSeconds(2);
  EXPECT_EQ(calls, 1);
}

}  // namespace
