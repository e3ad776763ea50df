#pragma once
// The play driver: the scene's IGame and the hub through which the puzzle parts
// reach each other. Starts and ends one play of one level, turns every pop of
// the toy into progress, and hands over to the win or failure screen.
#include <glm/glm.hpp>

#include "core/IGame.h"
#include "core/Singleton.h"
#include "game/LevelAssets.h"
#include "platform/Render.h"

namespace kelvano {

class LevelController;
class InputsController;

class KelvanoGame : public Singleton<KelvanoGame>, public IGame {
 public:
  // Scene data.
  const LevelConfig* _levelConfig = nullptr;
  engine::Ref<kelvano::LevelController> _levelController;
  engine::Ref<kelvano::InputsController> _inputsController;

  kelvano::LevelController* LevelController() const { return _levelController.get(); }
  kelvano::InputsController* InputController() const { return _inputsController.get(); }
  bool IsEndGame() const { return isEndGame_; }
  // This play has counted as an attempt.
  bool AttemptCounted() const { return attemptCounted_; }

  void StartGame() override;
  // Starts play; a saved play the menu took up (LevelResume) goes on from where it was.
  void Play();
  void EndGame(bool isWin);
  void Restart();
  void NextLevel();
  void GetPop(glm::vec3 position, engine::Color color);
  // The player gave the level a command (rotate, fall, a move key) or popped:
  // the play counts as an attempt, once.
  void PlayerActed();

 private:
  void Win();
  void Fail();
  bool isEndGame_ = false;
  bool attemptCounted_ = false;
};

}  // namespace kelvano
