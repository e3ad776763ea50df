#include "platform/services/DesktopHaptics.h"

#include <gtest/gtest.h>

#include <string>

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
    // A new capture for each type, so a line left by an earlier pulse cannot satisfy this check.
    engine::LogCapture log;
    haptics.Pulse(type, false);
    EXPECT_TRUE(log.Contains(std::string("Haptics: pulse ") + name, engine::LogLevel::Debug)) << name;
  }
  engine::LogCapture log;
  haptics.Vibrate();
  haptics.VibrateDefault();
  EXPECT_TRUE(log.Contains("Haptics: vibration", engine::LogLevel::Debug));
  EXPECT_TRUE(log.Contains("Haptics: default vibration", engine::LogLevel::Debug));
}

TEST(DesktopHaptics, PulseAfterReleasePreparesAgain) {
  engine::LogCapture log;
  engine::DesktopHaptics haptics;
  haptics.Prepare();
  haptics.Prepare();
  EXPECT_EQ(log.Count("Haptics: prepared"), 1);
  haptics.Release();
  EXPECT_FALSE(haptics.Prepared());
  // No Prepare comes before this pulse, so the second "prepared" line counted below is the pulse's
  // own doing.
  haptics.Pulse(HapticType::Success, true);
  EXPECT_TRUE(haptics.Prepared());
  EXPECT_EQ(log.Count("Haptics: prepared"), 2);
  EXPECT_EQ(log.Count("Haptics: released"), 1);
}

}  // namespace
