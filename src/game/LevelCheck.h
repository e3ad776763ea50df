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

  bool Passed() const { return _problems.empty(); }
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

  int Pops() const { return 2 * _bubbles; }
  bool Passed() const;
  // "level <index>: ..." with figures, bubbles, pops and the rotation each figure needs.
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
