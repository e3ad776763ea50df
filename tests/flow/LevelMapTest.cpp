// Stars, the level map and replays, through the real scenes: the player bot's
// finger, or a test's own taps and drags, on the headless game.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/PlayerBot.h"
#include "app/scenes/GameContent.h"
#include "app/scenes/Scenes.h"
#include "core/GameManager.h"
#include "doubles/ScopedFakeServices.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/LevelNames.h"
#include "game/ScreenFail.h"
#include "game/ScreenGame.h"
#include "game/ScreenLevelMap.h"
#include "game/ScreenMenu.h"
#include "game/ScreenWin.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/DataManager.h"
#include "profile/LevelProgress.h"
#include "profile/ProfileStorage.h"
#include "support/BotPlay.h"
#include "support/TestWorld.h"
#include "ui/CustomToast.h"
#include "ui/GUIController.h"
#include "ui/ScreenFakeLoading.h"
#include "ui/ScreenMessageExit.h"

using namespace kelvano;

namespace {

// The shipped level list's length (read before any engine exists, for the cases below).
const int kListSize = [] {
  std::ifstream in(KELVANO_SOURCE_DIR "/assets/levels/levels.json");
  const auto doc = nlohmann::json::parse(in, nullptr, false);
  return doc.is_object() && doc.contains("_levelsData") ? static_cast<int>(doc["_levelsData"].size()) : 0;
}();
const glm::vec2 kPlayArea{360, 700};  // over the board, clear of every button

// Gives the point to tap or to start a drag from: the middle of the object's rectangle in screen
// pixels. A rectangle starting at x 100 and 40 wide gives 120.
glm::vec2 Centre(engine::GameObject& o) {
  const glm::vec2 size = engine::Engine::Current()->ScreenSize();
  engine::UiRect r = engine::RectTransform::Of(o).GetScreenRect(size);
  return r.min + r.size * 0.5f;
}

// The IsAwake checks stand before the Instance calls so that this can be polled in every frame of
// a scene reload. A level that has ended doesn't count as playing, which lets PlayToWin wait for
// the restarted play and not take the failed one for it.
bool Playing() {
  return GameManager::IsAwake() && KelvanoGame::IsAwake() &&
         GameManager::Instance().CurrentStateGame() == StateGameEnum::Game && !KelvanoGame::Instance().IsEndGame();
}

// One launch of the game on a data folder that outlives it: a second launch
// over the same folder is the next run of the program.
class MapFlow : public ::testing::Test {
 protected:
  // The load result is set before Start, because Start finishes the SDK's initialization and a
  // video may be loaded from then on.
  MapFlow() {
    fakes.Ads().SetLoadResult(engine::FakeLoadResult::Succeed);
    Start();
  }

  // A new process: a fresh engine, which reads the preferences from the disk.
  void Start() {
    // The bot was built on the old world's input, so it goes before that world does.
    bot.reset();
    world.reset();
    world.emplace();
    // The folder belongs to the fixture and not to the world, so a second Start finds what the
    // first run saved there. The path has to be set before the scene loads.
    engine::Application::SetPersistentDataPath(dir.path());
    // The tests compare shown texts such as "Next" and "Level 2", so the language is fixed.
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    bot = std::make_unique<PlayerBot>(world->input());
    engine::InstallUi();
    RegisterScenes();
    engine::SceneManager::LoadScene(kGameScene);
    world->Step(2);
    // The advertising SDK comes up, so a rewarded video can be shown.
    fakes.Ads().CompleteInitialize();
    world->Step();
  }

  // The menu of a player whose counter is at `counter`, reached through "loading".
  void MenuAt(int counter, long long coins = 0) {
    // The counter is set before the reload, so the new scene is built for that level. It should be
    // at least 1: while the first level isn't passed, play starts without the menu. NeedSkipMenu
    // is cleared for the same reason, as a restart leaves it set and would lead straight into
    // play.
    DataManager::Instance().SetIdLevel(counter);
    DataManager::Instance().SetMoney(coins);
    GameManager::Instance().NeedSkipMenu = false;
    GameManager::Instance().LoadMenu();
    // Waits for the loading screen to go as well, since the menu can already be shown under it. A
    // failed assertion here ends this helper but not the test that called it.
    ASSERT_TRUE(world->StepUntil([] { return ShownScreen<ScreenMenu>() && !ShownScreen<ScreenFakeLoading>(); }, 600));
    world->StepSeconds(0.5f);
  }

