/*
 * Checks that a vibration trigger makes exactly one request to the haptics service, or none when
 * vibration is off. A table pairs each trigger with the call it should cause, and the tests run
 * through it against a fake service that records its calls. The first trigger let through also
 * records a Prepare, and a scene change records a Release, so the tests clear the records or allow
 * for those extra calls before counting.
 */
#include "services/VibrationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "profile/DataManager.h"
#include "profile/GameOptions.h"

namespace apptest {
namespace {

using engine::FakeHapticCall;
using engine::HapticType;
using kelvano::VibrationManager;
using Kind = FakeHapticCall::Kind;

struct Trigger {
  const char* name;
  // A plain function pointer, so a trigger listed here has to be static and take no arguments.
  void (*fire)();
  Kind kind;
  HapticType type;  // pulses only
};

// The loops below cover just these rows, so a new trigger is tested only once it has one.
const std::vector<Trigger> kTriggers = {
    {"Default", &VibrationManager::TriggerDefault, Kind::Default, HapticType::Selection},
    {"Vibrate", &VibrationManager::TriggerVibrate, Kind::Vibrate, HapticType::Selection},
    {"Selection", &VibrationManager::TriggerSelection, Kind::Pulse, HapticType::Selection},
    {"Success", &VibrationManager::TriggerSuccess, Kind::Pulse, HapticType::Success},
    {"Warning", &VibrationManager::TriggerWarning, Kind::Pulse, HapticType::Warning},
    {"Failure", &VibrationManager::TriggerFailure, Kind::Pulse, HapticType::Failure},
    {"LightImpact", &VibrationManager::TriggerLightImpact, Kind::Pulse, HapticType::LightImpact},
    {"MediumImpact", &VibrationManager::TriggerMediumImpact, Kind::Pulse, HapticType::MediumImpact},
    {"HeavyImpact", &VibrationManager::TriggerHeavyImpact, Kind::Pulse, HapticType::HeavyImpact},
};

class VibrationManagerTest : public AppTest {
 protected:
  // Each test starts inside a loaded scene, which gives the scene-change test something to leave.
  void SetUp() override { world().LoadScene("game", [](engine::Scene&) {}); }
  engine::FakeHapticsService& haptics() { return fakes_.Haptics(); }
};

TEST_F(VibrationManagerTest, VibrationOffKeepsEveryTriggerFromTheHapticsService) {
  kelvano::DataManager::Instance().SetVibrationValue(false, false);
  for (const Trigger& t : kTriggers) t.fire();
  EXPECT_TRUE(haptics().Calls().empty());
  EXPECT_FALSE(VibrationManager::IsAwake()) << "a silent trigger makes nothing";
}

TEST_F(VibrationManagerTest, EachTriggerReachesItsHapticsCallAfterOnePrepare) {
  kelvano::DataManager::Instance().SetVibrationValue(true, false);
  for (const Trigger& t : kTriggers) {
    SCOPED_TRACE(t.name);
    haptics().ClearRecords();
    // Read before firing, since the trigger itself wakes the manager. Asleep, it should record two
    // calls, Prepare and then its own; awake, just its own.
    const bool first = !VibrationManager::IsAwake();
    t.fire();
    ASSERT_EQ(haptics().Calls().size(), first ? 2u : 1u);
    if (first) {
      EXPECT_EQ(haptics().Calls()[0].kind, Kind::Prepare);
    }
    // The last record is the trigger's own call whether or not a Prepare came before it.
    const FakeHapticCall& call = haptics().Calls().back();
    EXPECT_EQ(call.kind, t.kind);
    if (t.kind == Kind::Pulse) {
      EXPECT_EQ(call.type, t.type);
      EXPECT_FALSE(call.fallbackToVibrate);
    }
    // Today's strength until the player picks another.
    EXPECT_EQ(call.strength, engine::HapticStrength::Strong);
  }
}

TEST_F(VibrationManagerTest, EveryTriggerGoesOutAtTheChosenStrengthAndOffIsSilent) {
  // With Off no call is expected, so the loop moves on before comparing and the strength in that
  // row is never used.
  const struct {
    kelvano::HapticsLevel level;
    int calls;
    engine::HapticStrength strength;
  } kLevels[] = {{kelvano::HapticsLevel::Light, 1, engine::HapticStrength::Light},
                 {kelvano::HapticsLevel::Strong, 1, engine::HapticStrength::Strong},
                 {kelvano::HapticsLevel::Off, 0, engine::HapticStrength::Strong}};
  // Without this the first row at Light would record two calls instead of one, and Calls()[0]
  // would be the Prepare.
  VibrationManager::TriggerSelection();  // readies the haptic engine once
  for (const auto& l : kLevels) {
    kelvano::GameOptions::SetHaptics(l.level);
    for (const Trigger& t : kTriggers) {
      SCOPED_TRACE(std::string(t.name) + " at " + std::to_string(static_cast<int>(l.level)));
      haptics().ClearRecords();
      t.fire();
      ASSERT_EQ(static_cast<int>(haptics().Calls().size()), l.calls);
      if (l.calls == 0) continue;
      EXPECT_EQ(haptics().Calls()[0].strength, l.strength);
      EXPECT_FALSE(haptics().Calls()[0].pattern.empty());
    }
  }
}

TEST_F(VibrationManagerTest, SwitchingVibrationOffSilencesAtOnce) {
  // Wakes the manager first, so the silence checked below comes from the switch and holds even
  // with the haptics already prepared.
  VibrationManager::TriggerSuccess();
  kelvano::DataManager::Instance().SetVibrationValue(false, false);
  haptics().ClearRecords();
  VibrationManager::TriggerSuccess();
  EXPECT_TRUE(haptics().Calls().empty());
}

TEST_F(VibrationManagerTest, SceneChangeReleasesAndTheNextTriggerPreparesANewOne) {
  VibrationManager::TriggerMediumImpact();
  world().LoadScene("next", [](engine::Scene&) {});
  EXPECT_EQ(haptics().Count(Kind::Release), 1);
  EXPECT_FALSE(VibrationManager::IsAwake());

  // Drops the Release and the earlier calls, so the two records counted next are the new Prepare
  // and the pulse after it.
  haptics().ClearRecords();
  VibrationManager::TriggerMediumImpact();
  ASSERT_EQ(haptics().Calls().size(), 2u);
  EXPECT_EQ(haptics().Calls()[0].kind, Kind::Prepare);
  EXPECT_EQ(haptics().Pulses(), (std::vector<HapticType>{HapticType::MediumImpact}));
}

}  // namespace
}  // namespace apptest
