// The two analytics components on their own, against the scriptable SDK fakes:
// the dependency check's outcomes, the events and their log lines, and the
// app-events SDK's start-up paths.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "doubles/ScopedFakeServices.h"
#include "platform/MainThreadQueue.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "services/FBAnalytics.h"
#include "services/FirebaseAnalytics.h"
#include "support/TestWorld.h"

using namespace kelvano;
using engine::DependencyStatus;
using engine::FakeReportThread;
using engine::LogLevel;

namespace {

// Plays the part of the analytics SDKs through fakes and checks what the two components send, log
// and do to the game's time scale. Make loads a scene holding one component, steps a frame so that
// it starts, and returns it. What start-up depends on, such as the default app handle or whether
// the SDK is already initialised, has to be set on the fakes before Make. After that a test
// completes the pending request by hand or lets the fake do so, and steps a frame where the result
// has to cross to the main thread.
class AnalyticsComponentsTest : public ::testing::Test {
 protected:
  // A scene with nothing but the component; one frame later it has started.
  template <class T>
  T& Make() {
    world.LoadScene("analytics", [](engine::Scene&) {
      engine::GameObject& object = engine::GameObject::Create(T::FullName());
      object.AddComponent<T>();
    });
    world.Step();
    return T::Instance();
  }

  // Declared before the world, so it is destroyed after it and the components never outlive the
  // services they were given.
  engine::ScopedFakeServices fakes;
  testing_support::TestWorld world;
};

// How the dependency check ends, and whether its result comes on the calling thread or on a
// worker.
struct CheckCase {
  DependencyStatus status;
  FakeReportThread thread;
};

class DependencyCheckTest : public AnalyticsComponentsTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(DependencyCheckTest, OnlyAnAvailableSdkStoresTheHandleAndSendsInit) {
  const CheckCase c = GetParam();
  fakes.Analytics().SetReportThread(c.thread);
  // Set for every status, so an empty handle in the failing cases shows that the component did not
  // take it, not that there was none.
  fakes.Analytics().SetDefaultApp({"app-handle"});
  FirebaseAnalytics& analytics = Make<FirebaseAnalytics>();
  EXPECT_TRUE(world.log().Contains("Init FirebaseAnalytics", LogLevel::Info));
  ASSERT_EQ(fakes.Analytics().DependencyChecks(), 1);

  // Level events are handed over while the check is still out.
  analytics.SendLogStartLevel(1);
  // No frame is stepped between this and the checks below, so the component has to finish its work
  // on whichever thread reports.
  fakes.Analytics().CompleteDependencyCheck(c.status);
  const std::string name(engine::DependencyStatusName(c.status));
  EXPECT_TRUE(world.log().Contains("FirebaseAnalytics" + name, LogLevel::Info));

  const bool available = c.status == DependencyStatus::Available;
  // Order counts: StartLevel_1 went out while the check was pending, so INIT_FIREBASE can only
  // come second, and only if the SDK is available.
  std::vector<std::string> expected = {"StartLevel_1"};
  if (available) expected.push_back("INIT_FIREBASE");
  EXPECT_EQ(fakes.Analytics().EventNames(), expected);
  EXPECT_EQ(analytics.firebaseApp().ToString(), available ? "app-handle" : "");
  // The label and the handle are joined with nothing between them, hence "firebaseAppapp-handle";
  // the line with the status name above is built the same way.
  EXPECT_EQ(world.log().Contains("firebaseAppapp-handle", LogLevel::Info), available);
  EXPECT_EQ(world.log().Contains("Could not resolve all Firebase dependencies: " + name, LogLevel::Error), !available);