  // The default limit is 7200 frames, two minutes of play at 60 frames a second. False means the
  // limit was reached before `done` held.
  bool Bot(const std::function<bool()>& done, int maxFrames = 60 * 120) {
    return testing_support::PlayUntil(*world, *bot, done, maxFrames);
  }

  // Plays from the current state: `misses` failed plays restarted from the fail
  // screen, then a win; returns on the win screen.
  ScreenWin* PlayToWin(int misses) {
    // With `misses` at 2 the rounds are miss, miss, win: three plays in all. Waiting for Playing
    // at the top of a round is also what takes the bot from the fail screen through the restart. A
    // wait that runs out gives null, so callers assert on the result first.
    for (int i = 0; i <= misses; ++i) {
      if (!Bot(Playing)) return nullptr;
      bot->SetPlan(i < misses ? PlayerBot::Plan::MissFirstCopy : PlayerBot::Plan::Win);
      if (!Bot([&] { return i < misses ? ShownScreen<ScreenFail>() != nullptr : ShownScreen<ScreenWin>() != nullptr; }))
        return nullptr;
    }
    ScreenWin* win = ShownScreen<ScreenWin>();
    world->Step();  // the show hook runs a frame later
    return win;
  }

  // Has to be called with the menu on screen, as after MenuAt. The map is opened by a real tap on
  // its button, and the 0.4 seconds give it time to appear.
  ScreenLevelMap& OpenMapByTouch() {
    ScreenMenu* menu = ShownScreen<ScreenMenu>();
    EXPECT_NE(menu, nullptr);
    world->Tap(Centre(menu->_mapButton->gameObject()));
    world->StepSeconds(0.4f);
    ScreenLevelMap* map = ShownScreen<ScreenLevelMap>();
    EXPECT_NE(map, nullptr) << "the menu's map button opens the map";
    return *map;
  }

  // A drag of the finger by `dy` pixels (up is positive) over `frames` frames.
  void Drag(ScreenLevelMap& map, float dy, int frames = 12) {
    // Each move is measured from the starting point, not from the last one, so rounding doesn't
    // add up: 400 pixels over 12 frames go in steps of about 33 and end at exactly 400. The frame
    // after each move lets the map see the finger on its way.
    const glm::vec2 from = Centre(map._viewport->gameObject());
    world->PointerDown(from);
    world->Step();
    for (int i = 1; i <= frames; ++i) {
      world->PointerMove(from + glm::vec2(0, dy * static_cast<float>(i) / static_cast<float>(frames)));
      world->Step();
    }
    world->PointerUp();
    world->Step();
  }

  // The order of these members matters, as they are destroyed from the last to the first: the bot
  // before the world whose input it uses, the world before its data folder, and the fake services
  // at the end.
  engine::ScopedFakeServices fakes;
  testing_support::TempDir dir;
  // Optional so that Start can drop one engine and build the next within a single test.
  std::optional<testing_support::TestWorld> world;
  std::unique_ptr<PlayerBot> bot;
};

// --- stars ------------------------------------------------------------------------------

struct AttemptCase {
  int misses;  // failed plays before the win
  int stars;
};

// Runs the test below once for each pair of failed plays and expected stars, with a new data
// folder each time.
class StarsByAttempt : public MapFlow, public ::testing::WithParamInterface<AttemptCase> {};

TEST_P(StarsByAttempt, AWinEarnsStarsByItsAttemptAndTheScreenFillsThemOneByOne) {
  const AttemptCase c = GetParam();
  MenuAt(1);
  ScreenWin* win = PlayToWin(c.misses);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->Stars(), c.stars);
  EXPECT_EQ(win->_nextLevelText->text(), "Next");
  EXPECT_FALSE(win->_replayText->gameObject().activeSelf());
  EXPECT_EQ(win->StarsFilled(), 0) << "the stars come in after the screen has appeared";

