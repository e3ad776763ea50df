#pragma once
// Builds the level (its falling model and board background), referees the
// board, counts landed figures, carries the finished toy to its display slot,
// counts its pops and turns it over half way. It also plays the puzzle's
// sounds and haptic pulses.
#include <optional>
#include <utility>
#include <vector>

#include "game/Boards.h"
#include "game/FigureFactory.h"
#include "game/LevelAssets.h"
#include "game/ModelLevel.h"
#include "game/PartFigure.h"
#include "game/PlayRules.h"
#include "platform/Object.h"
#include "platform/services/AudioService.h"

namespace kelvano {

class LevelController : public engine::Component {
 public:
  // Scene data.
  engine::Ref<engine::GameObject> _worldTransform;        // parent of the falling model
  engine::Ref<engine::GameObject> _spawnFigureTransform;  // parent and height of every falling copy
  engine::Ref<engine::GameObject> _newFigureTransform;    // carries the finished toy
  std::vector<glm::vec3> _popitPosition;                  // display slot k for a toy k + 1 cells wide
  engine::Ref<engine::GameObject> _effectTransform;       // shown while the toy travels
  std::vector<engine::Ref<engine::GameObject>> _effectsWinTransform;
  int _row = 150;
  int _column = 8;
  engine::Ref<Boards> _boards;
  float _timeRotate = 0.5f;
  glm::vec3 _newFigurePostion{0, 0, 0};  // its x is the toy's x after the turn
  glm::vec3 _newFigureAngel{0, 0, 0};    // Euler angles after the turn, degrees
  engine::AudioClip _rotateAudioClip;
  engine::AudioClip _landingAudioClip;
  engine::AudioClip _endTetrisAudioClip;
  engine::AudioClip _defeatAudioClip;
  engine::AudioClip _speedingAudioClip;
  engine::AudioClip _effectsAudioClip;
  // Materials and sounds the level's figures are built with.
  FigureStyle _figureStyle;

  const kelvano::LevelData& LevelData() const { return _levelData; }
  const kelvano::LevelData& GetLevelData() const { return _levelData; }
  engine::GameObject* SpawnFigureTransform() const { return _spawnFigureTransform.get(); }
  ModelLevel* CurrentModelLevel() const { return _currentModelLevel.get(); }
  int CountFigure() const { return _countFigure; }
  int CountPop() const { return _countPop; }
  int CountPopKill() const { return _countPopKill; }
  // The level list entry in play, or -1 before Init, when there is none, and
  // for a level outside the list (OffListLevelInPlay).
  int LevelIndex() const { return _levelIndex; }

  void Init(const LevelConfig& levelConfig);
  // Starts the falls, from a saved play when `from` is given.
  void StartGame(const SavedLevel* from = nullptr);
  // Whether every registered cell stands on a free square of the board.
  bool GetCubePositionFromScene();
  // Board tests run by every controller of the process, for the benchmarks.
  static long long BoardTests() { return boardTests_; }
  void AddFallFigure(FigureObject* figureFall);
  void RotateFallFigure();
  void SpeedFigure();
  void SpeedFigure(bool b);
  void EndFallFigure(bool isSuccess);
  void EndLevel();
  void WinLevel();
  void NeedRotate();
  void SetCountPop(int count);
  // A saved play put back: `landed` copies are down already (the toy is
  // assembled at its display place at once when that was all of them) and
  // `pops` sides are popped (the toy has turned over when that is half).
  void RestoreLanded(int landed, int pops);
  bool KillPop();

  // (widest row's cell count, highest row holding a cell) over the registered cells.
  std::pair<float, float> GetMaxFillColumn() const;

 private:
  void GenerateLevel(float baseTimestep, float speedingTimeStep, float speedingSecondTimeStep,
                     const ModelLevelData& modelLevel);
  // The toy is complete: it travels to its display place, or is put there at once.
  void NextStep(bool instant = false);
  // Turns the toy over, in `seconds` (0: at once).
  void TurnToy(float seconds);
  static void PlayClip(const engine::AudioClip& clip);

  engine::Ref<ModelLevel> _currentModelLevel;
  kelvano::LevelData _levelData;
  int _levelIndex = -1;
  BoardGrid _isCube;  // built by the last board test
  std::optional<std::vector<engine::Ref<PartFigure>>> _bubbleList;
  int _countFigure = 0;
  int _countPop = 0;
  int _countPopKill = 0;
 private:
  static inline long long boardTests_ = 0;
};

}  // namespace kelvano
