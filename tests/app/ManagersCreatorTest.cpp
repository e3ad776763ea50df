/*
 * Loads scenes that contain the bootstrap component and checks what it leaves in the managers, the
 * application settings, the log switch and the fake audio service. The fixture builds such a scene
 * with a probe placed ahead of the bootstrap, and a test steps the world when it needs the first
 * frame to have run. Some tests follow the managers through a scene change and a reload, where the
 * same instances must stay. The parameterised ones replace the configuration asset first, because
 * the bootstrap acts on it while the scene loads.
 */
#include "app/ManagersCreator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AppTestSupport.h"
#include "core/GameManager.h"
#include "core/RuntimeConsoleConfig.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "profile/DataManager.h"
#include "services/FirebaseAnalytics.h"

namespace apptest {
namespace {

using kelvano::GameManager;
using kelvano::StateGameEnum;

// Whether the managers were there when this component's first frame began.
class FirstFrameProbe : public engine::Component {
 public:
  // Asks IsAwake and not Instance, because Instance creates a missing manager and the probe would
  // then report its own work.
  void Start() override { managersReady = GameManager::IsAwake() && kelvano::DataManager::IsAwake(); }
  bool managersReady = false;
};

class ManagersCreatorTest : public AppTest {
 protected:
  ManagersCreatorTest() {
    // Not the bootstrap's values, so that the test sees it set them.
    engine::Application::SetTargetFrameRate(30);
    // Static application settings are changed here, before a scene is loaded, so values found
    // later must come from the bootstrap.
    engine::Application::SetNeverSleep(false);
  }

  // The game scene: a probe placed before the bootstrap, then the bootstrap
  // with its scene data set before it is activated.
  engine::SceneManager::Builder GameScene(StateGameEnum state = StateGameEnum::Pause) {
    // The builder runs again when the scene is reloaded by name, so state is captured by value.
    // Each run points probe_ at the newest probe.
    return [this, state](engine::Scene& scene) {
      SceneWith(true, true)(scene);
      probe_ = &engine::GameObject::Create("probe").AddComponent<FirstFrameProbe>();
      // The last argument creates the object inactive. The component must not wake before its
      // three fields are filled in, and SetActive at the end lets it.
      engine::GameObject& boot = engine::GameObject::Create("ManagersCreator", nullptr, false);
      auto& creator = boot.AddComponent<kelvano::ManagersCreator>();
      creator.curStateGame = state;
      creator.musicAudioClip = engine::AudioClip{"music/theme"};
      creator.musicValue = 0.7f;
      boot.SetActive(true);
    };
  }

  // Owned by the scene and null until the builder has run.
  FirstFrameProbe* probe_ = nullptr;
};

TEST_F(ManagersCreatorTest, CreationSetsUpEveryManagerBeforeAnyFirstFrame) {
  world().LoadScene("game_universal", GameScene());
  world().Step();
  EXPECT_TRUE(probe_->managersReady);

  ASSERT_TRUE(GameManager::IsAwake());
  EXPECT_EQ(GameManager::Instance().CurrentStateGame(), StateGameEnum::Pause);
  EXPECT_TRUE(GameManager::Instance().IsDebug());
  // Exactly one start is required, and the lines below index it.
  ASSERT_EQ(fakes_.Audio().Music().size(), 1u);
  EXPECT_EQ(fakes_.Audio().Music()[0].clip, "music/theme");
  EXPECT_FLOAT_EQ(fakes_.Audio().Music()[0].settings.volume, 0.7f);
  EXPECT_TRUE(engine::Application::NeverSleep());
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  EXPECT_TRUE(engine::Log::Enabled());
  ASSERT_TRUE(kelvano::FirebaseAnalytics::IsAwake());

  // Addresses are kept because Instance makes a new manager if none is left. A plain lookup after
  // the scene change would therefore succeed even if the old ones had gone.
  GameManager* manager = &GameManager::Instance();
  kelvano::FirebaseAnalytics* analytics = &kelvano::FirebaseAnalytics::Instance();
  kelvano::DataManager* data = &kelvano::DataManager::Instance();
  world().LoadScene("other", [](engine::Scene&) {});
  EXPECT_EQ(&GameManager::Instance(), manager) << "managers survive scene changes";
  EXPECT_EQ(&kelvano::FirebaseAnalytics::Instance(), analytics);
  EXPECT_EQ(&kelvano::DataManager::Instance(), data);
}

TEST_F(ManagersCreatorTest, SecondBootstrapOfAReloadedSceneChangesNothing) {
  world().LoadScene("game_universal", GameScene(StateGameEnum::Menu));
  world().Step();
  GameManager* manager = &GameManager::Instance();
  manager->SetStateGame(StateGameEnum::Game);
  // 45 is neither the fixture's 30 nor the bootstrap's 60, so a second bootstrap that set the rate
  // again would show.
  engine::Application::SetTargetFrameRate(45);
  // Clears what the first load counted, so the sum checked below belongs to the reload alone.
  g_starts = {};

  engine::SceneManager::LoadScene("game_universal");
  // Gives the reload time to happen and the new scene's objects time to run their first frames.
  world().Step(3);
  EXPECT_EQ(&GameManager::Instance(), manager);
  EXPECT_EQ(manager->CurrentStateGame(), StateGameEnum::Game) << "no second Init";
  EXPECT_EQ(fakes_.Audio().Music().size(), 1u) << "no second music start";
  EXPECT_TRUE(fakes_.Audio().IsPlaying(fakes_.Audio().Music()[0].id));
  EXPECT_EQ(engine::Application::TargetFrameRate(), 45);
  EXPECT_EQ(g_starts.menu + g_starts.game, 0) << "the first-frame start happens once per process";
  EXPECT_EQ(engine::Engine::Current()->FindObjectsOfType<GameManager>().size(), 1u);
  EXPECT_EQ(engine::Engine::Current()->FindObjectsOfType<kelvano::DataManager>().size(), 1u);
}

struct LogSwitchCase {
  const char* name;
  // No value stands for an asset that does not exist, which differs from one with unusable text.
  std::optional<std::string> asset;
  bool logOn;
  bool adsDisabled;
};

class ManagersCreatorLogSwitchTest : public ManagersCreatorTest, public ::testing::WithParamInterface<LogSwitchCase> {};

TEST_P(ManagersCreatorLogSwitchTest, LogFollowsTheConfigurationAndTheManagerHoldsIt) {
  const LogSwitchCase& c = GetParam();
  // Must come before LoadScene, since the log switch is checked right after loading, without a
  // Step.
  OverrideAsset(kelvano::RuntimeConsoleConfig::kAssetName, c.asset);
  world().LoadScene("game_universal", GameScene());
  EXPECT_EQ(engine::Log::Enabled(), c.logOn);
  EXPECT_EQ(GameManager::Instance().RuntimeConfig().DisableAds, c.adsDisabled);
}

// A missing or broken asset behaves as if both switches were false, which leaves logs on and ads
// enabled. logOn is the opposite of DisableLogs.
INSTANTIATE_TEST_SUITE_P(
    Configs, ManagersCreatorLogSwitchTest,
    ::testing::Values(
        LogSwitchCase{"Missing", std::nullopt, true, false},
        LogSwitchCase{"LogsOn", std::string(R"({"DisableLogs": false, "DisableAds": false})"), true, false},
        LogSwitchCase{"LogsOff", std::string(R"({"DisableLogs": true, "DisableAds": true})"), false, true},
        LogSwitchCase{"Broken", std::string("not json"), true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace apptest
