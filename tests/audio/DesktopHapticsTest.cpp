/*
 * Checks the desktop haptics, which answers each request with a log line, and the pattern
 * functions that turn a haptic type and strength into buzz lengths. The logging tests read the
 * lines back through a LogCapture, while the pattern test compares the light and strong version of
 * each request. Preparation is state kept by the haptics object: it lasts until Release, and a
 * later pulse brings it back.
 */
#include "platform/services/DesktopHaptics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"

namespace {

using engine::HapticType;

TEST(DesktopHaptics, LogsEveryPulseTypeAtDebugLevel) {
  const std::pair<HapticType, const char*> cases[] = {
      {HapticType::Selection, "Selection"},     {HapticType::Success, "Success"},
      {HapticType::Warning, "Warning"},         {HapticType::Failure, "Failure"},
      {HapticType::LightImpact, "LightImpact"}, {HapticType::MediumImpact, "MediumImpact"},
      {HapticType::HeavyImpact, "HeavyImpact"},
  };
  engine::DesktopHaptics haptics;
  for (auto [type, name] : cases) {
    // A fresh capture for each type, so a line logged for an earlier type cannot satisfy this
    // one's checks.
    engine::LogCapture log;
    haptics.Pulse(type, false, engine::HapticStrength::Strong);
    haptics.Pulse(type, false, engine::HapticStrength::Light);
    EXPECT_TRUE(log.Contains(std::string("Haptics: pulse ") + name + ", strong", engine::LogLevel::Debug)) << name;
    EXPECT_TRUE(log.Contains(std::string("Haptics: pulse ") + name + ", light", engine::LogLevel::Debug)) << name;
  }
  engine::LogCapture log;
  haptics.Vibrate(engine::HapticStrength::Light);
  haptics.VibrateDefault(engine::HapticStrength::Strong);
  EXPECT_TRUE(log.Contains("Haptics: vibration, light", engine::LogLevel::Debug));
  EXPECT_TRUE(log.Contains("Haptics: default vibration, strong", engine::LogLevel::Debug));
}

// A second Prepare logs nothing, so the count stays at 1. The pulse after Release prepares by
// itself and brings it to 2, with no explicit call needed.
TEST(DesktopHaptics, PulseAfterReleasePreparesAgain) {
  engine::LogCapture log;
  engine::DesktopHaptics haptics;
  haptics.Prepare();
  haptics.Prepare();
  EXPECT_EQ(log.Count("Haptics: prepared"), 1);
  haptics.Release();
  EXPECT_FALSE(haptics.Prepared());
  haptics.Pulse(HapticType::Success, true, engine::HapticStrength::Strong);
  EXPECT_TRUE(haptics.Prepared());
  EXPECT_EQ(log.Count("Haptics: prepared"), 2);
  EXPECT_EQ(log.Count("Haptics: released"), 1);
}

// A phone's motor tells light from strong only by how long it runs: every
// request is shorter at light, in the same rhythm (as many buzzes and pauses).
TEST(DesktopHaptics, LightPatternsAreShorterThanStrongInTheSameRhythm) {
  auto total = [](const std::vector<int>& p) {
    int on = 0;
    // Even places hold buzzes and odd places pauses, so only every second entry is added: {10, 50,
    // 20} gives 30.
    for (size_t i = 0; i < p.size(); i += 2) on += p[i];
    return on;
  };
  std::vector<std::pair<std::vector<int>, std::vector<int>>> pairs;
  // Types are made from the numbers 0 to 6; one numbered higher would go unchecked unless the
  // bound is raised.
  for (int t = 0; t <= 6; ++t)
    pairs.emplace_back(engine::VibrationPattern(static_cast<HapticType>(t), engine::HapticStrength::Light),
                       engine::VibrationPattern(static_cast<HapticType>(t), engine::HapticStrength::Strong));
  pairs.emplace_back(engine::DefaultVibrationPattern(engine::HapticStrength::Light),
                     engine::DefaultVibrationPattern(engine::HapticStrength::Strong));
  pairs.emplace_back(engine::PlainVibrationPattern(engine::HapticStrength::Light),
                     engine::PlainVibrationPattern(engine::HapticStrength::Strong));
  for (const auto& [light, strong] : pairs) {
    // An odd length also means at least one entry, so light[0] below exists.
    ASSERT_EQ(light.size() % 2, 1u) << "a pattern ends on a buzz";
    ASSERT_EQ(light.size(), strong.size());
    for (size_t i = 1; i < light.size(); i += 2) EXPECT_EQ(light[i], strong[i]) << "the pauses stay";
    EXPECT_GE(light[0], 8) << "too short to be felt";
    // Strong must buzz at least twice as long in total: if light adds up to 30, strong needs 60 or
    // more.
    EXPECT_GE(total(strong), 2 * total(light));
  }
  // Three entries are two buzzes around one pause; five are three buzzes with two pauses.
  EXPECT_EQ(engine::VibrationPattern(HapticType::Success, engine::HapticStrength::Light).size(), 3u);
  EXPECT_EQ(engine::VibrationPattern(HapticType::Failure, engine::HapticStrength::Strong).size(), 5u);
}

}  // namespace