  // Watch them fill in, one sound each.
  int filledSeen = 0;
  // 120 frames are two seconds at 60 a second. Looking after every single frame is what proves the
  // order: two stars lit in the same frame would break the upper bound.
  for (int frame = 0; frame < 120; ++frame) {
    world->Step();
    EXPECT_GE(win->StarsFilled(), filledSeen) << "no star goes out again";
    EXPECT_LE(win->StarsFilled(), filledSeen + 1) << "one star at a time";
    filledSeen = win->StarsFilled();
  }
  EXPECT_EQ(filledSeen, c.stars);
  // For a one-star win the first image has the lit colour and "star_1" was started once, while the
  // other two images stay dark and their sounds were not started.
  for (int i = 0; i < LevelProgress::kMaxStars; ++i) {
    const engine::Color expected = i < c.stars ? win->_starOnColor : win->_starOffColor;
    EXPECT_EQ(win->_starImages[static_cast<size_t>(i)]->color, expected) << "star " << i + 1;
    EXPECT_EQ(fakes.Audio().CountStarted("star_" + std::to_string(i + 1)), i < c.stars ? 1 : 0);
  }
  EXPECT_EQ(LevelProgress::BestStars(1), c.stars);
  EXPECT_EQ(LevelProgress::Attempts(1), 0) << "a win closes the series of attempts";
  EXPECT_EQ(DataManager::Instance().LastLevel(), 2);
}

// The first play earns three stars, the second two and the third one. Four misses make the win a
// fifth play, which still earns one star, so the number doesn't fall to zero.
INSTANTIATE_TEST_SUITE_P(Attempts, StarsByAttempt,
                         ::testing::Values(AttemptCase{0, 3}, AttemptCase{1, 2}, AttemptCase{2, 1},
                                           AttemptCase{4, 1}),
                         [](const auto& info) { return "Misses" + std::to_string(info.param.misses); });

TEST_F(MapFlow, AttemptsSurviveTheReloadsAndARestartFromThePlayScreenCountsToo) {
  MenuAt(2);
  ASSERT_TRUE(Bot(Playing));
  world->StepSeconds(0.5f);  // the menu has faded out
  world->Tap(kPlayArea);
  EXPECT_EQ(LevelProgress::Attempts(2), 1);
  // The play screen's button: back to the menu, then play again.
  ScreenGame* game = ShownScreen<ScreenGame>();
  ASSERT_NE(game, nullptr);
  world->Tap(Centre(game->_restartButton->gameObject()));
  ASSERT_TRUE(Bot([] { return ShownScreen<ScreenMenu>() != nullptr; }, 600));
  ScreenWin* win = PlayToWin(0);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->Stars(), 2) << "the second play of the level";
  EXPECT_EQ(LevelProgress::Attempts(3), 0) << "attempts are counted per level";
}

// Phones end games in the background: a play the player never touched is no
// attempt, however often the game was opened and closed.
TEST_F(MapFlow, AnAttemptCountsOnceThePlayerHasActedInTheLevel) {
  // The first launch plays the first level at once; nobody touches it.
  ASSERT_TRUE(world->StepUntil(Playing, 600));
  world->StepSeconds(3);
  EXPECT_EQ(LevelProgress::Attempts(0), 0) << "an untouched first level";
  Start();
  ASSERT_TRUE(world->StepUntil(Playing, 600));
  world->StepSeconds(1);
  EXPECT_EQ(LevelProgress::Attempts(0), 0) << "opened and closed twice";

  MenuAt(2);
  ASSERT_TRUE(Bot(Playing));
  world->StepSeconds(0.5f);
  EXPECT_EQ(LevelProgress::Attempts(2), 0) << "play started, nothing touched";
  world->Tap(kPlayArea);
  EXPECT_EQ(LevelProgress::Attempts(2), 1) << "one tap rotates: an attempt";
  world->Tap(kPlayArea);
  world->StepSeconds(0.2f);
  EXPECT_EQ(LevelProgress::Attempts(2), 1) << "counted once per play";
}

