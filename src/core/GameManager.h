#pragma once
// The app-wide owner of the game state and of the scene changes. Made by the
// bootstrap, survives every scene change.
#include <optional>

#include "core/IChangeState.h"
#include "core/ListenerList.h"
#include "core/RuntimeConsoleConfig.h"
#include "core/Singleton.h"
#include "core/StateGameEnum.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Signal.h"
#include "platform/services/AudioService.h"

namespace kelvano {

class GameManager : public Singleton<GameManager> {
 public:
  void Awake() override;
  void Start() override;

  // Called once by the bootstrap. Outside development builds the game always
  // starts in the menu state and the debug flag is off, whatever the scene
  // data says. An empty clip means no music.
  void Init(bool isDebug, StateGameEnum debugGameState, const engine::AudioClip& musicAudioClip, float musicValue,
            std::optional<RuntimeConsoleConfig> load);

  // Sets the state and tells every listener, changed or not.
  void SetStateGame(StateGameEnum stateGame);
  // Sets the state, then starts the scene's IGame.
  void StartGame(StateGameEnum gameState);
  // Menu state now; the menu of the next scene that finishes loading starts.
  void RestoreMenu();
  // The game of the next scene that finishes loading starts.
  void ActivateSimpleGameOnScene();
  // Replaces the game scene by the loading scene.
  void LoadSimpleGame();
  void LoadMenu();
  void ClearCurrentMainGame();

  // Non-owning; a listener that is a scene component unregisters when it is
  // destroyed. Adding twice keeps one entry; removing an absent one is fine.
  void AddStateListener(IChangeState* listener);
  void RemoveProgressListener(IChangeState* listener);

  // The bootstrap's configuration, else the asset; all switches off when there
  // is none.
  const RuntimeConsoleConfig& RuntimeConfig();

  bool IsDebug() const { return _isDebug; }
  StateGameEnum CurrentStateGame() const { return _currentStateGame; }

  // When set, the next menu start goes straight into play.
  bool NeedSkipMenu = false;

 private:
  engine::Routine DefferGameStart();
  engine::Routine DefferRestoreMenu();
  engine::Routine DefferActivateGameOnSceneGame();
  void OnSceneLoadedMenu(engine::Scene& scene);
  void OnSceneLoadedGame(engine::Scene& scene);
  static void LaunchSceneGame();
  static void LaunchSceneMenu();

  bool _isDebug = true;
  StateGameEnum _currentStateGame = StateGameEnum::Menu;
  ListenerList<IChangeState> _changeStatesListeners;
  std::optional<RuntimeConsoleConfig> _runtimeConsoleConfig;
  bool _runtimeConfigLoadTried = false;
  int _idMusic = engine::kNoSound;
  // One pending subscription of each kind; asking again before a load keeps one.
  engine::Connection _menuOnSceneLoaded;
  engine::Connection _gameOnSceneLoaded;
};

}  // namespace kelvano
