/*
 * Carries one play from choosing its level to the popped toy. It picks level data, builds a model
 * from it and passes the player's turns and speed-ups to that model, while a shared list of cells
 * backs both the board test and the final measuring of the toy. Landed copies count _countFigure
 * down; at zero the copies are gathered under one anchor and moved to a display slot, and from
 * then on a second pair of counters follows the pops and decides when the toy turns over. Init
 * must come before StartGame, and a resumed play goes through RestoreLanded, which jumps to the
 * same end positions without animation.
 */
#include "game/LevelController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/FigureObject.h"
#include "game/InputsController.h"
#include "game/KelvanoGame.h"
#include "game/PlayRules.h"
#include "game/ScreenGame.h"
#include "game/OffListLevel.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/services/Services.h"
#include "profile/GameOptions.h"
#include "profile/LevelProgress.h"
#include "services/VibrationManager.h"
#include "ui/GUIController.h"

namespace kelvano {
namespace {

constexpr float kTripSeconds = 1.5f;
// The trip with reduced motion: a rest, a fade out where the toy was built and a
// fade in at its slot, together as long as the flight.
constexpr float kToyRestSeconds = 0.9f;
constexpr float kToyFadeOutSeconds = 0.25f;
// What the flight time leaves over: 1.5 - 0.9 - 0.25 = 0.35 seconds.
constexpr float kToyFadeInSeconds = kTripSeconds - kToyRestSeconds - kToyFadeOutSeconds;

float ToyOpacityAt(float t) {
  if (t < kToyRestSeconds) return 1;
  if (t < kToyRestSeconds + kToyFadeOutSeconds) return 1 - (t - kToyRestSeconds) / kToyFadeOutSeconds;
  return std::min(1.0f, (t - kToyRestSeconds - kToyFadeOutSeconds) / kToyFadeInSeconds);
}

// Reaches the whole toy through the anchor, so the landed copies must already be its children, as
// NextStep makes them.
void SetToyOpacity(engine::GameObject& toy, float opacity) {
  for (auto* renderer : toy.GetComponentsInChildren<engine::MeshRenderer>(true)) renderer->opacity = opacity;
}

}  // namespace

// _levelIndex ends as -1 both for an off-list level and when nothing could be chosen; in the
// second case no model is generated here.
void LevelController::Init(const LevelConfig& levelConfig) {
  // Only the chosen level is kept: a copy of the whole list held over a
  // megabyte of figures that no play reads again.
  if (const OffListLevel* special = OffListLevelInPlay()) {
    _bubbleList.emplace();
    // Not a slot of the list: what it came from proved it.
    _levelIndex = -1;
    _levelData = special->level;
    GenerateLevel(_levelData.BaseTimestep(), _levelData.SpeedingTimeStep(), _levelData.SpeedingSecondTimeStep(),
                  _levelData.LevelModel());
    return;
  }
  const int lastLevel = LevelProgress::PlayedLevel();
  const auto& levels = levelConfig.LevelsData();
  const int n = static_cast<int>(levels.size());
  _bubbleList.emplace();

  // A negative index means there is no slot to read, so this test has to come before levels is
  // indexed.
  int index = LevelIndexFor(lastLevel, n, levelConfig.MinRandom());
  if (index < 0) {
    engine::Log::Error("LevelController: the level list is empty");
    _levelIndex = -1;
    return;
  }
  // A level whose file was broken keeps its slot; play the next good one of the cycle instead.
  const int first = index;
  // Asks for the levels that would follow: after a broken level for 4 it tries 5, then 6. The
  // bound of n tries ends the search when every slot tried is broken, which is why Loaded is
  // tested again below. The 64-bit sum keeps a very large level number from overflowing.
  for (int tried = 0; tried < n && !levels[static_cast<size_t>(index)].Loaded(); ++tried)
    index = LevelIndexFor(static_cast<std::int64_t>(lastLevel) + tried + 1, n, levelConfig.MinRandom());
  if (!levels[static_cast<size_t>(index)].Loaded()) {
    engine::Log::Error("LevelController: no level of the list could be loaded");
    _levelIndex = -1;
    return;
  }
  if (index != first)
    engine::Log::Warning("LevelController: level " + std::to_string(first) + " could not be loaded, playing level " +
                         std::to_string(index) + " instead");

  _levelIndex = index;
  _levelData = levels[static_cast<size_t>(index)];
  GenerateLevel(_levelData.BaseTimestep(), _levelData.SpeedingTimeStep(), _levelData.SpeedingSecondTimeStep(),
                _levelData.LevelModel());
}

// _levelData must be set before this call, because the back type is read from it and not from the
// parameters.
void LevelController::GenerateLevel(float baseTimestep, float speedingTimeStep, float speedingSecondTimeStep,
                                    const ModelLevelData& modelLevel) {
  // The old model's object is destroyed explicitly before the reference is dropped, so two models
  // never share the board.
  if (ModelLevel* old = _currentModelLevel.get()) {
    engine::GameObject::Destroy(&old->gameObject());
    _currentModelLevel.reset();
  }
  // Works on a copy, so the colour picked for this level does not stay in _figureStyle for the
  // next one.
  FigureStyle style = _figureStyle;
  style._ghostBackColor = _figureStyle._boardColors[_levelData.TypeBack() == TypeBackEnum::Back1 ? 0 : 1];
  ModelLevel& model = BuildModelLevel(modelLevel, style, _worldTransform.get());
  _currentModelLevel = engine::Ref<ModelLevel>(&model);
  model.Init(baseTimestep, speedingTimeStep, speedingSecondTimeStep, _countFigure);
  if (Boards* boards = _boards.get()) boards->Init(_levelData.TypeBack());
}

void LevelController::StartGame(const SavedLevel* from) {
  if (ModelLevel* model = _currentModelLevel.get()) model->StartMove(from);
}

// Rebuilds the grid from the cells' current positions on each call. TestCell marks a square when
// it answers Next, so a later cell sees the earlier ones; the first other verdict decides, which
// makes the list's order matter. With no list, or when no cell objects, the position is accepted.
bool LevelController::GetCubePositionFromScene() {
  ++boardTests_;
  if (!_bubbleList) return true;
  _isCube.Clear(_column, _row);
  for (const auto& ref : *_bubbleList) {
    const PartFigure* cell = ref.get();
    if (!cell) continue;
    const CellVerdict verdict = TestCell(_isCube, cell->transform().position());
    if (verdict != CellVerdict::Next) return verdict == CellVerdict::Pass;
  }
  return true;
}

// Cells are appended, so those of earlier copies are tested before those of the newest.
void LevelController::AddFallFigure(FigureObject* figureFall) {
  if (!figureFall) return;
  if (!_bubbleList) _bubbleList.emplace();
  for (const auto& cell : figureFall->PartFigures()) _bubbleList->push_back(cell);
}

void LevelController::PlayClip(const engine::AudioClip& clip) {
  if (clip) engine::Services::Audio().Play(clip);
}

void LevelController::RotateFallFigure() {
  if (KelvanoGame::IsAwake()) KelvanoGame::Instance().PlayerActed();
  if (_rotateAudioClip) {
    engine::Services::Audio().SetIgnoreDuplicateSounds(false);
    engine::Services::Audio().Play(_rotateAudioClip);
  }
  if (ModelLevel* model = _currentModelLevel.get()) model->Rotate();
}

void LevelController::SpeedFigure() {
  if (KelvanoGame::IsAwake()) KelvanoGame::Instance().PlayerActed();
  PlayClip(_speedingAudioClip);
  if (ModelLevel* model = _currentModelLevel.get()) model->Speeding();
}

void LevelController::SpeedFigure(bool b) {
  // Only a long press starts it; the end comes also from a new copy.
  if (b && KelvanoGame::IsAwake()) KelvanoGame::Instance().PlayerActed();
  if (ModelLevel* model = _currentModelLevel.get()) model->Speeding(b);
}

// The model reports the end of a fall here. The count drops before it is tested, so the last
// landing itself starts NextStep; a failed fall leaves the count alone and ends the game as lost.
void LevelController::EndFallFigure(bool isSuccess) {
  if (isSuccess) {
    PlayClip(_landingAudioClip);
    --_countFigure;
    if (_countFigure <= 0) NextStep();
    VibrationManager::TriggerSuccess();
    return;
  }
  PlayClip(_defeatAudioClip);
  KelvanoGame::Instance().EndGame(false);
}

void LevelController::EndLevel() {
  if (ModelLevel* model = _currentModelLevel.get()) model->StopFall();
}

// Gives the largest number of filled squares in one row and the index of the highest row with a
// filled square. Four squares in row 0 and two in row 1 give {4, 1}. Cells on the same square
// count once, and an empty board gives {0, 0}.
std::pair<float, float> LevelController::GetMaxFillColumn() const {
  const int columns = std::max(_column, 0);
  const int rows = std::max(_row, 0);
  std::vector<std::vector<bool>> grid(static_cast<size_t>(columns), std::vector<bool>(static_cast<size_t>(rows), false));
  if (_bubbleList)
    for (const auto& ref : *_bubbleList) {
      const PartFigure* cell = ref.get();
      if (!cell) continue;
      const BoardSquare s = SquareOf(cell->transform().position());
      // Cells off the board are left out, since their square would index outside the grid.
      if (!(s.x >= 0 && s.x < columns && s.y >= 0 && s.y < rows)) continue;
      grid[static_cast<size_t>(s.x)][static_cast<size_t>(s.y)] = true;
    }

  int widest = 0;
  int top = 0;
  for (int row = 0; row < rows; ++row) {
    int count = 0;
    for (int column = 0; column < columns; ++column)
      if (grid[static_cast<size_t>(column)][static_cast<size_t>(row)]) ++count;
    if (count > widest) widest = count;
    if (count > 0) top = row;
  }
  return {static_cast<float>(widest), static_cast<float>(top)};
}

void LevelController::NextStep(bool instant) {
  if (!instant) PlayClip(_endTetrisAudioClip);
  if (auto* inputs = KelvanoGame::Instance().InputController()) inputs->DisableInput();

  // Measured before anything moves, because the grid is read from the cells' world positions.
  const auto [widest, top] = GetMaxFillColumn();
  engine::GameObject* anchor = _newFigureTransform.get();
  if (!anchor) return;

  ModelLevel* model = _currentModelLevel.get();
  // The anchor goes to the model's place before the copies are hung on it; moving it afterwards
  // would drag them along.
  if (model) anchor->transform().SetPosition(model->transform().position());
  glm::vec3 slot = anchor->transform().position();
  const int slots = static_cast<int>(_popitPosition.size());
  if (slots > 0) {
    // Slots are ordered by width: a toy 4 wide takes entry 3. A width of 0 or one beyond the table
    // takes the last entry, and an empty table leaves the anchor's own x and z.
    const int k = static_cast<int>(widest) - 1;
    slot = _popitPosition[static_cast<size_t>(k >= 0 && k < slots ? k : slots - 1)];
  }
  if (model)
    for (const auto& copy : model->FallsObjects())
      if (FigureObject* figure = copy.get()) figure->gameObject().SetParent(anchor, true);

  const float spawnRow = _spawnFigureTransform ? _spawnFigureTransform->transform().position().y : 150.0f;
  // The slot gives only x and z; the height comes from the toy's top row and the spawn height.
  const glm::vec3 target(slot.x, ToyDisplayHeight(top, spawnRow), slot.z);
  if (instant) {
    anchor->transform().SetPosition(target);
    if (ScreenGame* screen = GUIController::Instance().FoundScreen<ScreenGame>()) screen->DisableBlockPanel();
    return;
  }
  if (auto* effect = _effectTransform.get()) effect->SetActive(true);

  // The trip may outlast this controller, so the callback holds a reference it can test instead of
  // a bare this.
  engine::Ref<LevelController> self(this);
  auto arrived = [self] {
    LevelController* controller = self.get();
    if (!controller) return;
    if (auto* effect = controller->_effectTransform.get()) effect->SetActive(false);
    if (ScreenGame* screen = GUIController::Instance().FoundScreen<ScreenGame>()) screen->DisableBlockPanel();
  };
  if (!GameOptions::ReducedMotion()) {
    engine::Tweens::Move(*anchor, target, kTripSeconds).OnComplete(arrived);
    return;
  }
  // No flight: the finished toy rests where it was built, fades out, and fades
  // in at its slot, in the time the flight takes, so play goes on at the same moment.
  engine::Ref<engine::GameObject> toy(anchor);
  const glm::vec3 from = anchor->transform().position();
  // Runs from 0 to 1.5 over 1.5 seconds with linear easing, so t is the elapsed time that
  // ToyOpacityAt expects. Any other easing would shift the rest and the fades.
  engine::Tweens::Float(*anchor, 0, kTripSeconds, kTripSeconds,
                        [toy, from, target](float t) {
                          engine::GameObject* o = toy.get();
                          if (!o) return;
                          // The jump falls at 1.15 s, where the opacity is 0, so it is not seen.
                          const bool there = t >= kToyRestSeconds + kToyFadeOutSeconds;
                          o->transform().SetPosition(there ? target : from);
                          SetToyOpacity(*o, ToyOpacityAt(t));
                        })
      .SetEase(engine::Ease::Linear)
      .OnComplete([toy, target, arrived] {
        if (engine::GameObject* o = toy.get()) {
          o->transform().SetPosition(target);
          SetToyOpacity(*o, 1);
        }
        arrived();
      });
}

void LevelController::SetCountPop(int count) {
  _countPop = count;
  _countPopKill = 0;
}

// True from the pop that brings the count to _countPop onwards.
bool LevelController::KillPop() {
  ++_countPopKill;
  return _countPopKill >= _countPop;
}

void LevelController::NeedRotate() {
  // An exact match, so the turn starts at one count and not again on later pops: with 24 pops it
  // is the 12th.
  if (_countPop != 2 * _countPopKill) return;
  TurnToy(_timeRotate);
}

// The target z is one less than the present z, so a second call would shift the toy again. Zero
// seconds or less places it at once.
void LevelController::TurnToy(float seconds) {
  engine::GameObject* anchor = _newFigureTransform.get();
  if (!anchor) return;
  const glm::vec3 position = anchor->transform().position();
  const glm::vec3 turned(_newFigurePostion.x, position.y, position.z - 1);
  if (seconds <= 0) {
    anchor->transform().SetPosition(turned);
    anchor->transform().SetEulerAngles(_newFigureAngel);
    return;
  }
  if (!GameOptions::ReducedMotion()) {
    engine::Tweens::Move(*anchor, turned, seconds);
    engine::Tweens::Rotate(*anchor, _newFigureAngel, seconds);
    return;
  }
  // The toy fades out as it is, turns over unseen and fades back in, in the
  // time the turn takes.
  engine::Ref<engine::GameObject> toy(anchor);
  const glm::vec3 angle = _newFigureAngel;
  const float half = 0.5f * seconds;
  auto turn = [toy, turned, angle] {
    if (engine::GameObject* o = toy.get()) {
      o->transform().SetPosition(turned);
      o->transform().SetEulerAngles(angle);
    }
  };
  if (half <= 0) {
    turn();
    return;
  }
  // On the turn's own easing, so the far side comes to face the player at the
  // moment it would while turning, and popping goes on as it would.
  engine::Tweens::Float(*anchor, 0, 1, seconds, [toy, turn, turned = false](float e) mutable {
    engine::GameObject* o = toy.get();
    if (!o) return;
    if (e >= 0.5f && !turned) {
      turned = true;
      turn();
    }
    SetToyOpacity(*o, e < 0.5f ? 1 - 2 * e : 2 * e - 1);
  }).OnComplete([toy, turn] {
    // Repeating the turn is harmless, as it sets fixed values, and it covers a run in which no
    // update reached the middle.
    turn();
    if (engine::GameObject* o = toy.get()) SetToyOpacity(*o, 1);
  });
}

// SetCountPop must run first, since it zeroes the pop counter and sets the total compared here.
// NextStep comes before TurnToy, which starts from the place the anchor has reached. Unlike
// NeedRotate this uses at least half: 15 of 24 pops gives 30 >= 24, so the toy is shown already
// turned.
void LevelController::RestoreLanded(int landed, int pops) {
  _countFigure -= landed;
  if (_countFigure > 0) return;
  NextStep(true);
  _countPopKill = pops;
  if (pops > 0 && 2 * pops >= _countPop) TurnToy(0);
}

void LevelController::WinLevel() {
  for (const auto& effect : _effectsWinTransform)
    if (auto* object = effect.get()) object->SetActive(true);
  PlayClip(_effectsAudioClip);
  VibrationManager::TriggerDefault();
}

}  // namespace kelvano
