#pragma once
// The puzzle's authored content as plain records: the figure kinds
// ("figures.json"), the level list ("levels/levels.json") with one file per
// level ("levels/hand_<toy>.json" made by hand, "levels/gen_<toy>.json" made
// from a picture by tools/levelpack) and the play scene's tuning
// ("play_scene.json"). Scene components are built straight from these records.
//
// Every loader reports a malformed file with exactly one engine::Log::Error
// line that names the file, the level index (for level files) and the field,
// Malformed asset "levels/hand_star.json": level 2: field "_reward" must not be
// negative, and then gives an empty result. Nothing here throws.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace kelvano {

enum class TypeFigureEnum { I = 0, T = 1, L = 2, L2 = 3, Z1 = 4, Z2 = 5, O = 6, One = 7 };
enum class AngelTypeEnum { Angel0 = 0, Angel90 = 1, Angel180 = 2, Angel270 = 3 };
enum class TypeBackEnum { Back1 = 0, Back2 = 1 };

// Names as written in the asset files ("L2", "Angel180", "Back2").
std::string_view ToString(TypeFigureEnum type);
std::string_view ToString(AngelTypeEnum angel);
std::string_view ToString(TypeBackEnum back);
std::optional<TypeFigureEnum> ParseTypeFigure(std::string_view text);
std::optional<TypeBackEnum> ParseTypeBack(std::string_view text);

// The three colour properties of a bubble material: "_Color", "_HColor", "_SColor".
struct PopitColor {
  glm::vec4 _baseColor{1.0f};
  glm::vec4 _hColor{1.0f};
  glm::vec4 _sColor{1.0f};

  const glm::vec4& BaseColor() const { return _baseColor; }
  const glm::vec4& HColor() const { return _hColor; }
  const glm::vec4& SColor() const { return _sColor; }
};

// One rotation state's cell layout; entry i is the local position of cell i.
struct AngelFigure {
  std::vector<glm::vec3> PositionsList;
};

// A figure kind: the layouts indexed by AngelTypeEnum and the wall kicks.
struct FigureKindData {
  TypeFigureEnum _typeFigure = TypeFigureEnum::One;
  std::array<AngelFigure, 4> _default;
  std::vector<glm::vec3> _offsetPositionsList;

  int CellCount() const { return static_cast<int>(_default[0].PositionsList.size()); }
};

struct FigureSet {
  std::vector<FigureKindData> _figures;

  const FigureKindData* Find(TypeFigureEnum type) const;
};

// The bubble colours of one figure. Every cell carries exactly one bubble,
// sitting at the cell's own local position, so a figure's bubble count is its
// cell count.
struct BubblePopitData {
  PopitColor _onPopitColor;   // raised side
  PopitColor _offPopitColor;  // flattened side
};

// A base figure, at its final place in the toy. Its layouts and kicks are
// copied from its kind so that a figure component needs nothing else.
struct FigureData {
  TypeFigureEnum _typeFigure = TypeFigureEnum::One;
  // World position of the figure; the level model sits at the world origin and
  // board square (0, 0) is there too.
  glm::vec3 _position{0.0f};
  // Local position of every cell in the base figure's pose. Cell i carries bubble i.
  std::vector<glm::vec3> _partFigures;
  std::array<AngelFigure, 4> _default;
  std::vector<glm::vec3> _offsetPositionsList;
  BubblePopitData _bubbleItem;

  int BubbleCount() const { return static_cast<int>(_partFigures.size()); }
  glm::vec3 CellWorldPosition(int cell) const { return _position + _partFigures[static_cast<size_t>(cell)]; }
};

// The template of a level's falling model: the base figures in falling order.
struct ModelLevelData {
  std::vector<FigureData> _baseFigures;

  int BubbleCount() const;
};

struct LevelData {
  std::string _file;  // asset the level came from, for messages
  std::string _name;  // the toy's name, for people
  // False when the level file could not be read; such a level must not be started.
  bool _loaded = false;

  int _reward = 0;
  ModelLevelData _modelLevel;
  TypeBackEnum _typeBack = TypeBackEnum::Back1;
  float _baseTimestep = 0.2f;
  float _speedingTimeStep = 0.05f;
  float _speedingSecondTimeStep = 0.075f;

  bool Loaded() const { return _loaded; }
  int Reward() const { return _reward; }
  const ModelLevelData& LevelModel() const { return _modelLevel; }
  TypeBackEnum TypeBack() const { return _typeBack; }
  float BaseTimestep() const { return _baseTimestep; }
  float SpeedingTimeStep() const { return _speedingTimeStep; }
  float SpeedingSecondTimeStep() const { return _speedingSecondTimeStep; }
};

