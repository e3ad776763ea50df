// The game's notification channel at every launch, the reminders it can plan,
// and the desktop service's record of both.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "analytics/GameRun.h"
#include "doubles/FakeServices.h"
#include "platform/Application.h"
#include "platform/services/DesktopNotificationService.h"
#include "platform/services/Services.h"
#include "services/NotificationsController.h"

using namespace kelvano;
using Clock = std::chrono::system_clock;

namespace {

// Installs one notification service for a scope.
template <class S>
struct Installed {
  // Held by value, so it is destroyed only after the destructor body below has run.
  S service;
  template <class... A>
  explicit Installed(A&&... args) : service(std::forward<A>(args)...) {
    // Services is handed the address of the member, so an Installed must stay where it was built
    // for as long as the service is in use.
    engine::Services::SetNotifications(&service);
  }
  // Clears the global pointer while the service still exists; members die after this body, so no
  // caller is left with a dangling address.
  ~Installed() { engine::Services::SetNotifications(nullptr); }
};

void ExpectGameChannel(const engine::NotificationChannel& c) {
  EXPECT_EQ(c.id, "lanternfoxplay");
  EXPECT_EQ(c.name, "Default Channel");
  EXPECT_EQ(c.description, "Generic Notifications");
  EXPECT_EQ(c.importance, engine::NotificationImportance::High);
  // The number is pinned beside the enum name because the desktop record stores the importance as
  // a plain 4.
  EXPECT_EQ(static_cast<int>(c.importance), 4);
  EXPECT_TRUE(c.showBadge);
}

// Exceptions are turned off, so a missing or malformed file gives a discarded value that
// is_object() reports as false, and the test fails instead of throwing.
nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(NotificationChannelTest, EveryLaunchRegistersTheGameChannel) {
  testing_support::TempDir dir;
  // Both passes use one folder, so the second is a relaunch of the same install. The fake is new
  // each time, so its single channel can only come from that launch.
  for (int launch = 1; launch <= 2; ++launch) {
    Installed<engine::FakeNotificationService> fake;
    analytics_test::GameRun run(dir.path());
    run.Launch();
    // ASSERT, because the next line indexes the first channel.
    ASSERT_EQ(fake.service.Channels().size(), 1u) << "launch " << launch;
    ExpectGameChannel(fake.service.Channels()[0]);
  }
}

TEST(NotificationChannelTest, TheDesktopServiceRecordsTheChannelOfEachLaunch) {
  testing_support::TempDir dir;
  const std::string file = dir.File("notifications.json");
  for (int launch = 1; launch <= 2; ++launch) {
    // The desktop record outlives the service that wrote it. Removing it first means the second
    // launch has to write the channel itself; on the first pass there is nothing to remove, which
    // is no error.
    std::filesystem::remove(file);
    // The service gets no folder here. GameRun's constructor sets the data path afterwards, and
    // the record is expected under that path.
    Installed<engine::DesktopNotificationService> desktop;
    analytics_test::GameRun run(dir.path());
    run.Launch();
    // Read while the run and the service are both alive, so the record has to be written during
    // the launch and not at shutdown.
    const nlohmann::json doc = ReadJson(file);
    ASSERT_TRUE(doc.is_object()) << "launch " << launch;
    ASSERT_EQ(doc["channels"].size(), 1u);
    // Compares the whole object, so an extra or missing key fails as well as a wrong value.
    EXPECT_EQ(doc["channels"][0],
              (nlohmann::json{{"id", "lanternfoxplay"}, {"name", "Default Channel"},
                              {"description", "Generic Notifications"}, {"importance", 4}, {"showBadge", true}}));
    EXPECT_TRUE(doc["scheduled"].empty());
  }
}

// Runs the controller alone in a small scene, without the rest of the game, against the fake
// service.
class NotificationsControllerTest : public ::testing::Test {
 protected:
  NotificationsControllerTest() {
    // The tests compare localised texts such as "Next", so the language must not depend on the
    // machine.
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    world.LoadScene("notifications", [](engine::Scene&) {
      engine::GameObject::Create("NotificationsController").AddComponent<NotificationsController>();
    });
    // Lets a frame pass so the component's hooks can run before a test asks for Instance().
    world.Step();
  }

