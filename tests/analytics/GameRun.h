#pragma once
// One launch of the real game, headless, on a data folder of the test's choice,
// with the player bot on the scripted finger. A second GameRun on the same
// folder is the next launch of the same install.
#include <functional>
#include <memory>
#include <string>

#include "app/PlayerBot.h"
#include "app/scenes/Scenes.h"
#include "core/GameManager.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/ui/UiLayerImpl.h"
#include "support/BotPlay.h"
#include "support/TestWorld.h"
#include "ui/GUIController.h"

namespace analytics_test {

class GameRun {
 public:
  explicit GameRun(const std::string& dataDir) : bot(world.input()) {
    engine::Application::SetPersistentDataPath(dataDir);
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    engine::InstallUi();
    kelvano::RegisterScenes();
  }

  // Loads the game scene; two frames later every start hook of the scene has run.
  void Launch() {
    engine::SceneManager::LoadScene(kelvano::kGameScene);
    world.Step(2);
  }

  bool Until(const std::function<bool()>& done, int maxFrames = 60 * 120) {
    return testing_support::PlayUntil(world, bot, done, maxFrames);
  }

  testing_support::TestWorld world;
  kelvano::PlayerBot bot;
};

}  // namespace analytics_test