TEST_F(MapFlow, ASkippedLevelEarnsNoStars) {
  MenuAt(1);
  bot->SetAfterFail(PlayerBot::AfterFail::Skip);
  ASSERT_TRUE(Bot(Playing));
  bot->SetPlan(PlayerBot::Plan::MissFirstCopy);
  // There may be no rewarded ad yet, so the pointer is tested before its calls are counted. A show
  // call means the bot has failed the level, pressed Skip and the game has asked for the video.
  ASSERT_TRUE(Bot([&] {
    auto ad = fakes.Ads().LastRewarded();
    return ad && ad->ShowCalls() > 0;
  })) << "the bot never asked for the skip's video";
  auto ad = fakes.Ads().LastRewarded();
  // The test plays the SDK's part from here: the video opens, gets a frame on screen, grants its
  // reward and closes. The reward has to come before the close for the skip to be earned.
  ad->Open();
  world->Step();
  ad->EarnReward();
  ad->Close();
  ASSERT_TRUE(world->StepUntil([] { return DataManager::Instance().LastLevel() == 2; }, 60));
  EXPECT_EQ(LevelProgress::BestStars(1), 0);
  EXPECT_EQ(LevelProgress::Attempts(1), 0);
  // Stronger than the zero above, which a missing record gives too: nothing at all was written for
  // the level.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("LEVEL_STARS_1"));
}

TEST_F(MapFlow, ASkippedReplayGoesBackToTheMenuWithTheCounterWhereItWas) {
  MenuAt(3);
  // The wish is left with the bot before it moves, and the wait for Playing then covers opening
  // the map and choosing the stop.
  bot->ReplayFromMap(1);
  bot->SetAfterFail(PlayerBot::AfterFail::Skip);
  ASSERT_TRUE(Bot(Playing));
  ASSERT_TRUE(LevelProgress::IsReplaying());
  bot->SetPlan(PlayerBot::Plan::MissFirstCopy);
  ASSERT_TRUE(Bot([&] {
    auto ad = fakes.Ads().LastRewarded();
    return ad && ad->ShowCalls() > 0;
  }));
  auto ad = fakes.Ads().LastRewarded();
  ad->Open();
  world->Step();
  ad->EarnReward();
  ad->Close();
  ASSERT_TRUE(world->StepUntil([] { return ShownScreen<ScreenMenu>() != nullptr; }, 600));
  EXPECT_FALSE(LevelProgress::IsReplaying());
  // An ordinary skip moves the counter on by one, as in the test before. Here it stays at 3
  // because the skipped level was a replay.
  EXPECT_EQ(DataManager::Instance().LastLevel(), 3);
  EXPECT_EQ(LevelProgress::BestStars(1), 0);
}

// A replay starts at its first attempt, so one left for the menu leaves no
// attempts behind: the stored preferences hold at most the counter's level
// and the level in play, however many levels are replayed.
TEST_F(MapFlow, AReplayLeftForTheMenuLeavesNoAttemptsBehind) {
  MenuAt(3);
  for (const int level : {1, 2}) {
    bot->ReplayFromMap(level);
    ASSERT_TRUE(Bot(Playing));
    ASSERT_TRUE(LevelProgress::IsReplaying());
    world->Tap(kPlayArea);
    EXPECT_EQ(LevelProgress::Attempts(level), 1);
    ShownScreen<ScreenGame>()->Restart();
    ASSERT_TRUE(world->StepUntil([] { return ShownScreen<ScreenMenu>() && !ShownScreen<ScreenFakeLoading>(); }, 600));
    world->StepSeconds(0.5f);
    EXPECT_FALSE(LevelProgress::IsReplaying());
    EXPECT_EQ(LevelProgress::Attempts(level), 0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("LEVEL_TRIES_" + std::to_string(level)));
  }
  EXPECT_EQ(DataManager::Instance().LastLevel(), 3);
}

// --- the map ------------------------------------------------------------------------------

struct CounterCase {
  int counter;
  int entries;  // stops on the map
};

