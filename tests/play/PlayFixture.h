#pragma once
// The real game scene, headless, with a fresh data folder and the player bot
// on the scripted finger.
#include <gtest/gtest.h>

#include "app/PlayerBot.h"
#include "app/scenes/Scenes.h"
#include "core/GameManager.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/ModelLevel.h"
#include "platform/Application.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/DataManager.h"
#include "support/BotPlay.h"
#include "support/TestWorld.h"

namespace play_test {

class PlayFixture : public ::testing::Test {
 protected:
  explicit PlayFixture(glm::vec2 screen = {720, 1280}) : world(1.0f / 60.0f, screen), bot(world.input()) {
    engine::Application::SetPersistentDataPath(dir.path());
    engine::InstallUi();
    kelvano::RegisterScenes();
    engine::SceneManager::LoadScene(kelvano::kGameScene);
    world.Step(3);
  }

  // Plays the level at `lastLevel` from a fresh game scene, reached the way the
  // game reaches it: through the loading scene, with the menu skipped.
  void StartLevel(int lastLevel) {
    kelvano::DataManager::Instance().SetIdLevel(lastLevel);
    kelvano::GameManager::Instance().NeedSkipMenu = true;
    kelvano::GameManager::Instance().LoadSimpleGame();
    ASSERT_TRUE(world.StepUntil([] {
      // The play just won or lost may still be on screen while the new scene
      // loads: only a game with its level and not yet over is the new one.
      return kelvano::GameManager::Instance().CurrentStateGame() == kelvano::StateGameEnum::Game &&
             kelvano::KelvanoGame::IsAwake() && kelvano::KelvanoGame::Instance().LevelController() &&
             !kelvano::KelvanoGame::Instance().IsEndGame();
    }, 600)) << "play never started";
  }

  kelvano::KelvanoGame& Game() { return kelvano::KelvanoGame::Instance(); }
  kelvano::LevelController& Level() { return *Game().LevelController(); }

  // Frames with the bot at the controls until `done` holds.
  bool Play(const std::function<bool()>& done, int maxFrames = 60 * 120) {
    return testing_support::PlayUntil(world, bot, done, maxFrames);
  }

  testing_support::TempDir dir;
  testing_support::TestWorld world;
  kelvano::PlayerBot bot;
};

}  // namespace play_test
