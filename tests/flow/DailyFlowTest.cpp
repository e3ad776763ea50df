// The daily puzzle through the real scenes: the menu's button pressed by a
// finger, the player bot at the controls, the day on a fake clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/PlayerBot.h"
#include "app/scenes/Scenes.h"
#include "core/GameManager.h"
#include "doubles/ScopedFakeServices.h"
#include "game/DailyPuzzle.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/ScreenFail.h"
#include "game/ScreenGame.h"
#include "game/ScreenMenu.h"
#include "game/ScreenWin.h"
#include "game/OffListLevel.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/DataManager.h"
#include "profile/LevelProgress.h"
#include "support/BotPlay.h"
#include "support/TestWorld.h"
#include "ui/GUIController.h"
#include "ui/ScreenFakeLoading.h"

using namespace kelvano;

namespace {

// Screen point for a tap, taken from the object's current rectangle: min (100, 200) with size (80,
// 40) gives (140, 220). Compute it right before the tap, since a moving panel makes it stale.
glm::vec2 DailyCentre(engine::GameObject& o) {
  const glm::vec2 size = engine::Engine::Current()->ScreenSize();
  engine::UiRect r = engine::RectTransform::Of(o).GetScreenRect(size);
  return r.min + r.size * 0.5f;
}

// The two IsAwake tests come first so that neither Instance() is asked for while a scene is still
// loading. A level already won or lost does not count as playing, although the state may still be
// Game.
bool DailyPlaying() {
  return GameManager::IsAwake() && KelvanoGame::IsAwake() &&
         GameManager::Instance().CurrentStateGame() == StateGameEnum::Game && !KelvanoGame::Instance().IsEndGame();
}

// Each test drives the real scenes through `world` and may call Start() again to act as the next
// launch. Whatever must survive a launch (`today`, the fakes, the data folder) lives in the
// fixture, outside the world.
class DailyFlow : public ::testing::Test {
 protected:
  DailyFlow() { Start(); }

  // A new process over the same data folder.
  void Start() {
    // The bot was built on the old world's input, so it goes before that world does.
    bot.reset();
    world.reset();
    world.emplace();
    engine::Application::SetPersistentDataPath(dir.path());
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    // The lambda reads `today` at each call, so a test changes the date by plain assignment, even
    // in the middle of a level.
    SetDailyClock([this] { return today; });
    bot = std::make_unique<PlayerBot>(world->input());
    engine::InstallUi();
    RegisterScenes();
    engine::SceneManager::LoadScene(kGameScene);
    world->Step(2);
  }

  // Puts the numbered-level counter at `counter` and reloads into the menu; NeedSkipMenu must be
  // false or the load would go straight into play. A failed ASSERT leaves only this helper, not
  // the test that called it.
  void MenuAt(int counter) {
    DataManager::Instance().SetIdLevel(counter);
    GameManager::Instance().NeedSkipMenu = false;
    GameManager::Instance().LoadMenu();
    // The menu can already be shown behind the loading bar, so both conditions are needed before a
    // tap is meant to reach it.
    ASSERT_TRUE(world->StepUntil([] { return ShownScreen<ScreenMenu>() && !ShownScreen<ScreenFakeLoading>(); }, 600));
    world->StepSeconds(0.5f);
  }

  void TapDaily() {
    ScreenMenu* menu = ShownScreen<ScreenMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->_dailyButton);
    world->Tap(DailyCentre(menu->_dailyButton->gameObject()));
    world->Step();
  }

  // The default limit is 7200 frames, two minutes of play at 60 frames a second.
  bool Bot(const std::function<bool()>& done, int maxFrames = 60 * 120) {
    return testing_support::PlayUntil(*world, *bot, done, maxFrames);
  }

  // From the menu: the daily by touch, won by the bot; on the win screen after.
  ScreenWin* WinTheDaily() {
    // Returns nullptr when play or the win screen is not reached in time, so callers assert on the
    // result before using it. The plan is set only once the daily is running.
    TapDaily();
    if (!Bot(DailyPlaying)) return nullptr;
    bot->SetPlan(PlayerBot::Plan::Win);
    if (!Bot([] { return ShownScreen<ScreenWin>() != nullptr; })) return nullptr;
    // The win screen's show hook runs a frame after it appears, and the texts, stars and reward
    // are read after that.
    world->Step();
    return ShownScreen<ScreenWin>();
  }

  // On a daily's win screen the next-level button reads "Menu" and leads there. `win` must not be
  // used afterwards, as the button leaves that screen behind.
  void BackToMenu(ScreenWin& win) {
    world->StepSeconds(1.5f);
    world->Tap(DailyCentre(win._nextLevelButton->gameObject()));
    ASSERT_TRUE(world->StepUntil([] { return ShownScreen<ScreenMenu>() && !ShownScreen<ScreenFakeLoading>(); }, 900));
    world->StepSeconds(0.5f);
  }