class MapStates : public MapFlow, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(MapStates, PlayedNextAndLockedLevelsForACounter) {
  const CounterCase c = GetParam();
  // Stars for a few levels behind the player, none for the others.
  LevelProgress::RecordWin(0, 3);
  if (c.counter > 2) LevelProgress::RecordWin(2, 1);
  MenuAt(c.counter);
  ScreenLevelMap& map = OpenMapByTouch();
  EXPECT_EQ(map.Entries(), c.entries);

  // The next level is in view when the map opens.
  LevelMapNode* next = map.NodeOf(c.counter);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->State(), LevelMapState::Next);
  EXPECT_EQ(next->Number(), std::to_string(c.counter + 1));
  EXPECT_TRUE(next->_ringImage->gameObject().activeSelf());

  // Walk the whole path by dragging, first down to level 1, then up to the end.
  std::set<int> seen;
  auto look = [&] {
    for (int level = 0; level < map.Entries(); ++level) {
      LevelMapNode* node = map.NodeOf(level);
      if (!node) continue;
      seen.insert(level);
      EXPECT_EQ(node->Number(), std::to_string(level + 1));
      const LevelMapState want = level < c.counter    ? LevelMapState::Played
                                 : level == c.counter ? LevelMapState::Next
                                                      : LevelMapState::Locked;
      EXPECT_EQ(node->State(), want) << "level " << level + 1;
      EXPECT_EQ(node->_lockImage->gameObject().activeSelf(), want == LevelMapState::Locked) << "level " << level + 1;
      const int stars = want != LevelMapState::Played ? 0 : level == 0 ? 3 : level == 2 ? 1 : 0;
      EXPECT_EQ(node->Stars(), stars) << "level " << level + 1;
      EXPECT_EQ(node->_starImages[0]->gameObject().activeSelf(), want == LevelMapState::Played);
      // Reached stops carry their toy's name, past the list's end too; locked ones keep it a surprise.
      const LevelData* data = LevelForCounter(GameContent::Get().levels, level);
      ASSERT_NE(data, nullptr);
      EXPECT_EQ(node->Name(), want == LevelMapState::Locked ? std::string() : LevelDisplayName(*data))
          << "level " << level + 1;
    }
  };
  const int drags = static_cast<int>(map.MaxScroll() / 300) + 10;
  for (int i = 0; i < drags && map.ScrollPosition() > 0; ++i) {
    look();
    Drag(map, 400);
  }
  look();
  EXPECT_EQ(map.ScrollPosition(), 0);
  for (int i = 0; i < drags && map.ScrollPosition() < map.MaxScroll(); ++i) {
    look();
    Drag(map, -400);
  }
  world->StepSeconds(1);
  look();
  EXPECT_EQ(static_cast<int>(seen.size()), c.entries) << "every stop was seen on the way";
  EXPECT_EQ(map.NodeOf(c.entries), nullptr) << "nothing past the end";
  EXPECT_TRUE(ShownScreen<ScreenLevelMap>()) << "dragging chooses nothing";
  EXPECT_EQ(DataManager::Instance().LastLevel(), c.counter);
}

// The map has 22 stops or the counter plus one, whichever is more: counters 1, 9 and 21 give 22,
// while 22 gives 23 and 34 gives 35.
INSTANTIATE_TEST_SUITE_P(Counters, MapStates,
                         ::testing::Values(CounterCase{1, kListSize}, CounterCase{9, kListSize},
                                           CounterCase{kListSize - 1, kListSize},
                                           // Past the list's end: every number reached is a stop.
                                           CounterCase{kListSize, kListSize + 1},
                                           CounterCase{kListSize + 12, kListSize + 13}),
                         [](const auto& info) { return "Counter" + std::to_string(info.param.counter); });

// --- the counter at its limits ----------------------------------------------------------

struct LimitCase {
  const char* name;
  std::int32_t stored;  // the counter in the profile file
  int number;           // the level's number, on every screen and in every event
  std::int32_t after;   // the counter once it is won
  int nextNumber;       // the number of the map's next stop after the win
};

class CounterLimits : public MapFlow, public ::testing::WithParamInterface<LimitCase> {};

