/*
 * Turns the JSON text of the figure kinds, the level list, the levels and the play scene into
 * checked plain records. A loader for one file takes the text from its TextSource, parses it with
 * a Reader of its own, copies fields out while checking them, and ends in Report, which decides
 * between the finished record and an empty result. The figure kinds have to be loaded before any
 * level, since a base figure in a level only names its kind and gets its layouts and kicks from
 * the FigureSet. LoadLevelConfig ties the parts together: it loads the list, checks it, then loads
 * the levels one by one, keeping their order.
 */
#include "game/LevelAssets.h"

#include <cmath>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/Assets.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"

namespace kelvano {
namespace {

using nlohmann::json;

// Indexed by the numeric value of TypeFigureEnum, so the order here must match the enum. "L2" sits
// at index 3 and TypeFigureEnum::L2 is 3; swapping two entries would make the files load as the
// wrong kinds without an error.
constexpr std::array<std::string_view, 8> kTypeFigureNames = {"I", "T", "L", "L2", "Z1", "Z2", "O", "One"};
// In AngelTypeEnum order, which is also the order of the four layouts in a kind's "_default" list.
constexpr std::array<std::string_view, 4> kAngelNames = {"Angel0", "Angel90", "Angel180", "Angel270"};
constexpr std::array<std::string_view, 2> kBackNames = {"Back1", "Back2"};

// The engine's reader, with the numbers of a level's world and the shapes
// of its looks.
class Reader : public engine::JsonReader {
 public:
  // A level index of 0 or more puts "level N: " into the error prefix. The loaders of files that
  // are not levels pass -1 to leave it out.
  Reader(const std::string& file, int level)
      : engine::JsonReader(level >= 0 ? MalformedLevelPrefix(file, level) : engine::Assets::MalformedText(file, "")) {}

  // Wide enough for any authored count or coordinate, far from overflowing an int or a float.
  bool Int(const json& object, std::string_view key, const std::string& path, int& out) {
    return engine::JsonReader::Int(object, key, path, out, -1000000000LL, 1000000000LL);
  }
  // Field gives a null pointer when there is no usable value, and the && then skips the read, so
  // `out` keeps what it had.
  bool Float(const json& object, std::string_view key, const std::string& path, float& out) {
    const json* value = Field(object, key, path);
    return value && FloatValue(*value, path, out);
  }
  bool FloatValue(const json& value, const std::string& path, float& out) {
    // At the limit of one million a float still resolves steps of 1/16, so authored positions keep
    // a usable fraction.
    return engine::JsonReader::FloatValue(value, path, out, -1.0e6, 1.0e6);
  }

  // Reads the numbers straight into `out`, so after a failure it may be partly overwritten.
  // Callers drop the whole record in that case.
  bool Vec3Value(const json& value, const std::string& path, glm::vec3& out) {
    // The array test has to come first: an object with three members also has size 3, and indexing
    // it by number below would throw.
    if (!value.is_array() || value.size() != 3) return FailField(path, "must be a list of 3 numbers");
    for (int i = 0; i < 3; ++i)
      if (!FloatValue(value[static_cast<size_t>(i)], path, out[i])) return false;
    return true;
  }

  bool Vec3(const json& object, std::string_view key, const std::string& path, glm::vec3& out) {
    const json* value = Field(object, key, path);
    return value && Vec3Value(*value, path, out);
  }

  // An empty list is a success here. Callers that need at least one entry, such as the cell
  // layouts and the display slots, test for that themselves.
  bool Vec3List(const json& object, std::string_view key, const std::string& path, std::vector<glm::vec3>& out) {
    const json* list = Array(object, key, path);
    if (!list) return false;
    // Entries are appended, so anything the vector already held has to go first.
    out.clear();
    for (size_t i = 0; i < list->size(); ++i) {
      glm::vec3 v;
      if (!Vec3Value((*list)[i], Index(path, i), v)) return false;
      out.push_back(v);
    }
    return true;
  }