  // Members are destroyed in reverse order: the bot, then its world, and only then the folder, the
  // fakes and the date that the world's code may still use.
  std::string today = "2027-01-04";
  engine::ScopedFakeServices fakes;
  testing_support::TempDir dir;
  std::optional<testing_support::TestWorld> world;
  std::unique_ptr<PlayerBot> bot;
};

// Four wins over three launches, all on one data folder: the first win of each day pays
// kDailyReward, while a repeat on the same day and a win after the clock goes back pay 0.
TEST_F(DailyFlow, TheMenuButtonPlaysTodaysPuzzleWhichPaysOnceAndLeavesTheNumberedLevelsAlone) {
  MenuAt(3);
  DataManager::Instance().SetMoney(100);
  const int starsBefore = LevelProgress::BestStars(3);
  // Made behind the loading bar: the button starts it on the board at once, with no reload.
  TapDaily();
  EXPECT_TRUE(DailyPlaying());
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), kGameScene);
  ASSERT_NE(ShownScreen<ScreenGame>(), nullptr);
  EXPECT_EQ(ShownScreen<ScreenGame>()->_levelText->text(), "Daily puzzle 2027-01-04");
  world->StepSeconds(0.5f);  // the menu has faded out
  world->Tap(DailyCentre(ShownScreen<ScreenGame>()->_restartButton->gameObject()));
  ASSERT_TRUE(world->StepUntil([] { return ShownScreen<ScreenMenu>() && !ShownScreen<ScreenFakeLoading>(); }, 900));
  EXPECT_EQ(OffListLevelInPlay(), nullptr) << "the play screen's home button leaves the daily";
  world->StepSeconds(0.5f);
  ScreenWin* win = WinTheDaily();
  ASSERT_NE(win, nullptr);
  ASSERT_NE(OffListLevelInPlay(), nullptr);
  EXPECT_EQ(OffListLevelInPlay()->id, "2027-01-04");
  // An off-list level has no place in the numbered list, which shows as index -1.
  EXPECT_EQ(KelvanoGame::Instance().LevelController()->LevelIndex(), -1);
  EXPECT_EQ(win->_titleText->text(), "Daily puzzle 2027-01-04");
  EXPECT_EQ(win->_nextLevelText->text(), "Menu");
  EXPECT_EQ(win->Reward(), kDailyReward);
  // The play left through the home button cost no star: nothing on the board had been touched in
  // it.
  EXPECT_EQ(win->Stars(), 3);
  EXPECT_EQ(win->_starsRuleText->text(), "Days in a row: 1");
  EXPECT_EQ(DataManager::Instance().Money(), 100 + kDailyReward) << "paid as the screen shows";
  EXPECT_EQ(DataManager::Instance().LastLevel(), 3) << "the counter stays";
  EXPECT_EQ(LevelProgress::BestStars(3), starsBefore);
  EXPECT_EQ(DailyProgress::Record()._stars.at("2027-01-04"), 3);

  BackToMenu(*win);
  EXPECT_EQ(OffListLevelInPlay(), nullptr);
  ScreenMenu* menu = ShownScreen<ScreenMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->_dailyDoneMark->activeSelf());
  EXPECT_EQ(menu->_dailyStreakText->text(), "1");
  EXPECT_EQ(DataManager::Instance().Money(), 100 + kDailyReward) << "the menu button pays nothing more";

  // Again the same day: no reward.
  win = WinTheDaily();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->Reward(), 0);
  EXPECT_FALSE(win->_rewardTransform->activeSelf());
  EXPECT_EQ(DataManager::Instance().Money(), 100 + kDailyReward);
  BackToMenu(*win);

  // The next morning, in a new run: another level, the streak goes on.
  const std::string firstLevel = LevelJson(MakeDailyLevel("2027-01-04")->level);
  // The level made for the first day is kept as text, so it can still be compared after Start()
  // has replaced the world.
  today = "2027-01-05";
  Start();
  MenuAt(3);
  menu = ShownScreen<ScreenMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->_dailyDoneMark->activeSelf());
  // Today is not won yet, but the badge still shows because yesterday's win keeps the streak
  // alive.
  EXPECT_TRUE(menu->_dailyStreakBadge->activeSelf());
  win = WinTheDaily();
  ASSERT_NE(win, nullptr);
  EXPECT_NE(LevelJson(OffListLevelInPlay()->level), firstLevel);
  EXPECT_EQ(win->Reward(), kDailyReward);
  EXPECT_EQ(win->_starsRuleText->text(), "Days in a row: 2");
  EXPECT_EQ(DataManager::Instance().LastLevel(), 3);
  // Read on the win screen, where the reward is already paid; the later win on the earlier date
  // must leave exactly this sum.
  const long long coins = DataManager::Instance().Money();
  BackToMenu(*win);

  // The clock moved back a day: shown as won, and it pays nothing again.
  today = "2027-01-04";
  Start();
  MenuAt(3);
  menu = ShownScreen<ScreenMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->_dailyDoneMark->activeSelf());
  // Going back to a day already won neither shortens nor extends the streak: it stays at the 2
  // reached on 2027-01-05.
  EXPECT_EQ(menu->_dailyStreakText->text(), "2");
  win = WinTheDaily();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->Reward(), 0);
  EXPECT_EQ(DataManager::Instance().Money(), coins);
  EXPECT_EQ(DailyProgress::Record()._streak, 2);
}

