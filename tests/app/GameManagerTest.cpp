/*
 * Boots the game manager in a headless world and checks which of the scene's menu or game it
 * starts, in which frame, and what its state listeners hear. Scene builders place a fake menu and
 * game that count their starts in g_starts, and the tests compare those counts after stepping the
 * world. The manager is made while the first scene is built and survives later loads, so one test
 * can follow it across several scenes. Automatic starts come at the end of a scene's first frame,
 * so a test has to step after loading before it can expect one.
 */
#include "core/GameManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "core/IChangeState.h"
#include "platform/Application.h"
#include "platform/Scene.h"

namespace apptest {
namespace {

using kelvano::GameManager;
using kelvano::StateGameEnum;

// The game scene with the manager made while the scene is built, as the
// bootstrap does it.
engine::SceneManager::Builder BootScene(bool menu, bool game, StateGameEnum state, bool isDebug = true) {
  // Captures by value, because the builder runs after this function has returned and its
  // parameters are gone.
  return [=](engine::Scene& scene) {
    SceneWith(menu, game)(scene);
    // The guard keeps a manager that is already awake from being initialised again. The empty clip
    // means that no music starts.
    if (!GameManager::IsAwake()) GameManager::Instance().Init(isDebug, state, {}, 1.0f, std::nullopt);
  };
}

// How many starts the scene had seen when its first frame's late update ran.
class FirstLateUpdateProbe : public engine::Component {
 public:
  // Keeps the value of the first late update; later frames leave it alone.
  void LateUpdate() override {
    if (seen < 0) seen = g_starts.menu + g_starts.game;
  }
  // Minus one means that no late update has run, so a probe that was skipped fails the comparison
  // with 0.
  int seen = -1;
};

// A listener that is no component: it belongs to the test, which has to remove it from the manager
// before it goes out of scope.
class Recorder : public kelvano::IChangeState {
 public:
  Recorder(std::string name, std::vector<std::string>& out) : name_(std::move(name)), out_(out) {}
  // Several recorders can share one list, so the order of calls between listeners shows. Recorder
  // "A" told of Pause adds "A:1".
  void OnChangeState(StateGameEnum s) override { out_.push_back(name_ + ":" + std::to_string(static_cast<int>(s))); }

 private:
  std::string name_;
  std::vector<std::string>& out_;
};

// A listener owned by its scene, so loading another scene destroys it while it is still
// registered.
class ComponentRecorder : public engine::Component, public kelvano::IChangeState {
 public:
  void OnChangeState(StateGameEnum) override { ++calls; }
  int calls = 0;
};

using GameManagerTest = AppTest;

// One row of the start table: the kind of build, the state asked for, and what the manager should
// make of them.
struct StartCase {
  const char* name;
  bool development;
  // Passed to Init; the release rows expect it to be overruled by Menu.
  StateGameEnum debugState;
  StateGameEnum expectedState;
  bool expectedDebug;
  int menuStarts;
  int gameStarts;
};

class GameManagerStartTest : public AppTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(GameManagerStartTest, FirstFrameEndsByStartingMenuOrGameOfTheStartState) {
  const StartCase& c = GetParam();
  // Set before the scene is loaded, because Init runs inside the scene builder. BootScene asks for
  // debug in each row, so the build kind alone decides what IsDebug() returns.
  engine::Application::SetDevelopmentBuild(c.development);
  FirstLateUpdateProbe* probe = nullptr;
  world().LoadScene("game", [&](engine::Scene& scene) {
    BootScene(true, true, c.debugState)(scene);
    probe = &engine::GameObject::Create("probe").AddComponent<FirstLateUpdateProbe>();
  });
  GameManager& manager = GameManager::Instance();
  // The state is settled by the load itself, before a frame has run.
  EXPECT_EQ(manager.CurrentStateGame(), c.expectedState);
  EXPECT_EQ(manager.IsDebug(), c.expectedDebug);

  world().Step();
  // The probe counted during late update and saw nothing, yet the counts below are final after the
  // same Step, so the start falls between the two.
  EXPECT_EQ(probe->seen, 0) << "nothing starts before the end of the first frame";
  EXPECT_EQ(g_starts.menu, c.menuStarts);
  EXPECT_EQ(g_starts.game, c.gameStarts);