  // Colours are RGBA, each channel in [0, 1].
  bool Color(const json& object, std::string_view key, const std::string& path, glm::vec4& out) {
    // FloatValue alone would let 1.5 or -3 through, so each channel gets the narrower test as
    // well. Both ends count as valid: 0 and 1 pass. A failure names the colour's path, not the
    // channel.
    const json* value = Field(object, key, path);
    if (!value) return false;
    if (!value->is_array() || value->size() != 4) return FailField(path, "must be a colour of 4 numbers (RGBA)");
    for (int i = 0; i < 4; ++i) {
      if (!FloatValue((*value)[static_cast<size_t>(i)], path, out[i])) return false;
      if (out[i] < 0.0f || out[i] > 1.0f) return FailField(path, "must have every channel between 0 and 1");
    }
    return true;
  }

  bool PopitColorField(const json& object, std::string_view key, const std::string& path, PopitColor& out) {
    const json* value = Field(object, key, path);
    // The chain stops at the first colour that fails, and the ones after it keep their default of
    // all ones.
    return value && Color(*value, "_baseColor", path + "._baseColor", out._baseColor) &&
           Color(*value, "_hColor", path + "._hColor", out._hColor) &&
           Color(*value, "_sColor", path + "._sColor", out._sColor);
  }

  bool Material(const json& object, std::string_view key, const std::string& path, MaterialLook& out) {
    const json* value = Field(object, key, path);
    return value && String(*value, "_name", path + "._name", out._name) &&
           Color(*value, "_Color", path + "._Color", out._Color);
  }
};

// The last step of each loader that owns a Reader. True means the record may be returned; false
// means the error has been logged, and also appended to `problems` when the caller passed a list.
bool Report(const Reader& reader, std::vector<std::string>* problems) {
  if (!reader.Failed()) return true;
  engine::Log::Error(reader.Error());
  if (problems) problems->push_back(reader.Error());
  return false;
}

// For a fault found outside a Reader, such as the message CheckLevelList returns. The caller has
// already decided to give up, so there is no result.
void Report(const std::string& line, std::vector<std::string>* problems) {
  engine::Log::Error(line);
  if (problems) problems->push_back(line);
}

// Reads one entry of "_figures". Where it finds a fault itself it records it in `r` before
// returning nothing, so the caller only has to stop and let Report speak.
std::optional<FigureKindData> ReadKind(Reader& r, const json& item, const std::string& path) {
  FigureKindData kind;
  std::string type;
  if (!r.String(item, "_typeFigure", path + "._typeFigure", type)) return std::nullopt;
  auto parsed = ParseTypeFigure(type);
  if (!parsed) {
    r.FailField(path + "._typeFigure", "has unknown figure kind \"" + type + "\"");
    return std::nullopt;
  }
  kind._typeFigure = *parsed;

  const json* layouts = r.Array(item, "_default", path + "._default");
  if (!layouts) return std::nullopt;
  if (layouts->size() != 4) {
    r.FailField(path + "._default", "must hold 4 layouts (Angel0, Angel90, Angel180, Angel270), has " +
                                        std::to_string(layouts->size()));
    return std::nullopt;
  }
  // `a` is the AngelTypeEnum value, so the layout's place in the file alone decides which rotation
  // it belongs to.
  for (size_t a = 0; a < 4; ++a) {
    const std::string layoutPath = Reader::Index(path + "._default", a);
    if (!r.Vec3List((*layouts)[a], "PositionsList", layoutPath + ".PositionsList", kind._default[a].PositionsList))
      return std::nullopt;
    if (kind._default[a].PositionsList.empty()) {
      r.FailField(layoutPath + ".PositionsList", "has no cell");
      return std::nullopt;
    }
    // CellCount() reads only the Angel0 layout, so the four must agree for it to hold in every
    // rotation. With 4 cells in Angel0 and 3 in Angel90 the loop stops at a = 1. At a = 0 the
    // layout is compared with itself and passes.
    if (kind._default[a].PositionsList.size() != kind._default[0].PositionsList.size()) {
      r.FailField(layoutPath + ".PositionsList", "has " + std::to_string(kind._default[a].PositionsList.size()) +
                                                     " cells, the Angel0 layout has " +
                                                     std::to_string(kind._default[0].PositionsList.size()));
      return std::nullopt;
    }
  }
  // The kick list may be empty; only its entries are checked.
  if (!r.Vec3List(item, "_offsetPositionsList", path + "._offsetPositionsList", kind._offsetPositionsList))
    return std::nullopt;
  return kind;
}

// Builds one falling figure from two sources: its place, cells and colours come from the level
// file, its layouts and kicks from the kind it names. A kind can therefore be a valid name and
// still be refused when `figures` has no entry for it.
std::optional<FigureData> ReadBaseFigure(Reader& r, const json& item, const std::string& path,
                                         const FigureSet& figures) {
  FigureData figure;
  std::string type;
  if (!r.String(item, "_typeFigure", path + "._typeFigure", type)) return std::nullopt;
  auto parsed = ParseTypeFigure(type);
  if (!parsed) {
    r.FailField(path + "._typeFigure", "has unknown figure kind \"" + type + "\"");
    return std::nullopt;
  }
  const FigureKindData* kind = figures.Find(*parsed);
  if (!kind) {
    r.FailField(path + "._typeFigure", "names kind \"" + type + "\", which the figure kinds file does not define");
    return std::nullopt;
  }
  figure._typeFigure = *parsed;
  // Copies, not references, so the level stays valid after the FigureSet is gone. A later change
  // to the set does not reach levels already loaded.
  figure._default = kind->_default;
  figure._offsetPositionsList = kind->_offsetPositionsList;

  if (!r.Vec3(item, "_position", path + "._position", figure._position)) return std::nullopt;
  // These are the cells of the starting pose. For a kind with 4 cells per layout the list must
  // hold exactly 4, and since a kind never has an empty layout, a loaded figure has at least one
  // cell and one bubble.
  if (!r.Vec3List(item, "_partFigures", path + "._partFigures", figure._partFigures)) return std::nullopt;
  // Rotation writes layout entry i into cell i, so the counts must agree.
  if (static_cast<int>(figure._partFigures.size()) != kind->CellCount()) {
    r.FailField(path + "._partFigures", "has " + std::to_string(figure._partFigures.size()) + " cells, kind " +
                                            type + " has " + std::to_string(kind->CellCount()) + " per layout");
    return std::nullopt;
  }
  // One pair of colour sets serves the whole figure; the bubbles have no colours of their own.
  const json* bubbles = r.Field(item, "_bubbleItem", path + "._bubbleItem");
  if (!bubbles ||
      !r.PopitColorField(*bubbles, "_onPopitColor", path + "._bubbleItem._onPopitColor",
                         figure._bubbleItem._onPopitColor) ||
      !r.PopitColorField(*bubbles, "_offPopitColor", path + "._bubbleItem._offPopitColor",
                         figure._bubbleItem._offPopitColor))
    return std::nullopt;
  return figure;
}

// Keeps the slash so a file name can be appended directly: "levels/levels.json" gives "levels/",
// while "levels.json" gives an empty string and names stay as written.
std::string FolderOf(const std::string& name) {
  const auto slash = name.find_last_of('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace

// A value outside the enum gives "?" and not a read past the table; a negative one becomes a huge
// size_t and fails the same test. The view points at a string literal, so it never dangles.
std::string_view ToString(TypeFigureEnum type) {
  const auto i = static_cast<size_t>(type);
  return i < kTypeFigureNames.size() ? kTypeFigureNames[i] : std::string_view("?");
}

std::string_view ToString(AngelTypeEnum angel) {
  const auto i = static_cast<size_t>(angel);
  return i < kAngelNames.size() ? kAngelNames[i] : std::string_view("?");
}

std::string_view ToString(TypeBackEnum back) {
  const auto i = static_cast<size_t>(back);
  return i < kBackNames.size() ? kBackNames[i] : std::string_view("?");
}

// The match is exact, including case, and the index found becomes the enum value: "Z1" is found at
// 4, which is TypeFigureEnum::Z1.
std::optional<TypeFigureEnum> ParseTypeFigure(std::string_view text) {
  for (size_t i = 0; i < kTypeFigureNames.size(); ++i)
    if (kTypeFigureNames[i] == text) return static_cast<TypeFigureEnum>(i);
  return std::nullopt;
}

std::optional<TypeBackEnum> ParseTypeBack(std::string_view text) {
  for (size_t i = 0; i < kBackNames.size(); ++i)
    if (kBackNames[i] == text) return static_cast<TypeBackEnum>(i);
  return std::nullopt;
}

// The pointer leads into `_figures`, so adding a kind to the set can leave it dangling. Null means
// the kind is not defined.
const FigureKindData* FigureSet::Find(TypeFigureEnum type) const {
  for (const auto& kind : _figures)
    if (kind._typeFigure == type) return &kind;
  return nullptr;
}

// Adds up the cells of the figures, one bubble per cell: figures of 4, 4 and 1 cells give 9.
// Without figures it is 0.
int ModelLevelData::BubbleCount() const {
  int count = 0;
  for (const auto& figure : _baseFigures) count += figure.BubbleCount();
  return count;
}

TextSource AssetTextSource() {
  return [](const std::string& name) { return engine::Assets::TryReadText(name); };
}

TextSource FileTextSource() { return engine::Assets::ReadFile; }

// All or nothing: one bad kind empties the whole result. An empty "_figures" list does load, but
// then every base figure in a level fails its kind lookup.
std::optional<FigureSet> LoadFigureSet(const std::string& name, const TextSource& source,
                                       std::vector<std::string>* problems) {
  Reader r(name, -1);
  auto doc = r.Parse(source(name));
  FigureSet set;
  if (doc) {
    const json* list = r.Array(*doc, "_figures", "_figures");
    // `list` is null when "_figures" could not be read; the loop then does not run and Report
    // below turns the recorded error into an empty result.
    for (size_t i = 0; list && i < list->size() && !r.Failed(); ++i) {
      const std::string path = Reader::Index("_figures", i);
      auto kind = ReadKind(r, (*list)[i], path);
      if (!kind) break;
      // Find returns the first match, so a second definition of a kind would sit in the set and
      // never be used.
      if (set.Find(kind->_typeFigure)) {
        r.FailField(path + "._typeFigure", "defines kind \"" + std::string(ToString(kind->_typeFigure)) +
                                               "\" a second time");
        break;
      }
      set._figures.push_back(std::move(*kind));
    }
  }
  if (!Report(r, problems)) return std::nullopt;
  return set;
}

// Needs the figure kinds already loaded. The result is either a complete level or nothing; no
// half-read level gets out.
std::optional<LevelData> LoadLevelData(const std::string& name, int index, const FigureSet& figures,
                                       const TextSource& source, std::vector<std::string>* problems) {
  Reader r(name, index);
  auto doc = r.Parse(source(name));
  LevelData level;
  level._file = name;
  if (doc) {
    // A lambda called on the spot, so that a failed check can leave by `return` at any depth and
    // still reach the one Report call below.
    [&] {
      if (!doc->is_object()) {
        r.Fail("the top level must be an object");
        return;
      }
      // The only optional field: when it is missing or not a string, the name stays empty and no
      // error is raised.
      if (auto it = doc->find("_name"); it != doc->end() && it->is_string()) level._name = it->get<std::string>();
      if (!r.Int(*doc, "_reward", "_reward", level._reward)) return;
      if (level._reward < 0) {
        r.FailField("_reward", "must not be negative");
        return;
      }
      std::string back;
      if (!r.String(*doc, "_typeBack", "_typeBack", back)) return;
      auto parsedBack = ParseTypeBack(back);
      if (!parsedBack) {
        r.FailField("_typeBack", "must be \"Back1\" or \"Back2\", is \"" + back + "\"");
        return;
      }
      level._typeBack = *parsedBack;
      // Each key is paired with the member it fills, so the three steps share one read and one
      // check. Zero is refused as well as negative values, so a loaded level has no step of zero
      // length.
      const std::pair<const char*, float*> steps[] = {{"_baseTimestep", &level._baseTimestep},
                                                      {"_speedingTimeStep", &level._speedingTimeStep},
                                                      {"_speedingSecondTimeStep", &level._speedingSecondTimeStep}};
      for (const auto& [key, out] : steps) {
        if (!r.Float(*doc, key, key, *out)) return;
        if (*out <= 0.0f) {
          r.FailField(key, "must be a positive number of seconds");
          return;
        }
      }
      const json* model = r.Field(*doc, "_modelLevel", "_modelLevel");
      if (!model) return;
      const json* list = r.Array(*model, "_baseFigures", "_modelLevel._baseFigures");
      if (!list) return;
      if (list->empty()) {
        // A model without figures would wait for a landing that never comes.
        r.FailField("_modelLevel._baseFigures", "has no figure");
        return;
      }
      // Figures are appended in file order, and that order is the order in which they fall.
      for (size_t i = 0; i < list->size(); ++i) {
        auto figure = ReadBaseFigure(r, (*list)[i], Reader::Index("_modelLevel._baseFigures", i), figures);
        if (!figure) return;
        level._modelLevel._baseFigures.push_back(std::move(*figure));
      }
    }();
  }
  if (!Report(r, problems)) return std::nullopt;
  // Set only after Report has passed. A LevelData made any other way, like the placeholder in
  // LoadLevelConfig, stays marked as not loaded.
  level._loaded = true;
  return level;
}

// Checks only the form of the list. An empty list or an out-of-range "_minRandom" still loads;
// CheckLevelList judges those.
std::optional<LevelList> LoadLevelList(const std::string& name, const TextSource& source,
                                       std::vector<std::string>* problems) {
  Reader r(name, -1);
  auto doc = r.Parse(source(name));
  LevelList list;
  if (doc && r.Int(*doc, "_minRandom", "_minRandom", list._minRandom)) {
    if (const json* files = r.Array(*doc, "_levelsData", "_levelsData")) {
      const std::string folder = FolderOf(name);
      for (size_t i = 0; i < files->size(); ++i) {
        const json& entry = (*files)[i];
        // An empty name is refused because, joined to the folder, it would name the folder itself.
        if (!entry.is_string() || entry.get<std::string>().empty()) {
          r.FailField(Reader::Index("_levelsData", i), "must be the name of a level file");
          break;
        }
        // Entries are relative to the list's own folder: "hand_star.json" in "levels/levels.json"
        // becomes "levels/hand_star.json".
        list._files.push_back(folder + entry.get<std::string>());
      }
    }
  }
  if (!Report(r, problems)) return std::nullopt;
  return list;
}

// The index is printed as given, counted from 0, so the first level of the list appears as "level
// 0".
std::string MalformedLevelPrefix(const std::string& file, int index) {
  return engine::Assets::MalformedText(file, "level " + std::to_string(index) + ": ");
}

// Returns the message for a list that cannot be played, and nothing when the list passes. With 5
// levels "_minRandom" may be 0 to 4; with a single level it must be 0. It does not log; that is
// left to the caller.
std::optional<std::string> CheckLevelList(const std::string& name, const LevelList& list) {
  const int count = static_cast<int>(list._files.size());
  if (count == 0) return engine::Assets::MalformedText(name, "field \"_levelsData\" lists no level");
  // Past the last level the game cycles from _minRandom; outside this range the
  // cycle would be empty or start beyond the list.
  if (list._minRandom < 0 || list._minRandom >= count)
    return engine::Assets::MalformedText(name, "field \"_minRandom\" is " + std::to_string(list._minRandom) +
                                                   ", it must be at least 0 and below the number of levels (" +
                                                   std::to_string(count) + ")");
  return std::nullopt;
}

// A result does not mean that every level loaded: callers must test Loaded() on a level before
// using it, and `problems` can hold lines even when a config comes back.
std::optional<LevelConfig> LoadLevelConfig(const std::string& name, const FigureSet& figures,
                                           const TextSource& source, std::vector<std::string>* problems) {
  auto list = LoadLevelList(name, source, problems);
  if (!list) return std::nullopt;
  if (auto fault = CheckLevelList(name, *list)) {
    Report(*fault, problems);
    return std::nullopt;
  }
  LevelConfig config;
  config._minRandom = list->_minRandom;
  for (size_t i = 0; i < list->_files.size(); ++i) {
    auto level = LoadLevelData(list->_files[i], static_cast<int>(i), figures, source, problems);
    if (level) {
      config._levelsData.push_back(std::move(*level));
    } else {
      // The placeholder keeps later levels at their index. If the second of three files is broken,
      // the config still has three entries, with only entry 1 not loaded. The file name is kept
      // for messages.
      LevelData broken;
      broken._file = list->_files[i];
      config._levelsData.push_back(std::move(broken));
    }
  }
  return config;
}

// Reads the scene in order and stops at the first fault. The rows are checked before the spawn
// point because its test depends on them.
std::optional<PlaySceneData> LoadPlayScene(const std::string& name, const TextSource& source,
                                           std::vector<std::string>* problems) {
  Reader r(name, -1);
  auto doc = r.Parse(source(name));
  PlaySceneData scene;
  if (doc) {
    [&] {
      if (!r.Int(*doc, "_row", "_row", scene._row) || !r.Int(*doc, "_column", "_column", scene._column)) return;
      // Carries each size with its own upper limit, so one loop checks both: rows from 1 to 1000,
      // columns from 1 to 100.
      const std::tuple<const char*, int, int> sizes[] = {{"_row", scene._row, PlaySceneData::kMaxRows},
                                                         {"_column", scene._column, PlaySceneData::kMaxColumns}};
      for (const auto& [key, value, max] : sizes)
        if (value < 1 || value > max) {
          r.FailField(key, "must be from 1 to " + std::to_string(max));
          return;
        }
      if (!r.Vec3(*doc, "_spawnPosition", "_spawnPosition", scene._spawnPosition)) return;
      // The upper end is excluded: with 150 rows a height of 149.5 passes and 150 fails.
      if (scene._spawnPosition.y < 0.0f || scene._spawnPosition.y >= static_cast<float>(scene._row)) {
        r.FailField("_spawnPosition", "must lie inside the board's rows");
        return;
      }
      if (!r.Vec3List(*doc, "_popitPosition", "_popitPosition", scene._popitPosition)) return;
      if (scene._popitPosition.empty()) {
        // The finished toy is always carried to one of these slots.
        r.FailField("_popitPosition", "has no display slot");
        return;
      }
      // The || chain stops at the first field that cannot be read. Signs are not checked here; the
      // two times are tested at the end, together with the camera size.
      if (!r.Float(*doc, "_timeRotate", "_timeRotate", scene._timeRotate) ||
          !r.Vec3(*doc, "_newFigurePostion", "_newFigurePostion", scene._newFigurePostion) ||
          !r.Vec3(*doc, "_newFigureAngel", "_newFigureAngel", scene._newFigureAngel) ||
          !r.Float(*doc, "_timeSpeeding", "_timeSpeeding", scene._timeSpeeding) ||
          !r.Vec3List(*doc, "_blocks", "_blocks", scene._blocks) ||
          !r.Material(*doc, "_blockOne", "_blockOne", scene._blockOne) ||
          !r.Material(*doc, "_blockTwo", "_blockTwo", scene._blockTwo) ||
          !r.Material(*doc, "_secondMaterial", "_secondMaterial", scene._secondMaterial))
        return;
      const std::pair<const char*, std::string*> clips[] = {
          {"_rotateAudioClip", &scene._rotateAudioClip},     {"_landingAudioClip", &scene._landingAudioClip},
          {"_endTetrisAudioClip", &scene._endTetrisAudioClip}, {"_defeatAudioClip", &scene._defeatAudioClip},
          {"_speedingAudioClip", &scene._speedingAudioClip}, {"_effectsAudioClip", &scene._effectsAudioClip}};
      for (const auto& [key, out] : clips)
        if (!r.String(*doc, key, key, *out)) return;
      // The list may be empty, but each entry must be a string. Whether a clip of that name exists
      // is not checked here.
      const json* pops = r.Array(*doc, "_buttonsClickAudioClip", "_buttonsClickAudioClip");
      if (!pops) return;
      for (size_t i = 0; i < pops->size(); ++i) {
        if (!(*pops)[i].is_string()) {
          r.FailField(Reader::Index("_buttonsClickAudioClip", i), "must be a sound clip name");
          return;
        }
        scene._buttonsClickAudioClip.push_back((*pops)[i].get<std::string>());
      }
      const json* camera = r.Field(*doc, "_camera", "_camera");
      if (!camera || !r.Vec3(*camera, "_position", "_camera._position", scene._camera._position) ||
          !r.Float(*camera, "_orthographicSize", "_camera._orthographicSize", scene._camera._orthographicSize))
        return;
      // The two times may be 0, but the camera size must be above 0. The else-if chain records at
      // most one fault, and no `return` is needed because the lambda ends here and Report follows.
      if (scene._timeRotate < 0.0f)
        r.FailField("_timeRotate", "must not be negative");
      else if (scene._timeSpeeding < 0.0f)
        r.FailField("_timeSpeeding", "must not be negative");
      else if (scene._camera._orthographicSize <= 0.0f)
        r.FailField("_camera._orthographicSize", "must be positive");
    }();
  }
  if (!Report(r, problems)) return std::nullopt;
  return scene;
}

}  // namespace kelvano