// The date is fixed when the level starts, so stars and reward go to 2027-01-04 although the win
// comes on the 5th.
TEST_F(DailyFlow, ALevelStartedBeforeMidnightIsWonForTheDayItBegan) {
  today = "2027-01-04";
  MenuAt(2);
  TapDaily();
  ASSERT_TRUE(Bot(DailyPlaying));
  today = "2027-01-05";  // midnight strikes while the copies fall
  bot->SetPlan(PlayerBot::Plan::Win);
  ASSERT_TRUE(Bot([] { return ShownScreen<ScreenWin>() != nullptr; }));
  world->Step();
  const DailyRecord& record = DailyProgress::Record();
  EXPECT_EQ(record._stars.count("2027-01-04"), 1u);
  EXPECT_EQ(record._stars.count("2027-01-05"), 0u);
  EXPECT_EQ(record._lastRewarded, "2027-01-04");
  ScreenWin* win = ShownScreen<ScreenWin>();
  ASSERT_NE(win, nullptr);
  BackToMenu(*win);
  ScreenMenu* menu = ShownScreen<ScreenMenu>();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->_dailyDoneMark->activeSelf()) << "the new day is still to play";
  // The win was booked on the 4th, so the 5th still owes its full reward.
  EXPECT_EQ(DailyRewardDue(DailyProgress::Record(), "2027-01-05"), kDailyReward);
}

// The first half fails once, restarts and wins; the second fails again and leaves by the other
// button. Neither may touch the numbered level's counter.
TEST_F(DailyFlow, AFailedDailyRestartsItselfOrGoesBackToTheMenuAndTheSecondTryEarnsTwoStars) {
  MenuAt(2);
  TapDaily();
  ASSERT_TRUE(Bot(DailyPlaying));
  bot->SetPlan(PlayerBot::Plan::MissFirstCopy);
  ASSERT_TRUE(Bot([] { return ShownScreen<ScreenFail>() != nullptr; }));
  world->StepSeconds(1.0f);
  ScreenFail* fail = ShownScreen<ScreenFail>();
  ASSERT_NE(fail, nullptr);
  EXPECT_EQ(fail->_titleText->text(), "Daily puzzle 2027-01-04");
  // The skip button takes the player to the menu when the failed level is a daily, and its label
  // says so.
  EXPECT_EQ(fail->_skipButton->gameObject().GetComponentInChildren<engine::Text>(true)->text(), "Menu");
  world->Tap(DailyCentre(fail->_restartButton->gameObject()));
  ASSERT_TRUE(Bot(DailyPlaying));
  ASSERT_NE(OffListLevelInPlay(), nullptr) << "the restart plays the daily again";
  EXPECT_EQ(OffListLevelInPlay()->id, "2027-01-04");
  bot->SetPlan(PlayerBot::Plan::Win);
  ASSERT_TRUE(Bot([] { return ShownScreen<ScreenWin>() != nullptr; }));
  world->Step();
  // One failed play before the win makes this the second attempt, hence two stars instead of
  // three.
  EXPECT_EQ(ShownScreen<ScreenWin>()->Stars(), 2);
  EXPECT_EQ(DataManager::Instance().LastLevel(), 2);
  EXPECT_EQ(LevelProgress::Attempts(2), 0) << "the numbered level counted no attempt";

  // A failure's other button: back to the menu, the numbered level next.
  BackToMenu(*ShownScreen<ScreenWin>());
  TapDaily();
  ASSERT_TRUE(Bot(DailyPlaying));
  // The plan is still Win from the first half, so it has to be changed again for this play to
  // fail.
  bot->SetPlan(PlayerBot::Plan::MissFirstCopy);
  ASSERT_TRUE(Bot([] { return ShownScreen<ScreenFail>() != nullptr; }));
  world->StepSeconds(1.0f);
  world->Tap(DailyCentre(ShownScreen<ScreenFail>()->_skipButton->gameObject()));
  ASSERT_TRUE(world->StepUntil([] { return ShownScreen<ScreenMenu>() && !ShownScreen<ScreenFakeLoading>(); }, 900));
  EXPECT_EQ(OffListLevelInPlay(), nullptr);
  EXPECT_EQ(DataManager::Instance().LastLevel(), 2);
  EXPECT_EQ(DailyProgress::Record()._stars.at("2027-01-04"), 2) << "the failure keeps the day's best";
}

}  // namespace