struct LevelConfig {
  // Play order. A level whose file is broken keeps its slot (Loaded() false),
  // so the indices of the others stay what the profile's level counter expects.
  std::vector<LevelData> _levelsData;
  int _minRandom = 1;

  const std::vector<LevelData>& LevelsData() const { return _levelsData; }
  int MinRandom() const { return _minRandom; }
};

// A material by name with its "_Color" (the ghost takes only the alpha).
struct MaterialLook {
  std::string _name;
  glm::vec4 _Color{1.0f};
};

struct CameraData {
  glm::vec3 _position{0.0f};
  float _orthographicSize = 5.0f;
};

// Tuning of the play scene: level controller, input controller and board.
struct PlaySceneData {
  // The board test lays out a grid of rows x columns at every step of a fall,
  // and the level checker walks it: larger boards are refused when loaded.
  static constexpr int kMaxRows = 1000;
  static constexpr int kMaxColumns = 100;

  int _row = 150;
  int _column = 8;
  glm::vec3 _spawnPosition{0.0f};            // world position of the spawn point
  std::vector<glm::vec3> _popitPosition;     // display slots by toy width
  float _timeRotate = 0.5f;
  glm::vec3 _newFigurePostion{0.0f};
  glm::vec3 _newFigureAngel{0.0f};           // Euler angles, degrees
  float _timeSpeeding = 0.3f;                // input controller's long press
  std::vector<glm::vec3> _blocks;            // board background placeholders (world positions)
  MaterialLook _blockOne;                    // block look for Back1
  MaterialLook _blockTwo;                    // block look for Back2
  MaterialLook _secondMaterial;              // ghost material
  std::string _rotateAudioClip;
  std::string _landingAudioClip;
  std::string _endTetrisAudioClip;
  std::string _defeatAudioClip;
  std::string _speedingAudioClip;
  std::string _effectsAudioClip;
  std::vector<std::string> _buttonsClickAudioClip;  // bubble pop sounds
  CameraData _camera;                         // frames the board and the spawn point at 720 x 1280
};

// Where the loaders get text from: an asset name (or a path, for the tools) in,
// the whole file out, nothing when there is no such file.
using TextSource = std::function<std::optional<std::string>(const std::string& name)>;
TextSource AssetTextSource();  // engine::Assets, quietly
TextSource FileTextSource();   // the file system, names are paths

inline constexpr const char* kFiguresAsset = "figures.json";
inline constexpr const char* kLevelListAsset = "levels/levels.json";
inline constexpr const char* kPlaySceneAsset = "play_scene.json";

// The loaders log their error line and, when `problems` is given, append it there too.
std::optional<FigureSet> LoadFigureSet(const std::string& name, const TextSource& source = AssetTextSource(),
                                       std::vector<std::string>* problems = nullptr);

// One level file. `index` is the level's place in the list, named in messages.
std::optional<LevelData> LoadLevelData(const std::string& name, int index, const FigureSet& figures,
                                       const TextSource& source = AssetTextSource(),
                                       std::vector<std::string>* problems = nullptr);

// The list file alone: its level file names, resolved against the list's own
// folder, and "_minRandom" as written.
struct LevelList {
  std::vector<std::string> _files;
  int _minRandom = 1;
};
std::optional<LevelList> LoadLevelList(const std::string& name, const TextSource& source = AssetTextSource(),
                                       std::vector<std::string>* problems = nullptr);
// How every line about a malformed level file begins:
// Malformed asset "<file>": level <index>:
std::string MalformedLevelPrefix(const std::string& file, int index);

// Empty when the list has no levels or "_minRandom" is not in [0, number of levels).
std::optional<std::string> CheckLevelList(const std::string& name, const LevelList& list);

// The list and every level in it. Empty when the list itself is missing or
// malformed; a broken level file only empties its own slot.
std::optional<LevelConfig> LoadLevelConfig(const std::string& name, const FigureSet& figures,
                                           const TextSource& source = AssetTextSource(),
                                           std::vector<std::string>* problems = nullptr);

// Empty result when the file is malformed or has no display slot.
std::optional<PlaySceneData> LoadPlayScene(const std::string& name, const TextSource& source = AssetTextSource(),
                                           std::vector<std::string>* problems = nullptr);

}  // namespace kelvano
