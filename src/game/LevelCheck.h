#pragma once
// Proves levels winnable without a scene: a board simulation that plays by the
// game's own rules (PlayRules.h) and drops every figure of a level in falling
// order from the spawn point.
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/LevelAssets.h"
#include "game/PlayRules.h"

namespace kelvano {

// The rotation states whose layout covers exactly the figure's cells (as a set).
std::vector<AngelTypeEnum> MatchingAngels(const FigureData& figure);

struct FigureCheck {
  int _index = 0;
  TypeFigureEnum _typeFigure = TypeFigureEnum::One;
  int _cells = 0;
  std::vector<AngelTypeEnum> _needs;  // states that cover the ghost
  int _fallSteps = 0;                 // steps from the spawn point to the ghost
  std::vector<std::string> _problems;

  // What the player feels, over the eight ways the spawn can spin the copy.
  float _taps = 0;         // turns the copy needs, on average
  bool _kicked = false;    // some spin leaves a turn that a wall kick shifts sideways
  int _slackFrames = -1;   // frames left for the last needed turn (worst spin); -1: no turn needed
  bool _overhang = false;  // landed copies beside its path close the window for that turn early

  bool Passed() const { return _problems.empty(); }
};

// What makes a level hard to play, as levelcheck measures it.
struct DifficultyFeatures {
  int _figures = 0;
  float _rotations = 0;   // turns needed over the level, on average over the spins
  int _kicks = 0;         // copies whose turns need a wall kick
  int _slackFrames = -1;  // the smallest window for a needed turn; -1: no copy needs one
  int _overhangs = 0;     // copies that must be turned before they slide past landed cells
};
// One number for the lot; the weights and why are beside it.
float Difficulty(const DifficultyFeatures& features);

// Frames of 1/60 s from one fall step to the next at a step interval: the model
// steps once the time gathered is strictly more than the interval.
int FramesPerStep(float timestep);

// The board of one play: the landed copies, and a copy of the next figure
// dropped onto them from the spawn point by the game's own rules. A level is
// played by one Play after another, in falling order.
class DropBoard {
 public:
  // `timestep` is the level's normal step interval, for the timing windows.
  DropBoard(const PlaySceneData& scene, float timestep);

  enum class Measure { PassOnly, Features };
  // Plays `base` as the next copy and tells how it went; the board stays as it was.
  FigureCheck Try(const FigureData& base, bool tutorial, Measure measure = Measure::Features) const;
  // Plays it and lands it: its copy when it passed, its ghost otherwise.
  FigureCheck Play(const FigureData& base, bool tutorial, Measure measure = Measure::Features);
  void LandGhost(const FigureData& base);
  void LandCells(const std::vector<glm::vec3>& cells);

  const PlaySceneData& Scene() const { return *scene_; }
  float Timestep() const { return timestep_; }
  // The board test with the copy's cells (position + local) registered after the landed ones.
  bool Accepts(const glm::vec3& position, const std::vector<glm::vec3>& local) const;

 private:
  const PlaySceneData* scene_;
  float timestep_;
  std::vector<glm::vec3> landed_;
  BoardGrid base_;  // the landed cells' squares, as the board test leaves them
  CellVerdict baseVerdict_ = CellVerdict::Next;
  mutable BoardGrid scratch_;          // the same, with a copy's cells marked during one test
  mutable std::vector<size_t> marks_;  // the squares the copy marked
};

struct LevelCheck {
  int _index = 0;
  std::string _file;
  std::string _name;
  bool _tutorial = false;
  int _figures = 0;
  int _bubbles = 0;
  std::vector<FigureCheck> _figureChecks;
  std::vector<std::string> _problems;  // about the level as a whole (load errors, ...)

  float _timestep = 0.2f;  // the level's normal step interval

  int Pops() const { return 2 * _bubbles; }
  DifficultyFeatures Features() const;
  float Difficulty() const { return kelvano::Difficulty(Features()); }
  bool Passed() const;
  // "level <index>: ..." with figures, bubbles, pops, the rotation each figure
  // needs, the difficulty and its features.
  std::string Line() const;
  // One line per fault, each naming the level and, where it applies, the figure.
  std::vector<std::string> FaultLines() const;
};

// Checks one loaded level against the play scene. The level at index 0 is also
// played through the tutorial: its first copy is forced to Angel90, falls five
// steps, gets one press of the rotate button, falls three more and is then held
// down until it lands.
LevelCheck CheckLevel(const LevelData& level, int index, const PlaySceneData& scene);

struct ContentSources {
  std::string _figures = kFiguresAsset;
  std::string _playScene = kPlaySceneAsset;
  std::string _levelList = kLevelListAsset;
  TextSource _source = AssetTextSource();
};

struct ContentCheck {
  std::vector<std::string> _problems;  // figure kinds, play scene, level list
  std::vector<LevelCheck> _levels;

  bool Passed() const;
  std::vector<std::string> FaultLines() const;
};

// Loads the figure kinds, the play scene, the level list and every level, and
// checks them all; a broken file is reported and the rest is still checked.
ContentCheck CheckContent(const ContentSources& sources);

}  // namespace kelvano
