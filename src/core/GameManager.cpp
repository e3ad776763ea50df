/*
 * Holds the game state, tells the listeners each time it is set, and starts either the play or the
 * menu of a scene. After a load the start is put off: the load handler drops its own subscription
 * and starts a coroutine, which waits for the end of the frame before looking up the scene's IGame
 * or IMenu. StartGame skips this wait, so it needs a scene that is already up.
 */
#include "core/GameManager.h"

#include "core/IGame.h"
#include "core/IMenu.h"
#include "core/SceneNames.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/Services.h"

namespace kelvano {

void GameManager::Awake() {
  engine::GameObject::DontDestroyOnLoad(&gameObject());
  _idMusic = engine::kNoSound;
  _changeStatesListeners.Clear();
}

// Runs once per process: the manager is made once and survives the reloads.
void GameManager::Start() { StartCoroutine(DefferGameStart()); }

void GameManager::Init(bool isDebug, StateGameEnum debugGameState, const engine::AudioClip& musicAudioClip,
                       float musicValue, std::optional<RuntimeConsoleConfig> load) {
  _runtimeConsoleConfig = std::move(load);
  _isDebug = isDebug;
  // Outside development builds the listeners are told twice, first of the debug state and then of
  // the menu.
  SetStateGame(debugGameState);
  _idMusic = engine::kNoSound;
  if (!engine::Application::IsDevelopmentBuild()) {
    SetStateGame(StateGameEnum::Menu);
    _isDebug = false;
  }
  if (musicAudioClip) {
    engine::MusicSettings music;
    music.volume = musicValue;
    music.loop = true;
    music.persist = true;
    music.fadeInSeconds = 0;
    music.fadeOutSeconds = 0;
    _idMusic = engine::Services::Audio().PlayMusic(musicAudioClip, music);
  }
}

void GameManager::SetStateGame(StateGameEnum stateGame) {
  _currentStateGame = stateGame;
  _changeStatesListeners.Notify([stateGame](IChangeState& listener) { listener.OnChangeState(stateGame); });
}

void GameManager::StartGame(StateGameEnum gameState) {
  SetStateGame(gameState);
  LaunchSceneGame();
}

void GameManager::RestoreMenu() {
  SetStateGame(StateGameEnum::Menu);
  _menuOnSceneLoaded =
      engine::SceneManager::sceneLoaded().Connect([this](engine::Scene& scene) { OnSceneLoadedMenu(scene); });
}

void GameManager::ActivateSimpleGameOnScene() {
  _gameOnSceneLoaded =
      engine::SceneManager::sceneLoaded().Connect([this](engine::Scene& scene) { OnSceneLoadedGame(scene); });
}

// Leaves the state as it is, unlike LoadMenu, which sets it first.
void GameManager::LoadSimpleGame() { engine::SceneManager::LoadScene(kLoadingScene); }

void GameManager::LoadMenu() {
  SetStateGame(StateGameEnum::Menu);
  engine::SceneManager::LoadScene(kLoadingScene);
}

void GameManager::ClearCurrentMainGame() { SetStateGame(StateGameEnum::Menu); }

void GameManager::AddStateListener(IChangeState* listener) { _changeStatesListeners.Add(listener); }

void GameManager::RemoveProgressListener(IChangeState* listener) { _changeStatesListeners.Remove(listener); }

const RuntimeConsoleConfig& GameManager::RuntimeConfig() {
  // Read the asset at most once: a broken one reports itself a single time.
  if (!_runtimeConsoleConfig && !_runtimeConfigLoadTried) {
    _runtimeConfigLoadTried = true;
    _runtimeConsoleConfig = RuntimeConsoleConfig::Load();
  }
  // Static, because a reference to it is returned and must outlive the call.
  static const RuntimeConsoleConfig allOff = RuntimeConsoleConfig::AllOff();
  return _runtimeConsoleConfig ? *_runtimeConsoleConfig : allOff;
}

engine::Routine GameManager::DefferGameStart() {
  // The wait lets the other objects finish their own start in this frame. The state is read only
  // afterwards, so one set in the meantime decides what is launched.
  co_await engine::EndOfFrame{};
  if (_currentStateGame != StateGameEnum::Menu)
    LaunchSceneGame();
  else
    LaunchSceneMenu();
}

engine::Routine GameManager::DefferRestoreMenu() {
  co_await engine::EndOfFrame{};
  LaunchSceneMenu();
}

engine::Routine GameManager::DefferActivateGameOnSceneGame() {
  co_await engine::EndOfFrame{};
  LaunchSceneGame();
}

void GameManager::OnSceneLoadedMenu(engine::Scene&) {
  // Dropped first so that it fires for one load only; otherwise every later scene would start the
  // menu again.
  _menuOnSceneLoaded.Disconnect();
  StartCoroutine(DefferRestoreMenu());
}

void GameManager::OnSceneLoadedGame(engine::Scene&) {
  _gameOnSceneLoaded.Disconnect();
  StartCoroutine(DefferActivateGameOnSceneGame());
}

void GameManager::LaunchSceneGame() {
  // Searched for anew at each launch, since the implementer belongs to the scene and can go away
  // with it. Finding none is logged and leaves the state as it was.
  if (IGame* game = engine::Engine::Current()->FindObjectOfType<IGame>())
    game->StartGame();
  else
    engine::Log::Error("IGame object not found in scene! Game didn't launch..");
}

void GameManager::LaunchSceneMenu() {
  if (IMenu* menu = engine::Engine::Current()->FindObjectOfType<IMenu>())
    menu->StartMenu();
  else
    engine::Log::Error("IMenu object not found in scene! Game didn't launch..");
}

}  // namespace kelvano
