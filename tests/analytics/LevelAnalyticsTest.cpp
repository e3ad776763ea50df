// The level events a real play sends, through the desktop SDKs into their
// files: first level started, failed, restarted from the fail screen and won.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analytics/GameRun.h"
#include "game/KelvanoGame.h"
#include "game/ScreenFail.h"
#include "game/ScreenWin.h"
#include "platform/services/DesktopAnalyticsSdk.h"
#include "platform/services/DesktopAppEventsSdk.h"
#include "platform/services/Services.h"
#include "profile/DataManager.h"
#include "services/FirebaseAnalytics.h"

using namespace kelvano;

namespace {

std::vector<nlohmann::json> ReadLines(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << "not one JSON object per line: " << line;
    lines.push_back(j);
  }
  return lines;
}

std::vector<std::string> Names(const std::vector<nlohmann::json>& lines) {
  std::vector<std::string> names;
  for (const auto& j : lines) names.push_back(j.value("name", "<none>"));
  return names;
}

class LevelAnalyticsTest : public ::testing::Test {
 protected:
  LevelAnalyticsTest() {
    engine::Services::SetAnalytics(&analytics);
    engine::Services::SetAppEvents(&appEvents);
  }
  ~LevelAnalyticsTest() override {
    analytics.WaitForChecks();
    engine::Services::SetAnalytics(nullptr);
    engine::Services::SetAppEvents(nullptr);
  }

  testing_support::TempDir dir;
  engine::DesktopAnalyticsSdk analytics;
  engine::DesktopAppEventsSdk appEvents;
};

TEST_F(LevelAnalyticsTest, FailRestartAndWinOfTheFirstLevelReachTheFileInOrder) {
  analytics_test::GameRun run(dir.path());
  run.Launch();
  // The dependency check answers on its own thread; let it finish before play
  // so the order in the file is the order of the game's calls.
  analytics.WaitForChecks();
  ASSERT_TRUE(FirebaseAnalytics::IsAwake());
  EXPECT_EQ(FirebaseAnalytics::Instance().firebaseApp().ToString(), engine::DesktopAnalyticsSdk::kAppName);
  ASSERT_EQ(DataManager::Instance().LastLevel(), 0);

  run.bot.SetPlan(PlayerBot::Plan::MissFirstCopy);
  ASSERT_TRUE(run.Until([] { return ShownScreen<ScreenFail>(); })) << "the level never failed";
  run.bot.SetPlan(PlayerBot::Plan::Win);
  ASSERT_TRUE(run.Until([] { return ShownScreen<ScreenWin>(); })) << "the restart was never won";
  run.world.Step(2);  // the win screen's show hook
  EXPECT_EQ(DataManager::Instance().LastLevel(), 1);

  const std::vector<nlohmann::json> lines = ReadLines(dir.File("analytics.jsonl"));
  EXPECT_EQ(Names(lines), (std::vector<std::string>{"INIT_FIREBASE", "StartLevel_1", "RestartLevel_1", "StartLevel_1",
                                                     "CompleteLevel_1"}));
  for (const auto& j : lines) {
    ASSERT_TRUE(j.contains("time") && j["time"].is_string()) << j.dump();
    EXPECT_EQ(j["time"].get<std::string>().size(), std::string("2026-01-01T00:00:00.000Z").size()) << j.dump();
    EXPECT_FALSE(j.contains("parameters")) << "level events carry no parameters";
  }

  // Every level event is also a plain line of the log, with the same text.
  const engine::LogCapture& log = run.world.log();
  int startLines = 0;
  for (const engine::LogLine& l : log.Lines())
    if (l.text == "StartLevel_1") {
      EXPECT_EQ(l.level, engine::LogLevel::Info);
      ++startLines;
    }
  EXPECT_EQ(startLines, 2);
  EXPECT_TRUE(log.Contains("RestartLevel_1", engine::LogLevel::Info));
  EXPECT_TRUE(log.Contains("CompleteLevel_1", engine::LogLevel::Info));
  EXPECT_EQ(log.Count("Init FirebaseAnalytics"), 1) << "the component survives the reloads";
  EXPECT_TRUE(log.Contains("FirebaseAnalyticsAvailable", engine::LogLevel::Info));
  EXPECT_TRUE(log.Contains("firebaseAppdefault", engine::LogLevel::Info));

  // The app-events SDK: up at once, one activation for the launch.
  EXPECT_EQ(Names(ReadLines(dir.File("app_events.jsonl"))), (std::vector<std::string>{"ActivateApp"}));
  EXPECT_TRUE(log.Contains("Initialize the Facebook SDK_2"));
}

}  // namespace