  // Nothing of the continuation needs the main thread, so nothing was posted.
  EXPECT_EQ(engine::MainThreadQueue::Pending(), 0u);
  analytics.SendLogRestartLevel(1);
  EXPECT_EQ(fakes.Analytics().EventNames().back(), "RestartLevel_1") << "a failed check does not stop level events";
}

// The available status runs on both threads because it does the most work: it stores the handle
// and sends an event. The failing statuses take one thread each.
INSTANTIATE_TEST_SUITE_P(Statuses, DependencyCheckTest,
                         ::testing::Values(CheckCase{DependencyStatus::Available, FakeReportThread::Caller},
                                           CheckCase{DependencyStatus::Available, FakeReportThread::Worker},
                                           CheckCase{DependencyStatus::Missing, FakeReportThread::Worker},
                                           CheckCase{DependencyStatus::UpdateRequired, FakeReportThread::Caller},
                                           CheckCase{DependencyStatus::PermissionDenied, FakeReportThread::Worker}));

TEST_F(AnalyticsComponentsTest, LevelEventsAreNamedWithTheLevelAndLoggedAsPlainLines) {
  FirebaseAnalytics& analytics = Make<FirebaseAnalytics>();
  struct Case {
    // A pointer to the member function lets one loop drive the three senders.
    void (FirebaseAnalytics::*send)(int);
    int level;
    const char* name;
  };
  const Case cases[] = {{&FirebaseAnalytics::SendLogStartLevel, 1, "StartLevel_1"},
                        {&FirebaseAnalytics::SendLogEndLevel, 1, "CompleteLevel_1"},
                        {&FirebaseAnalytics::SendLogRestartLevel, 1, "RestartLevel_1"},
                        {&FirebaseAnalytics::SendLogStartLevel, 120, "StartLevel_120"},
                        {&FirebaseAnalytics::SendLogEndLevel, 37, "CompleteLevel_37"}};
  for (const Case& c : cases) {
    // Clearing both records for each row removes the start-up lines and the previous event, so the
    // counts of one below refer to this call alone.
    world.log().Clear();
    fakes.Analytics().ClearRecords();
    (analytics.*c.send)(c.level);
    ASSERT_EQ(world.log().Lines().size(), 1u) << c.name;
    EXPECT_EQ(world.log().Lines()[0].text, c.name);
    // An event is news, not a fault: a browser's console would show an error line in red.
    EXPECT_EQ(world.log().Lines()[0].level, LogLevel::Info) << c.name;
    ASSERT_EQ(fakes.Analytics().Events().size(), 1u) << c.name;
    EXPECT_EQ(fakes.Analytics().Events()[0].name, c.name);
    // The level travels in the event's name only, never as a parameter.
    EXPECT_TRUE(fakes.Analytics().Events()[0].parameters.empty());
  }
}

TEST_F(AnalyticsComponentsTest, TheComponentSurvivesASceneChange) {
  FirebaseAnalytics* first = &Make<FirebaseAnalytics>();
  // The new scene creates nothing, so a component found afterwards can only be the one carried
  // over.
  world.LoadScene("other", [](engine::Scene&) {});
  world.Step();
  ASSERT_TRUE(FirebaseAnalytics::IsAwake());
  EXPECT_EQ(&FirebaseAnalytics::Instance(), first);
  // A second instance would have started a check of its own, so a count still at one rules out a
  // replacement that came and went.
  EXPECT_EQ(fakes.Analytics().DependencyChecks(), 1);
}

// --- app-events SDK -----------------------------------------------------------------

struct AppEventsCase {
  const char* what;
  bool initializedBefore;
  std::optional<bool> initSucceeds;  // empty: not asked to initialise
  // What the test expects: an SDK already up gets no initialise call and one activation, while one
  // that fails gets one call and no activation.
  int initializeCalls;
  int activations;
  const char* line;
};

class AppEventsStartTest : public AnalyticsComponentsTest, public ::testing::WithParamInterface<AppEventsCase> {};

TEST_P(AppEventsStartTest, ActivatesOnlyAnInitialisedSdk) {
  const AppEventsCase c = GetParam();
  fakes.AppEvents().SetReportThread(FakeReportThread::Worker);
  fakes.AppEvents().SetInitialized(c.initializedBefore);
  Make<FBAnalytics>();
  EXPECT_TRUE(world.log().Contains("Facebook SDK START"));
  // This asks whether the optional holds a value, not whether that value is true: the failing row
  // holds false and must still complete the request.
  if (c.initSucceeds) fakes.AppEvents().CompleteInitialize(*c.initSucceeds);
  world.Step();  // the completion reaches the main thread
  EXPECT_EQ(fakes.AppEvents().InitializeCalls(), c.initializeCalls) << c.what;
  EXPECT_EQ(fakes.AppEvents().ActivateCalls(), c.activations) << c.what;
  EXPECT_TRUE(world.log().Contains(c.line)) << c.what;
}

// The endings _1 and _2 of the log lines tell the two successful paths apart, since both activate
// once.
INSTANTIATE_TEST_SUITE_P(
    Paths, AppEventsStartTest,
    ::testing::Values(AppEventsCase{"already up", true, std::nullopt, 0, 1, "Initialize the Facebook SDK_1"},
                      AppEventsCase{"comes up", false, true, 1, 1, "Initialize the Facebook SDK_2"},
                      AppEventsCase{"fails", false, false, 1, 0, "Failed to Initialize the Facebook SDK"}));

TEST_F(AnalyticsComponentsTest, TheGameStopsWhileTheAppEventsSdkCoversIt) {
  fakes.AppEvents().SetReportThread(FakeReportThread::Worker);
  // The fake completes the initialisation by itself, so this test needs no CompleteInitialize
  // call.
  fakes.AppEvents().SetAutoInitialize(true);
  Make<FBAnalytics>();
  world.Step();
  fakes.AppEvents().ReportGameShown(false);
  // The report comes from a worker thread, and the time scale changes only once a frame has
  // brought it to the main thread.
  world.Step();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  fakes.AppEvents().ReportGameShown(true);
  world.Step();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AnalyticsComponentsTest, AppEventsCarryTheirValueAndParameters) {
  fakes.AppEvents().SetAutoInitialize(true);
  FBAnalytics& fb = Make<FBAnalytics>();
  fb.LogEvent("purchase", 2.5f, {{"item", std::string("skin_3")}, {"coins", std::int64_t{150}}});
  const auto events = fakes.AppEvents().AppEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "purchase");
  EXPECT_EQ(events[0].value, 2.5f);
  // The parameters are expected in name order, "coins" before "item", although they were passed
  // the other way round. The number must stay a 64-bit integer and not become text.
  EXPECT_EQ(events[0].parameters, (std::vector<engine::AnalyticsParameter>{{"coins", std::int64_t{150}},
                                                                           {"item", std::string("skin_3")}}));
}

}  // namespace
