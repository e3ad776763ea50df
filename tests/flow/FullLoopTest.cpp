// The whole loop of the game, headless, driven only by the bot's finger: first
// launch, the tutorial won, the win screen, the next level through "loading",
// the menu panel, a deliberate wrong landing, the fail screen and a restart.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/PlayerBot.h"
#include "app/scenes/Scenes.h"
#include "core/GameManager.h"
#include "game/KelvanoGame.h"
#include "game/ScreenFail.h"
#include "game/ScreenGame.h"
#include "game/ScreenMenu.h"
#include "game/ScreenWin.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/DataManager.h"
#include "profile/ProfileCodec.h"
#include "profile/ProfileStorage.h"
#include "support/BotPlay.h"
#include "support/TestWorld.h"
#include "ui/GUIController.h"

using namespace kelvano;

namespace {

std::string SceneName() { return engine::SceneManager::GetActiveScene()->name(); }
StateGameEnum State() { return GameManager::Instance().CurrentStateGame(); }

class FullLoopTest : public ::testing::Test {
 protected:
  FullLoopTest() : bot(world.input()) {
    engine::Application::SetPersistentDataPath(dir.path());
    engine::InstallUi();
    RegisterScenes();
  }

  // Frames with the bot's finger on the screen until `done`; also notes every
  // scene the game passed through.
  bool Until(const std::function<bool()>& done, int maxFrames = 60 * 120) {
    return testing_support::PlayUntil(world, bot, done, maxFrames, [this] {
      if (scenes.empty() || scenes.back() != SceneName()) scenes.push_back(SceneName());
    });
  }

  testing_support::TempDir dir;
  testing_support::TestWorld world;
  PlayerBot bot;
  std::vector<std::string> scenes;
};

TEST_F(FullLoopTest, FromFirstLaunchThroughAWinAFailAndARestart) {
  engine::SceneManager::LoadScene(kGameScene);
  world.Step(2);  // the scene loads, then the profile store has its first frame
  DataManager& profile = DataManager::Instance();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("FirstSession", 0), 1);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("IS_FIRST_MENU"));

  // First launch: the first level is not passed, so play starts without the menu.
  ASSERT_TRUE(Until([] { return KelvanoGame::IsAwake() && State() == StateGameEnum::Game; }));
  EXPECT_TRUE(GameManager::Instance().NeedSkipMenu);
  EXPECT_FALSE(ShownScreen<ScreenMenu>());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("IS_FIRST_MENU", 0), 1) << "the very first menu marks itself";
  EXPECT_EQ(profile.LastLevel(), 0);

  // The tutorial, played to a win: the win screen advances the counter at once.
  ASSERT_TRUE(Until([] { return ShownScreen<ScreenWin>(); }));
  world.Step();  // its show hook runs a frame after it appears
  EXPECT_EQ(profile.LastLevel(), 1);
  EXPECT_EQ(profile.Money(), 0) << "the reward is paid on the next-level button";

  // Next level: through "loading" back to the game scene, where the menu panel
  // waits because the first level is passed.
  ASSERT_TRUE(Until([] { return ShownScreen<ScreenMenu>(); }));
  EXPECT_EQ(profile.Money(), 10) << "the first level's reward";
  EXPECT_FALSE(GameManager::Instance().NeedSkipMenu);
  EXPECT_EQ(State(), StateGameEnum::Menu);
  ASSERT_GE(scenes.size(), 3u);
  EXPECT_EQ(scenes[scenes.size() - 2], kLoadingScene);
  EXPECT_EQ(scenes.back(), kGameScene);

  // Play, and drop the first copy on purpose the wrong way round.
  bot.SetPlan(PlayerBot::Plan::MissFirstCopy);
  ASSERT_TRUE(Until([] { return State() == StateGameEnum::Game; }));
  EXPECT_FALSE(ShownScreen<ScreenMenu>());
  ASSERT_TRUE(Until([] { return ShownScreen<ScreenFail>(); }));
  EXPECT_TRUE(KelvanoGame::Instance().IsEndGame());
  EXPECT_EQ(profile.LastLevel(), 1) << "a failed level does not advance";

  // Restart: through "loading" again, straight into play this time.
  bot.SetPlan(PlayerBot::Plan::Win);
  const size_t before = scenes.size();
  ASSERT_TRUE(Until([&] { return scenes.size() > before + 1 && State() == StateGameEnum::Game && ShownScreen<ScreenGame>(); }));
  EXPECT_TRUE(GameManager::Instance().NeedSkipMenu);
  EXPECT_EQ(scenes[before], kLoadingScene);
  EXPECT_FALSE(KelvanoGame::Instance().IsEndGame());
  EXPECT_EQ(profile.LastLevel(), 1);
  EXPECT_EQ(profile.Money(), 10);

  // What was saved matches: the deferred save reaches the disk a second later.
  world.StepSeconds(1.5f);
  std::ifstream file(ProfileStorage::ForProfile("MainProfile").Path());
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ProfileReadResult stored = ProfileCodec::Decode(text);
  ASSERT_TRUE(stored.data) << stored.error;
  EXPECT_EQ(stored.data->PlayerData->IdLastLevel, 1);
  EXPECT_EQ(stored.data->PlayerData->Money, 10);
  for (const auto& line : world.log().Lines())
    EXPECT_FALSE(line.level == engine::LogLevel::Error && line.text.find("not found") != std::string::npos) << line.text;
}

}  // namespace