  world().Step(3);
  EXPECT_EQ(g_starts.menu + g_starts.game, 1) << "once per process";
}

// Pause starts the game just as Game does. In a release build both turn into Menu: ReleasePause
// asks for Pause and ends with one menu start and no game start.
INSTANTIATE_TEST_SUITE_P(
    Builds, GameManagerStartTest,
    ::testing::Values(StartCase{"DevMenu", true, StateGameEnum::Menu, StateGameEnum::Menu, true, 1, 0},
                      StartCase{"DevGame", true, StateGameEnum::Game, StateGameEnum::Game, true, 0, 1},
                      StartCase{"DevPause", true, StateGameEnum::Pause, StateGameEnum::Pause, true, 0, 1},
                      StartCase{"ReleaseGame", false, StateGameEnum::Game, StateGameEnum::Menu, false, 1, 0},
                      StartCase{"ReleasePause", false, StateGameEnum::Pause, StateGameEnum::Menu, false, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, FirstFrameWithoutMenuLogsAndStartsNothing) {
  world().LoadScene("bare", BootScene(false, true, StateGameEnum::Menu));
  world().Step();
  EXPECT_EQ(ErrorLines(kNoMenu), 1);
  EXPECT_EQ(g_starts.game, 0) << "the menu state never falls back to the game";
}

TEST_F(GameManagerTest, StartGameSetsTheStateThenStartsTheScenesGame) {
  world().LoadScene("no game", BootScene(true, false, StateGameEnum::Game));
  world().Step();
  // The first frame has already logged the missing game once, so the log is cleared to count the
  // next call from zero.
  log().Clear();

  // The argument sets the state but does not choose what starts: even with Menu it is the game
  // that is looked for. The state is kept although no game was found.
  GameManager::Instance().StartGame(StateGameEnum::Menu);
  EXPECT_EQ(ErrorLines(kNoGame), 1);
  EXPECT_EQ(GameManager::Instance().CurrentStateGame(), StateGameEnum::Menu);
  EXPECT_EQ(g_starts.menu, 0);

  // Added to the running scene, so the manager has to search at the time of the call and cannot
  // rely on an earlier result.
  engine::GameObject::Create("game").AddComponent<FakeGame>();
  GameManager::Instance().StartGame(StateGameEnum::Menu);
  EXPECT_EQ(g_starts.game, 1);
  // Still the one error from the first call; the successful start adds none.
  EXPECT_EQ(ErrorLines(kNoGame), 1);
}

TEST_F(GameManagerTest, LoadingSceneSeesTheStateEachLoadLeaves) {
  struct Case {
    const char* name;
    std::function<void(GameManager&)> load;
    StateGameEnum stateAtLoad;
  };
  const std::vector<Case> cases = {
      {"LoadSimpleGame", [](GameManager& m) { m.LoadSimpleGame(); }, StateGameEnum::Game},
      {"LoadMenu", [](GameManager& m) { m.LoadMenu(); }, StateGameEnum::Menu},
  };
  world().LoadScene("game", BootScene(true, true, StateGameEnum::Menu));
  world().Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<StateGameEnum> seen;
    // Registered again in each pass because the builder holds a reference to that pass's own
    // "seen".
    engine::SceneManager::AddToBuild("loading", [&](engine::Scene&) { seen = GameManager::Instance().CurrentStateGame(); });
    std::vector<std::string> told;
    Recorder listener("L", told);
    GameManager& manager = GameManager::Instance();
    // Set before the listener is added, so this call is not recorded and whatever is told later
    // comes from the load.
    manager.SetStateGame(StateGameEnum::Game);
    manager.AddStateListener(&listener);

    c.load(manager);
    EXPECT_FALSE(seen.has_value()) << "the load happens at the end of the frame";
    world().Step();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, c.stateAtLoad);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "loading");
    EXPECT_EQ(manager.CurrentStateGame(), c.stateAtLoad);
    // LoadMenu tells its listeners of the new state once, while LoadSimpleGame tells them nothing.
    EXPECT_EQ(told.size(), c.stateAtLoad == StateGameEnum::Menu ? 1u : 0u);
    // The listener lives on this pass's stack, so it must be off the manager's list before the
    // next pass.
    manager.RemoveProgressListener(&listener);
  }
}

TEST_F(GameManagerTest, ListenersAreToldOnceEachInRegistrationOrder) {
  world().LoadScene("game", BootScene(true, true, StateGameEnum::Menu));
  GameManager& manager = GameManager::Instance();
  std::vector<std::string> told;
  Recorder a("A", told), b("B", told), c("C", told);

  manager.AddStateListener(&a);
  manager.AddStateListener(&b);
  // Adding A a second time neither doubles its calls nor moves it behind B.
  manager.AddStateListener(&a);
  manager.SetStateGame(StateGameEnum::Pause);
  manager.SetStateGame(StateGameEnum::Pause);
  EXPECT_EQ(told, (std::vector<std::string>{"A:1", "B:1", "A:1", "B:1"})) << "an unchanged state is told too";

  told.clear();
  manager.RemoveProgressListener(&a);
  // Removing a listener twice, or one that was not added, has no effect.
  manager.RemoveProgressListener(&a);
  manager.RemoveProgressListener(&c);
  // Clearing also goes through the listeners: B, the one left, is told state 0.
  manager.ClearCurrentMainGame();
  EXPECT_EQ(told, (std::vector<std::string>{"B:0"}));
  manager.RemoveProgressListener(&b);
}

TEST_F(GameManagerTest, ListenerDestroyedWithItsSceneIsNotCalled) {
  ComponentRecorder* listener = nullptr;
  world().LoadScene("game", [&](engine::Scene& scene) {
    BootScene(true, true, StateGameEnum::Menu)(scene);
    listener = &engine::GameObject::Create("listener").AddComponent<ComponentRecorder>();
  });
  GameManager::Instance().AddStateListener(listener);
  GameManager::Instance().SetStateGame(StateGameEnum::Game);
  EXPECT_EQ(listener->calls, 1);

  // This load destroys the listener without removing it from the manager first.
  world().LoadScene("next", SceneWith(true, true));
  GameManager::Instance().SetStateGame(StateGameEnum::Menu);  // must not touch the destroyed one
  EXPECT_EQ(GameManager::Instance().CurrentStateGame(), StateGameEnum::Menu);
}

// One row: which of the two requests is made, and whether the next scene has anything to start.
struct AfterLoadCase {
  const char* name;
  bool restoreMenu;  // else ActivateSimpleGameOnScene
  bool targetInNextScene;
};

class GameManagerAfterLoadTest : public AppTest, public ::testing::WithParamInterface<AfterLoadCase> {};

TEST_P(GameManagerAfterLoadTest, NextLoadedSceneStartsOnceAtTheEndOfItsFirstFrame) {
  const AfterLoadCase& c = GetParam();
  world().LoadScene("game", BootScene(true, true, StateGameEnum::Game));
  world().Step();
  // Drops the start made by the first scene, so the counts below belong to the request alone.
  g_starts = {};
  GameManager& manager = GameManager::Instance();

  if (c.restoreMenu) {
    manager.RestoreMenu();
    manager.RestoreMenu();  // asked twice before the load: still one start
  } else {
    manager.ActivateSimpleGameOnScene();
    manager.ActivateSimpleGameOnScene();
  }
  EXPECT_EQ(manager.CurrentStateGame(), c.restoreMenu ? StateGameEnum::Menu : StateGameEnum::Game);
  world().Step(2);
  EXPECT_EQ(g_starts.menu + g_starts.game, 0) << "waits for a scene load";

  // The next scene gets at most the one object the request is for. A start of the wrong kind would
  // therefore show up as a missing-object error.
  const bool withMenu = c.restoreMenu && c.targetInNextScene;
  const bool withGame = !c.restoreMenu && c.targetInNextScene;
  world().LoadScene("next", SceneWith(withMenu, withGame));
  EXPECT_EQ(g_starts.menu + g_starts.game, 0) << "not in the frame that loaded the scene";
  world().Step();
  EXPECT_EQ(g_starts.menu, withMenu ? 1 : 0);
  EXPECT_EQ(g_starts.game, withGame ? 1 : 0);
  EXPECT_EQ(ErrorLines(kNoMenu), c.restoreMenu && !c.targetInNextScene ? 1 : 0);
  EXPECT_EQ(ErrorLines(kNoGame), !c.restoreMenu && !c.targetInNextScene ? 1 : 0);

  // This scene has both a menu and a game, so a leftover subscription would find something to
  // start. Where the target was missing the total stays 0: a failed attempt uses up the request
  // too.
  world().LoadScene("again", SceneWith(true, true));
  world().Step(2);
  EXPECT_EQ(g_starts.menu + g_starts.game, c.targetInNextScene ? 1 : 0) << "the subscription is one-shot";
}

INSTANTIATE_TEST_SUITE_P(Kinds, GameManagerAfterLoadTest,
                         ::testing::Values(AfterLoadCase{"RestoreMenu", true, true},
                                           AfterLoadCase{"RestoreMenuNoMenu", true, false},
                                           AfterLoadCase{"ActivateGame", false, true},
                                           AfterLoadCase{"ActivateGameNoGame", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameManagerTest, MusicStartsOnceAsPersistentLoopWithoutFades) {
  world().LoadScene("game", [](engine::Scene& scene) {
    SceneWith(true, true)(scene);
    GameManager::Instance().Init(true, StateGameEnum::Menu, engine::AudioClip{"music/theme"}, 0.4f, std::nullopt);
  });
  // No frame has been stepped yet, so the music starts within Init itself.
  ASSERT_EQ(fakes_.Audio().Music().size(), 1u);
  const engine::FakeMusic& music = fakes_.Audio().Music()[0];
  EXPECT_EQ(music.clip, "music/theme");
  EXPECT_FLOAT_EQ(music.settings.volume, 0.4f);
  EXPECT_TRUE(music.settings.loop);
  EXPECT_TRUE(music.settings.persist);
  EXPECT_EQ(music.settings.fadeInSeconds, 0.0f);
  EXPECT_EQ(music.settings.fadeOutSeconds, 0.0f);

  world().LoadScene("next", SceneWith(true, true));
  // Looked up by id, so it is the same playback that goes on and not a new one of the same clip.
  EXPECT_TRUE(fakes_.Audio().IsPlaying(music.id)) << "kept across the scene change";
}

TEST_F(GameManagerTest, NoClipNoMusic) {
  world().LoadScene("game", BootScene(true, true, StateGameEnum::Menu));
  // The list must be empty as well, since a track that started and stopped would also leave no
  // current music.
  EXPECT_TRUE(fakes_.Audio().Music().empty());
  EXPECT_EQ(fakes_.Audio().CurrentMusic(), engine::kNoSound);
}

}  // namespace
}  // namespace apptest