  // Declared before the world, so the service is installed before the scene is loaded and is
  // removed only after the world has been torn down.
  Installed<engine::FakeNotificationService> fake;
  testing_support::TestWorld world;
};

TEST_F(NotificationsControllerTest, APlannedReminderIsLocalisedAndRepeatsInHours) {
  NotificationsController& c = NotificationsController::Instance();
  const Clock::time_point at = Clock::now() + std::chrono::hours(5);
  // The second argument is a localisation key, not the text shown, and the fourth is the repeat
  // interval in hours.
  c.UpdatePlan(at, "button_next", 24, "icon_small", "icon_large");
  c.UpdatePlan(at + std::chrono::hours(1), "button_restart", 1.5f, "", "");
  const auto& scheduled = fake.service.Scheduled();
  ASSERT_EQ(scheduled.size(), 2u) << "a new plan keeps the earlier ones";
  const engine::Notification& n = scheduled[0].notification;
  EXPECT_EQ(scheduled[0].channelId, "lanternfoxplay");
  EXPECT_EQ(n.title, engine::Application::ProductName());
  EXPECT_EQ(n.text, "Next");
  EXPECT_EQ(n.smallIcon, "icon_small");
  EXPECT_EQ(n.largeIcon, "icon_large");
  EXPECT_EQ(n.number, 1);
  EXPECT_TRUE(n.autoCancel);
  // The fake keeps the time exactly as given, so any rounding on the way through the controller
  // would show here.
  EXPECT_EQ(n.fireTime, at);
  EXPECT_EQ(n.repeatInterval, std::chrono::hours(24));
  EXPECT_EQ(scheduled[1].notification.text, "Restart");
  // 1.5 hours is 90 minutes; an interval cut to whole hours would come out as 60 and fail.
  EXPECT_EQ(scheduled[1].notification.repeatInterval, std::chrono::minutes(90));

  c.DeleteAllNotification();
  // One bulk call is expected, not one cancellation for each reminder.
  EXPECT_EQ(fake.service.CancelAllCalls(), 1);
  EXPECT_TRUE(fake.service.Pending().empty());
}

TEST_F(NotificationsControllerTest, ABrokenRepeatIntervalPlansASingleReminder) {
  size_t planned = 0;
  // Each value slips past a different simple check: NaN compares false with everything, so a test
  // for "zero or less" misses it, and infinity is positive but fits no integer duration.
  for (float repeat : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    NotificationsController::Instance().UpdatePlan(Clock::now(), "button_next", repeat, "", "");
    // The reminder itself must still be planned: the count goes 1, 2, 3, 4 over the four values,
    // and only the repeat is dropped.
    ASSERT_EQ(fake.service.Scheduled().size(), ++planned);
    EXPECT_EQ(fake.service.Scheduled().back().notification.repeatInterval.count(), 0) << repeat;
  }
}

// --- the desktop service -------------------------------------------------------------

engine::NotificationChannel Channel(const std::string& id, const std::string& name = "Default Channel") {
  engine::NotificationChannel c;
  c.id = id;
  c.name = name;
  c.description = "Generic Notifications";
  c.importance = engine::NotificationImportance::High;
  return c;
}

engine::Notification Reminder(const std::string& text, Clock::time_point at) {
  engine::Notification n;
  n.title = "Kelvano";
  n.text = text;
  n.number = 1;
  n.autoCancel = true;
  // Cut to whole seconds, the precision of the record's "2030-01-02T03:04:05Z" form. A time ending
  // in 05.750 becomes 05 here, so it still compares equal after being written and read back.
  n.fireTime = std::chrono::time_point_cast<std::chrono::seconds>(at);
  n.repeatInterval = std::chrono::hours(24);
  return n;
}

TEST(DesktopNotificationServiceTest, PlansOutliveTheProcessUntilCancelled) {
  testing_support::TempDir dir;
  const Clock::time_point at = Clock::now() + std::chrono::hours(3);
  int first = 0;
  {
    // The block stands for the first process: this service is gone before the next one opens the
    // same folder.
    engine::DesktopNotificationService s(dir.path());
    EXPECT_EQ(s.Schedule(Reminder("early", at), "lanternfoxplay"), -1) << "no channel yet";
    // Registered twice under one id with different names, so the later check can tell an update
    // from a second entry.
    s.RegisterChannel(Channel("lanternfoxplay", "Old name"));
    s.RegisterChannel(Channel("lanternfoxplay"));
    first = s.Schedule(Reminder("Come back!", at), "lanternfoxplay");
    EXPECT_GT(first, 0);
    // A registered channel does not help a reminder that names another one; it gets -1 and is not
    // stored.
    EXPECT_EQ(s.Schedule(Reminder("other", at), "unknown"), -1);
  }
  // Has only the folder in common with the first service, so whatever it knows was read from the
  // record.
  engine::DesktopNotificationService next(dir.path());
  ASSERT_EQ(next.Channels().size(), 1u) << "registering again updates the channel";
  EXPECT_EQ(next.Channels()[0].name, "Default Channel");
  ASSERT_EQ(next.Planned().size(), 1u);
  const engine::Notification& n = next.Planned()[0].notification;
  EXPECT_EQ(next.Planned()[0].id, first);
  EXPECT_EQ(n.text, "Come back!");
  EXPECT_EQ(n.fireTime, std::chrono::time_point_cast<std::chrono::seconds>(at));
  EXPECT_EQ(n.repeatInterval, std::chrono::hours(24));
  EXPECT_TRUE(n.autoCancel);

  const int second = next.Schedule(Reminder("again", at), "lanternfoxplay");
  EXPECT_NE(second, first) << "ids go on from the stored ones";
  next.Cancel(first);
  // An id that was never handed out is ignored and leaves the other plans alone.
  next.Cancel(9999);
  ASSERT_EQ(next.Planned().size(), 1u);
  EXPECT_EQ(next.Planned()[0].id, second);
  next.CancelAll();
  EXPECT_TRUE(next.Planned().empty());
  // Reads the file while the service is still alive, so cancelling has to reach the disk at once.
  EXPECT_TRUE(ReadJson(dir.File("notifications.json"))["scheduled"].empty());
  EXPECT_EQ(ReadJson(dir.File("notifications.json"))["channels"].size(), 1u) << "cancelling keeps the channel";
}

TEST(DesktopNotificationServiceTest, AnUnreadableRecordIsMovedAsideAndStartedAfresh) {
  testing_support::TempDir dir;
  const std::string file = dir.File("notifications.json");
  // A record beside a good channel, with one field wrong.
  auto planned = [](const std::string& field) {
    // The object is left open so that the field under test can be appended. That repeats a key,
    // and the JSON parser keeps the last value: with "id": 0 appended, the record has id 0, not 1.
    std::string record = R"({"id": 1, "channel": "lanternfoxplay", "number": 1, "fireTime": "2030-01-02T03:04:05Z",
                             "repeatSeconds": 86400)";
    return R"({"channels": [{"id": "lanternfoxplay"}], "scheduled": [)" + record + ", " + field + "}]}";
  };
  // The first four are bad syntax, a wrong type, a plan with missing fields, and a number too
  // large for a double under an otherwise unused key. The last importance is 2^32 + 4, which cut
  // to 32 bits would pass as a valid 4.
  const std::string bads[] = {
      "{ not json",
      "{\"channels\": 3}",
      "{\"channels\": [], \"scheduled\": [{\"id\": 1}]}",
      "{\"channels\": [], \"scheduled\": [], \"x\": 1e400}",
      planned(R"("id": 2147483648)"),           // beyond an int: was cut to a negative id
      planned(R"("id": 0)"),
      planned(R"("number": 1e10)"),
      planned(R"("repeatSeconds": 1e30)"),
      planned(R"("fireTime": "9999-12-31T23:59:59Z")"),  // beyond the clock: came back as 1816
      planned(R"("fireTime": "2030-02-31T00:00:00Z")"),  // no such day: the calendar carried it to March
      R"({"channels": [{"id": "lanternfoxplay", "importance": 4294967300}], "scheduled": []})",
  };
  for (const std::string& bad : bads) {
    // Empties the folder between cases; a file moved aside by the previous case would otherwise be
    // counted again.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(e.path());
    std::ofstream(file) << bad;
    engine::LogCapture log;
    engine::DesktopNotificationService s(dir.path());
    // Registering makes the service write a new record, which the last check of the loop reads
    // back.
    s.RegisterChannel(Channel("lanternfoxplay"));
    EXPECT_TRUE(log.Contains("is unreadable", engine::LogLevel::Warning)) << bad;
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().rfind("notifications.json.corrupt-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1) << bad;
    EXPECT_EQ(ReadJson(file)["channels"].size(), 1u) << bad;
  }
}

// Ids are handed out upwards; the top one does not wrap into negative ids.
TEST(DesktopNotificationServiceTest, IdsStayPositiveAndDistinctPastTheTopId) {
  testing_support::TempDir dir;
  std::ofstream(dir.File("notifications.json"))
      << R"({"channels": [{"id": "lanternfoxplay"}], "scheduled": [{"id": 2147483646, "channel": "lanternfoxplay",
            "fireTime": "2030-01-02T03:04:05Z"}, {"id": 1, "channel": "lanternfoxplay",
            "fireTime": "2030-01-02T03:04:05Z"}]})";
  engine::DesktopNotificationService s(dir.path());
  const Clock::time_point at = Clock::now() + std::chrono::hours(1);
  // The highest stored id is 2147483646, so the next one is 2147483647, the largest a 32-bit int
  // holds.
  const int top = s.Schedule(Reminder("a", at), "lanternfoxplay");
  // Counting on would overflow, so the search starts again from the bottom: 1 is taken by a stored
  // plan, which leaves 2.
  const int next = s.Schedule(Reminder("b", at), "lanternfoxplay");
  EXPECT_EQ(top, 2147483647);
  EXPECT_EQ(next, 2) << "the smallest free id";
  EXPECT_EQ(s.Planned().size(), 4u);
}

// A kill between writing the temporary file and renaming it leaves the
// temporary file behind; the next start removes it, as the profile's does.
TEST(DesktopNotificationServiceTest, TemporaryFilesOfAnInterruptedWriteAreRemoved) {
  testing_support::TempDir dir;
  std::ofstream(dir.File("notifications.json.tmp-4242")) << "{\"channels\": [";
  std::ofstream(dir.File("notifications.json.tmp-77")) << "";
  engine::DesktopNotificationService s(dir.path());
  // The half-written file is not mistaken for a record.
  EXPECT_TRUE(s.Planned().empty());
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  // Also shows that starting alone writes no record. The message is evaluated only on failure, so
  // names[0] is not touched when the list is empty.
  EXPECT_TRUE(names.empty()) << names[0];
}

}  // namespace
