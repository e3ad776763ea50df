#pragma once
// The real game scene, headless, with a fresh data folder and the player bot
// on the scripted finger.
#include <gtest/gtest.h>

#include "app/GameManager.h"
#include "app/scenes/Scenes.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/ModelLevel.h"
#include "game/PlayerBot.h"
#include "platform/Application.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/DataManager.h"
#include "support/TestWorld.h"

namespace play_test {

class PlayFixture : public ::testing::Test {
 protected:
  PlayFixture() : bot(world.input()) {
    engine::Application::SetPersistentDataPath(dir.path());
    engine::InstallUi();
    kelvano::RegisterScenes();
    engine::SceneManager::LoadScene(kelvano::kGameScene);
    world.Step(3);
  }

  // Builds the level at `lastLevel` and starts play, as the menu would.
  void StartLevel(int lastLevel) {
    kelvano::DataManager::Instance().SetIdLevel(lastLevel);
    kelvano::GameManager::Instance().StartGame(kelvano::StateGameEnum::Menu);
    world.Step();
    kelvano::KelvanoGame::Instance().Play();
  }

  kelvano::KelvanoGame& Game() { return kelvano::KelvanoGame::Instance(); }
  kelvano::LevelController& Level() { return *Game().LevelController(); }

  // Frames with the bot at the controls until `done` holds.
  bool Play(const std::function<bool()>& done, int maxFrames = 60 * 120) {
    for (int i = 0; i < maxFrames; ++i) {
      bot.Tick();
      world.Step();
      if (done()) return true;
    }
    return false;
  }

  testing_support::TempDir dir;
  testing_support::TestWorld world;
  kelvano::PlayerBot bot;
};

}  // namespace play_test
