/*
 * Drops a level's figures one after another and moves the one in the air. Init and StartMove
 * prepare the board, with RestoreLanded rebuilding the landed copies of a saved play, and
 * FallRoutine then makes a copy for each figure. It hands the copy over in `_figureFall`, which
 * Update steps down and the player's input moves or turns. When Move sees a landing it reports to
 * the controller, clears `_figureFall` and sets `_needSpawnNewFigure`, the flag the routine waits
 * for before the next figure.
 */
#include "game/ModelLevel.h"

#include <algorithm>

#include "game/BubbleItem.h"
#include "game/InputsController.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/LevelResume.h"
#include "game/ScreenGame.h"
#include "game/OffListLevel.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "profile/DataManager.h"
#include "profile/GameOptions.h"
#include "ui/GUIController.h"

namespace kelvano {
namespace {

const glm::vec3 kLeft{-1, 0, 0};
const glm::vec3 kRight{1, 0, 0};
// Holding S on a desktop is a developer's fast-forward, independent of the level's tuning.
constexpr float kKeyboardSpeedStep = 0.05f;

LevelController* Controller() { return KelvanoGame::Instance().LevelController(); }
InputsController* Inputs() { return KelvanoGame::Instance().InputController(); }
ScreenGame* PlayScreen() { return GUIController::Instance().FoundScreen<ScreenGame>(); }

}  // namespace

// `countFigure` is an out parameter and counts every entry of `_baseFigures`, missing figures
// included.
void ModelLevel::Init(float baseTimestep, float speedingTimeStep, float speedingSecondTimeStep, int& countFigure) {
  countFigure = static_cast<int>(_baseFigures.size());
  _baseTimestep = baseTimestep;
  _speedingTimeStep = speedingTimeStep;
  _speedingSecondTimeStep = speedingSecondTimeStep;
  _fallsObjects.clear();
  _landedPoses.clear();

  int bubbles = 0;
  for (const auto& ref : _baseFigures) {
    FigureObject* figure = ref.get();
    if (!figure) continue;
    figure->Init();
    bubbles += static_cast<int>(figure->BubbleItem().BubblesItem().size());
  }
  // Two sides per bubble, each popped once.
  if (auto* controller = Controller()) controller->SetCountPop(2 * bubbles);

  // A daily or a drawn level played before the first one teaches nothing.
  _isTutor = DataManager::Instance().LastLevel() == 0 && !OffListLevelInPlay();
  _isTutorStepTwo = false;
  _isTutorStepThree = false;
}

void ModelLevel::StartMove(const SavedLevel* from) {
  for (const auto& ref : _baseFigures)
    if (FigureObject* figure = ref.get()) figure->Hide();
  // The landed copies must stand before the routine starts, because their number is the index of
  // the first figure still to fall.
  const size_t first = from ? RestoreLanded(*from) : 0;
  std::optional<SavedPose> resumeAt;
  if (from) resumeAt = from->falling;
  // The routine takes its own copy of the pose, so it does not need `from` to outlive this call.
  _fallCoroutine = StartCoroutine(FallRoutine(first, resumeAt));
}

namespace {

// A fresh copy of `base` at the spawn point, in its column.
FigureObject* CopyAtSpawn(FigureObject& base, engine::GameObject* spawn) {
  FigureObject* copy = base.MakeCopy(spawn);
  if (!copy) return nullptr;
  engine::Transform& t = copy->transform();
  const glm::vec3 basePosition = base.transform().position();
  // The column comes from the base and the height from the spawn point: a base at x 2, y 1 under a
  // spawn at y 12 gives x 2, y 12. Without a spawn object the base's own height is used.
  const float spawnHeight = spawn ? spawn->transform().position().y : basePosition.y;
  t.SetPosition(glm::vec3(basePosition.x, spawnHeight, basePosition.z));
  glm::vec3 local = t.localPosition();
  local.y = 0;
  t.SetLocalPosition(local);
  return copy;
}

}  // namespace

size_t ModelLevel::RestoreLanded(const SavedLevel& from) {
  LevelController* controller = Controller();
  engine::GameObject* spawn = controller ? controller->SpawnFigureTransform() : nullptr;
  // Bounds the loop for both lists, so a record with more copies than the level has figures cannot
  // run past `_baseFigures`.
  const size_t count = std::min(from.landed.size(), _baseFigures.size());
  for (size_t i = 0; i < count; ++i) {
    FigureObject* base = _baseFigures[i].get();
    FigureObject* copy = base ? CopyAtSpawn(*base, spawn) : nullptr;
    // Added even when null, as is the pose below, so both lists grow by one for each saved copy
    // and Capture's comparison of their sizes holds.
    _fallsObjects.emplace_back(copy);
    const SavedCopy& saved = from.landed[i];
    _landedPoses.push_back(saved.pose);
    if (!copy) continue;
    copy->Init(base);
    copy->PlaceAt(saved.pose.rotation, saved.pose.position, saved.pose.kick);
    const auto& bubbles = copy->BubbleItem().BubblesItem();
    // Pops are matched to bubbles by index, in the order Capture wrote them, up to the shorter of
    // the two lists.
    for (size_t b = 0; b < bubbles.size() && b < saved.pops.size(); ++b)
      if (BubbleItem* bubble = bubbles[b].get()) bubble->RestorePops(saved.pops[b]);
  }
  _index = static_cast<int>(count);
  if (controller) controller->RestoreLanded(static_cast<int>(count), from.Pops());
  return count;
}

engine::Routine ModelLevel::FallRoutine(size_t first, std::optional<SavedPose> resumeAt) {
  // Real time: an interstitial that stops game time must not make the next figure wait.
  co_await engine::NextFrame{};
  co_await engine::RealSeconds{0.1f};

  for (size_t i = first; i < _baseFigures.size(); ++i) {
    // Still true from the last landing. Left so, the wait at the end of this round would pass at
    // once and the next copy would spawn while this one falls.
    _needSpawnNewFigure = false;
    // A speed-up lasts for one figure only; each new one starts at the level's own pace.
    _timestep = _baseTimestep;
    _index = static_cast<int>(i);
    if (auto* inputs = Inputs()) inputs->ResetInput();

    FigureObject* base = _baseFigures[i].get();
    if (!base) continue;
    LevelController* controller = Controller();
    engine::GameObject* spawn = controller ? controller->SpawnFigureTransform() : nullptr;
    FigureObject* copy = CopyAtSpawn(*base, spawn);
    if (!copy) continue;

    // Listed while still in the air, which is where Capture looks for the falling copy.
    _fallsObjects.emplace_back(copy);
    copy->Init(base);
    // The copy that was in the air when the play was saved comes back there.
    if (resumeAt && i == first) copy->PlaceAt(resumeAt->rotation, resumeAt->position, resumeAt->kick);
    // After the copy was made, so the copy keeps the figure's own look.
    base->gameObject().SetActive(true);
    base->SetDownColor();

    co_await engine::RealSeconds{0.1f};

    // From here on Update and the input can move the copy; until now it only hung at its starting
    // place.
    _figureFall = engine::Ref<FigureObject>(copy);
    if (_isTutor && i == 0) copy->SetAngel(kTutorAngel);
    // Set when the tutorial's last step closes, so the inputs are initialised with the figure that
    // follows the tutorial, not in the middle of the current fall.
    if (_isTutorStepThree) {
      if (auto* inputs = Inputs()) inputs->Init();
      _isTutorStepThree = false;
    }

    co_await engine::Until{[this] { return _needSpawnNewFigure; }};
    co_await engine::RealSeconds{0.2f};
  }
}

void ModelLevel::Awake() {
  _relaxed = GameOptions::RelaxedSpeed();
  // The callback holds a Ref and checks it, so a change of the option after this model is gone
  // does nothing.
  engine::Ref<ModelLevel> self(this);
  _optionConnection = GameOptions::Changed().Connect([self](const std::string& key) {
    if (key != GameOptions::kRelaxedSpeed) return;
    if (ModelLevel* model = self.get()) model->_relaxed = GameOptions::RelaxedSpeed();
  });
}

void ModelLevel::Update() {
  _time += engine::Time::deltaTime();
  // The intervals themselves stay as the level tunes them (the gestures and the
  // speed rules compare them); only the wait between two steps grows.
  if (_time > StepInterval()) {
    // The remainder is dropped, so a frame makes at most one step: with an interval of 0.2, a
    // frame that brings the time to 0.5 still moves the figure once.
    _time = 0;
    // `_pause` holds back only the timed fall and the tutorial count; the keys below are still
    // handled.
    if (_figureFall && !_pause) {
      Move(kFallStep);
      if (_isTutor) TutorialStep();
    }
  }

  using engine::Input;
  using engine::Key;
  for (Key key : {Key::E, Key::A, Key::D, Key::S})
    if (Input::GetKeyDown(key) && _figureFall && KelvanoGame::IsAwake()) KelvanoGame::Instance().PlayerActed();
  if (Input::GetKeyDown(Key::E))
    if (FigureObject* figure = _figureFall.get()) figure->RotateLeft();
  const bool left = Input::GetKeyDown(Key::A);
  if (left) Move(kLeft);
  // Left wins when both keys go down in the same frame.
  if (Input::GetKeyDown(Key::D) && !left) Move(kRight);
  // Releasing the key does not restore the pace. The short step stays until a call of Speeding or
  // the next figure sets another.
  if (Input::GetKey(Key::S)) _timestep = kKeyboardSpeedStep;
  if (Input::GetKeyDown(Key::Space)) _pause = !_pause;
}

void ModelLevel::TutorialStep() {
  // Counts fall steps: from 2 the values go 1, 0, -1, and the third call opens a tutorial step.
  // The first opening shows step one, whose callback sets the count anew; the second shows step
  // two, whose callback ends the tutorial.
  _tutorStep -= 1;
  if (_tutorStep >= 0) return;
  // Stops the timed fall, and with it further calls of this method, until one of the callbacks
  // below lifts it.
  _pause = true;
  engine::Ref<ModelLevel> self(this);
  ScreenGame* screen = PlayScreen();
  if (!_isTutorStepTwo) {
    _isTutorStepTwo = true;
    if (screen)
      screen->ShowTutorStepOne([self] {
        if (ModelLevel* model = self.get()) {
          model->_tutorStep = kTutorResume;
          model->_pause = false;
        }
      });
    return;
  }
  if (screen) screen->ShowTutorStepTwo(true);
  if (auto* inputs = Inputs())
    inputs->ShowTutor([self] {
      ModelLevel* model = self.get();
      if (!model) return;
      model->_isTutor = false;
      model->_isTutorStepTwo = false;
      model->_pause = false;
      model->_isTutorStepThree = true;
      if (ScreenGame* s = PlayScreen()) s->ShowTutorStepTwo(false);
    });
}

void ModelLevel::Move(glm::vec3 pos) {
  FigureObject* figure = _figureFall.get();
  if (!figure) return;
  if (figure->Move(pos) != MoveResult::Landed) return;

  if (_index >= 0 && static_cast<size_t>(_index) < _baseFigures.size())
    if (FigureObject* base = _baseFigures[static_cast<size_t>(_index)].get()) base->Hide();
  // Asked while the figure still stands where it landed, before the controller is told.
  const bool success = figure->CheckSuccess();
  // Before the last landing sends the copies off to the toy's display place.
  if (success)
    _landedPoses.push_back(
        SavedPose{figure->CurrentAngelType(), figure->transform().position(), figure->MovingHelper()});
  if (LevelController* controller = Controller()) controller->EndFallFigure(success);
  // Cleared before the next figure is allowed, so keys pressed in between find no figure to move.
  _figureFall.reset();
  _needSpawnNewFigure = true;
  // Saved last, when the pose is stored and the controller has handled the landing, since Capture
  // compares the two.
  if (success)
    if (LevelResume* resume = LevelResume::InScene()) resume->Landed();
}

void ModelLevel::Rotate() {
  if (FigureObject* figure = _figureFall.get()) figure->RotateLeft();
}

void ModelLevel::Speeding() { _timestep = _speedingTimeStep; }

void ModelLevel::Speeding(bool b) {
  // After the full speed-up a hold or its release changes nothing for this figure. With steps of
  // 0.2, 0.05 and 0.075, Speeding() sets 0.05 and Speeding(false) leaves it; without that call,
  // true gives 0.075 and false 0.2.
  if (_timestep == _speedingTimeStep) return;
  _timestep = b ? _speedingSecondTimeStep : _baseTimestep;
}

// Both halves are needed: stopping the routine prevents new copies, and clearing `_figureFall`
// stops the copy in the air. Copies already made stay in `_fallsObjects`.
void ModelLevel::StopFall() {
  if (_fallCoroutine) {
    StopCoroutine(_fallCoroutine);
    _fallCoroutine.reset();
  }
  _figureFall.reset();
}

}  // namespace kelvano
