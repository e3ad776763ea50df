#pragma once
// One level's falling model: its base figures in their final places, and the
// fall of a copy of each, one after another, square by square. It owns the
// step intervals, the keyboard controls and the first level's tutorial, and
// hands every landing to the level controller.
#include <optional>
#include <vector>

#include "game/FigureObject.h"
#include "game/SavedLevel.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Signal.h"

namespace kelvano {

class ModelLevel : public engine::Component {
 public:
  // Scene data: in falling order.
  std::vector<engine::Ref<FigureObject>> _baseFigures;

  const std::vector<engine::Ref<FigureObject>>& FallsObjects() const { return _fallsObjects; }
  // Where each landed copy came to rest, in landing order; kept because the
  // finished toy carries the copies away from there.
  const std::vector<SavedPose>& LandedPoses() const { return _landedPoses; }

  void Init(float baseTimestep, float speedingTimeStep, float speedingSecondTimeStep, int& countFigure);
  // Starts the falls; with `from`, first puts back what a saved play had
  // (the copies landed, their pops, the falling copy's place) and goes on
  // from there.
  void StartMove(const SavedLevel* from = nullptr);
  // A blocked downward move is a landing; a blocked sideways one is refused.
  void Move(glm::vec3 pos);
  void Rotate();
  void Speeding();
  void Speeding(bool b);
  void StopFall();

  void Awake() override;
  void Update() override;

  // How much longer every step interval lasts: 2 with the relaxed speed on, 1
  // otherwise. Taken from the option as it changes, so a level in play slows
  // down or speeds up at once.
  float SpeedFactor() const { return _relaxed ? kRelaxedFactor : 1.0f; }
  // The step interval in force as the copy falls: the interval chosen by the
  // gestures and keys, times the factor.
  float StepInterval() const { return _timestep * SpeedFactor(); }
  static constexpr float kRelaxedFactor = 2.0f;

  // Read-only views of the run-time state.
  FigureObject* FigureFall() const { return _figureFall.get(); }
  float Timestep() const { return _timestep; }
  float BaseTimestep() const { return _baseTimestep; }
  float SpeedingTimeStep() const { return _speedingTimeStep; }
  float SpeedingSecondTimeStep() const { return _speedingSecondTimeStep; }
  float TimeGathered() const { return _time; }
  float TutorStep() const { return _tutorStep; }
  int Index() const { return _index; }
  bool IsPause() const { return _pause; }
  bool IsTutor() const { return _isTutor; }
  bool IsTutorStepTwo() const { return _isTutorStepTwo; }
  bool IsTutorStepThree() const { return _isTutorStepThree; }
  bool IsFalling() const { return _fallCoroutine && !_fallCoroutine->Finished(); }

 private:
  engine::Routine FallRoutine(size_t first, std::optional<SavedPose> resumeAt);
  size_t RestoreLanded(const SavedLevel& from);
  void TutorialStep();

  engine::Ref<FigureObject> _figureFall;
  std::vector<engine::Ref<FigureObject>> _fallsObjects;
  std::vector<SavedPose> _landedPoses;
  float _baseTimestep = 0.2f;
  float _speedingTimeStep = 0.05f;
  float _speedingSecondTimeStep = 0.1f;
  float _timestep = 0.2f;
  float _tutorStep = kTutorCountdown;
  bool _needSpawnNewFigure = false;
  float _time = 0;
  int _index = 0;
  bool _isTutor = false;
  bool _isTutorStepTwo = false;
  bool _isTutorStepThree = false;
  engine::RoutineHandle _fallCoroutine;
  bool _pause = false;
  bool _relaxed = false;
  engine::Connection _optionConnection;
};

}  // namespace kelvano