// A profile file can hold any counter. At the top the level's number still
// reads as a number, not "Level -2147483648", and the map still shows the next
// stop; below zero is the first level.
TEST_P(CounterLimits, ThePlayedLevelHasOneNumberOnEveryScreenAndInEveryEvent) {
  const LimitCase c = GetParam();
  const std::string number = std::to_string(c.number);
  bot.reset();
  world.reset();
  engine::Application::SetPersistentDataPath(dir.path());
  GameData data = GameData::WithNewPlayer();
  data.PlayerData->IdLastLevel = c.stored;
  ASSERT_TRUE(ProfileStorage::ForProfile("MainProfile").Save(data));
  Start();
  fakes.Analytics().ClearRecords();
  auto sent = [&](const std::string& name) {
    const std::vector<std::string> names = fakes.Analytics().EventNames();
    return std::count(names.begin(), names.end(), name);
  };

  ASSERT_TRUE(Bot(Playing));
  world->Step();  // the show hook runs a frame later
  ScreenGame* game = ShownScreen<ScreenGame>();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->_levelText->text(), "Level " + number);
  EXPECT_EQ(sent("StartLevel_" + number), 1);

  bot->SetPlan(PlayerBot::Plan::MissFirstCopy);
  // A level of squares cannot be missed by turning: a step sideways misses it.
  ASSERT_TRUE(world->StepUntil(
      [] { return KelvanoGame::Instance().LevelController()->CurrentModelLevel()->FigureFall() != nullptr; }, 600));
  world->PressKey(engine::Key::A);
  ASSERT_TRUE(Bot([] { return ShownScreen<ScreenFail>() != nullptr; }));
  EXPECT_EQ(ShownScreen<ScreenFail>()->_titleText->text(), "Level " + number + " failed");
  bot->SetPlan(PlayerBot::Plan::Win);
  ASSERT_TRUE(Bot([] { return ShownScreen<ScreenWin>() != nullptr; }));
  world->Step();
  EXPECT_EQ(sent("RestartLevel_" + number), 1);
  EXPECT_EQ(sent("StartLevel_" + number), 2);
  EXPECT_EQ(ShownScreen<ScreenWin>()->_titleText->text(), "Level " + number + " complete!");
  EXPECT_EQ(sent("CompleteLevel_" + number), 1);
  EXPECT_EQ(DataManager::Instance().LastLevel(), c.after);

  // On to the menu, and the map from there: its next stop is the level the counter now names.
  ShownScreen<ScreenWin>()->NextLevel();
  ASSERT_TRUE(world->StepUntil([] { return ShownScreen<ScreenMenu>() && !ShownScreen<ScreenFakeLoading>(); }, 600));
  world->StepSeconds(0.5f);
  ScreenLevelMap& map = OpenMapByTouch();
  EXPECT_EQ(map.Entries(), std::max(kListSize, c.nextNumber));
  LevelMapNode* next = map.NodeOf(c.nextNumber - 1);
  ASSERT_NE(next, nullptr) << "the map shows the next stop";
  EXPECT_EQ(next->State(), LevelMapState::Next);
  EXPECT_EQ(next->Number(), std::to_string(c.nextNumber));
}

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(Limits, CounterLimits,
                         ::testing::Values(
                             // The last number that fits is played on and on; the counter stays where it is.
                             LimitCase{"Top", kIntMax, kIntMax, kIntMax, kIntMax},
                             LimitCase{"BelowTop", kIntMax - 1, kIntMax, kIntMax - 1, kIntMax},
                             LimitCase{"TwoBelowTop", kIntMax - 2, kIntMax - 1, kIntMax - 1, kIntMax},
                             // Below zero is the first level.
                             LimitCase{"First", 0, 1, 1, 2}, LimitCase{"MinusOne", -1, 1, 1, 2},
                             LimitCase{"Lowest", kIntMin, 1, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapFlow, FarPastTheListTheStopsKeepTheirNumbersAndPlaces) {
  constexpr int kCounter = 250000;
  MenuAt(kCounter);
  ScreenLevelMap& map = OpenMapByTouch();
  EXPECT_EQ(map.Entries(), kCounter + 1);
  LevelMapNode* next = map.NodeOf(kCounter);
  LevelMapNode* last = map.NodeOf(kCounter - 1);
  ASSERT_NE(next, nullptr);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(next->Number(), "250001");
  EXPECT_EQ(last->Number(), "250000");
  EXPECT_EQ(last->State(), LevelMapState::Played);
  // Checks precision far from the start. A float beyond 131072 moves in steps of 1/64, about
  // 0.016, which is already coarser than the 0.01 allowed here.
  EXPECT_NEAR(map.StopPosition(kCounter).y - map.StopPosition(kCounter - 1).y, map._nodeSpacing, 0.01f);
  const double before = map.ScrollPosition();
  Drag(map, 300);
  EXPECT_LT(map.ScrollPosition(), before) << "the view still moves by a finger's drag";
}

TEST_F(MapFlow, ATapOnALockedLevelOnlySaysSoAndTheBackKeyClosesTheMap) {
  MenuAt(4);
  ScreenLevelMap& map = OpenMapByTouch();
  // With the counter at 4, index 5 is the first locked stop and carries the number 6. The toast
  // names the level before it, index 4, by its shown number 5.
  LevelMapNode* locked = map.NodeOf(5);
  ASSERT_NE(locked, nullptr);
  world->Tap(Centre(locked->_bubbleImage->gameObject()));
  world->Step(3);
  EXPECT_TRUE(ShownScreen<ScreenLevelMap>());
  CustomToast* toast = world->engine().FindObjectOfType<CustomToast>();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->text->text(), "Pass level 5 to get here");

  world->PressKey(engine::Key::Escape);
  world->StepSeconds(0.5f);
  EXPECT_FALSE(ShownScreen<ScreenLevelMap>());
  EXPECT_TRUE(ShownScreen<ScreenMenu>());
  EXPECT_FALSE(ShownScreen<ScreenMessageExit>()) << "the back key leaves the map, not the game";
}

TEST_F(MapFlow, TheNextLevelsStopPlaysAsThePlayButtonDoes) {
  MenuAt(3);
  ScreenLevelMap& map = OpenMapByTouch();
  world->Tap(Centre(map.NodeOf(3)->_bubbleImage->gameObject()));
  // Two frames are enough because the scene behind the map already holds the counter's level. A
  // replay needs a reload and gets up to 600 frames further down.
  world->Step(2);
  EXPECT_TRUE(Playing());
  EXPECT_FALSE(ShownScreen<ScreenMenu>());
  EXPECT_FALSE(ShownScreen<ScreenLevelMap>());
  EXPECT_FALSE(LevelProgress::IsReplaying());
  EXPECT_EQ(KelvanoGame::Instance().LevelController()->LevelIndex(), 3);
}

TEST_F(MapFlow, AQuickDragGlidesOnAndAPressEndingADragChoosesNothing) {
  MenuAt(kListSize - 1);
  ScreenLevelMap& map = OpenMapByTouch();
  const double start = map.ScrollPosition();
  // The drag moves the view towards 0, so there must be room left in that direction.
  ASSERT_GT(start, 0);
  // Begins on a stop and ends on one: a drag, not a tap.
  LevelMapNode* under = map.NodeOf(kListSize - 2);
  ASSERT_NE(under, nullptr);
  const glm::vec2 from = Centre(under->_bubbleImage->gameObject());
  world->PointerDown(from);
  world->Step();
  // 240 pixels in four frames, quick enough for the path to keep its speed. Drag isn't used
  // because the position is needed before the finger is lifted.
  for (int i = 1; i <= 4; ++i) {
    world->PointerMove(from + glm::vec2(0, 60.0f * i));
    world->Step();
  }
  const double released = map.ScrollPosition();
  EXPECT_LT(released, start) << "the path follows a finger moving up";
  world->PointerUp();
  world->StepSeconds(1.5f);
  EXPECT_LT(map.ScrollPosition(), released) << "a quick drag glides on after the finger has gone";
  EXPECT_TRUE(ShownScreen<ScreenLevelMap>());
  EXPECT_FALSE(LevelProgress::IsReplaying());
}

// --- replays ------------------------------------------------------------------------------

TEST_F(MapFlow, AReplayPaysNothingAndLeavesTheCounterAndTheCoins) {
  // The 120 coins and the single star are there to be compared later: the coins must stay as they
  // are, the star must rise to three.
  MenuAt(3, 120);
  LevelProgress::RecordWin(1, 1);
  bot->ReplayFromMap(1);
  ASSERT_TRUE(Bot(Playing)) << "the bot never got the replay going";
  // -1 means the bot has no replay left to start, so it won't open the map again later.
  EXPECT_EQ(bot->PendingReplay(), -1);
  EXPECT_TRUE(LevelProgress::IsReplaying());
  EXPECT_EQ(KelvanoGame::Instance().LevelController()->LevelIndex(), 1) << "the second level of the list";
  world->Step(2);
  EXPECT_EQ(ShownScreen<ScreenGame>()->_levelText->text(), "Level 2");

  ScreenWin* win = PlayToWin(0);
  ASSERT_NE(win, nullptr);
  world->Step(2);
  EXPECT_EQ(win->_titleText->text(), "Level 2 complete!");
  EXPECT_EQ(win->Reward(), 0);
  EXPECT_FALSE(win->_rewardTransform->activeSelf()) << "no reward to show";
  EXPECT_EQ(win->Stars(), 3) << "a replay starts at its first attempt";
  EXPECT_EQ(win->_replayText->text(), "Best result: 3 of 3 stars");
  EXPECT_TRUE(win->_replayText->gameObject().activeSelf());
  EXPECT_EQ(win->_nextLevelText->text(), "Menu");
  EXPECT_EQ(DataManager::Instance().LastLevel(), 3) << "the win screen of a replay moves no counter";

  // Its button goes back to the menu, where play is the counter's level again.
  ASSERT_TRUE(Bot([] { return ShownScreen<ScreenMenu>() != nullptr; }, 600));
  // Leaves time for a late payment or a late move of the counter to show before both are checked.
  world->StepSeconds(1.5f);
  EXPECT_EQ(DataManager::Instance().LastLevel(), 3);
  EXPECT_EQ(DataManager::Instance().Money(), 120);
  EXPECT_FALSE(LevelProgress::IsReplaying());
  EXPECT_EQ(LevelProgress::BestStars(1), 3) << "the better result is kept";
  EXPECT_EQ(KelvanoGame::Instance().LevelController()->LevelIndex(), 3);
}

TEST_F(MapFlow, BestStarsOutliveTheProgramAndAWorseReplayKeepsThem) {
  MenuAt(1);
  ScreenWin* win = PlayToWin(1);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->Stars(), 2);
  ASSERT_TRUE(Bot([] { return ShownScreen<ScreenMenu>() != nullptr; }, 600));

  // A new run of the program over the same data folder.
  Start();
  // Both values are those the second run read from the folder, so the counter of 2 comes from the
  // win before the restart and isn't set by hand.
  MenuAt(DataManager::Instance().LastLevel(), DataManager::Instance().Money());
  ScreenLevelMap& map = OpenMapByTouch();
  LevelMapNode* played = map.NodeOf(1);
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->State(), LevelMapState::Played);
  EXPECT_EQ(played->Stars(), 2);

  // Replayed with two failures first: one star this time, two still kept.
  world->Tap(Centre(played->_bubbleImage->gameObject()));
  // Waits for both conditions, since the replay is under way only after its scene has been loaded
  // again.
  ASSERT_TRUE(world->StepUntil([] { return LevelProgress::IsReplaying() && Playing(); }, 600));
  // The earlier win closed its series of attempts, so this one counts from the start: two misses
  // make the win the third play, worth one star.
  win = PlayToWin(2);
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(win->Stars(), 1);
  EXPECT_EQ(win->_replayText->text(), "Best result: 2 of 3 stars");
  EXPECT_EQ(LevelProgress::BestStars(1), 2);
  EXPECT_EQ(DataManager::Instance().LastLevel(), 2);
}

}  // namespace
