// Reading the level content: one error line naming file, level and field for
// every malformed file, and an empty result instead of a crash.
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "game/LevelAssets.h"
#include "levels/LevelTestSupport.h"
#include "platform/Log.h"

namespace {

using namespace kelvano;
using nlohmann::json;

// Gives base, highlight and shade the same colour with full alpha, which keeps the fixture short.
// Tests that need a fault in just one of the three change it afterwards.
json Colour(float r, float g, float b) {
  return {{"_baseColor", {r, g, b, 1.0}}, {"_hColor", {r, g, b, 1.0}}, {"_sColor", {r, g, b, 1.0}}};
}

// Builds a figure with only what a level file holds: kind, place, cells and colours. The four
// layouts and the kick offsets are not here, since the loader takes them from the figure kinds.
json GoodFigure(const char* kind, json position, json cells) {
  return {{"_typeFigure", kind},
          {"_position", std::move(position)},
          {"_partFigures", std::move(cells)},
          {"_bubbleItem", {{"_onPopitColor", Colour(1.0f, 0.2f, 0.3f)}, {"_offPopitColor", Colour(0.6f, 0.3f, 0.3f)}}}};
}

// The sound level that the broken ones are made from, so it must load without a log line or their
// errors would not be down to the edit. The T covers (3, 1), (4, 1), (5, 1) and (4, 0), and the O
// stands on it from y = 2. The three step times differ, so fields mixed up in the loader would
// show.
json GoodLevel() {
  return {{"_name", "Two blocks"},
          {"_reward", 25},
          {"_typeBack", "Back2"},
          {"_baseTimestep", 0.18},
          {"_speedingTimeStep", 0.04},
          {"_speedingSecondTimeStep", 0.07},
          {"_modelLevel",
           {{"_baseFigures",
             {GoodFigure("T", {4, 1, 0}, {{1, 0, 0}, {0, 0, 0}, {-1, 0, 0}, {0, -1, 0}}),
              GoodFigure("O", {3, 2, 0}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}})}}}}};
}

// Loads from memory as level 3 of the list. The log is cleared first, so what it holds afterwards
// comes from this load alone.
std::optional<LevelData> LoadText(const std::string& text, engine::LogCapture& log) {
  level_tests::MemoryFiles files;
  files.files["levels/lv.json"] = text;
  log.Clear();
  return LoadLevelData("levels/lv.json", 3, level_tests::ShippedFigures(), files.Source());
}

// Counts only the lines at error level; tests that allow no other line compare the size of the
// whole log as well.
int ErrorCount(const engine::LogCapture& log) {
  int count = 0;
  for (const auto& line : log.Lines()) count += line.level == engine::LogLevel::Error ? 1 : 0;
  return count;
}

TEST(LevelLoader, ReadsAGoodLevelIntoRecordsAFigureComponentCanUse) {
  engine::LogCapture log;
  auto level = LoadText(GoodLevel().dump(), log);
  ASSERT_TRUE(level.has_value());
  // Nothing may be logged at any level, not just no errors.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(level->Loaded());
  EXPECT_EQ(level->_file, "levels/lv.json");
  EXPECT_EQ(level->_name, "Two blocks");
  EXPECT_EQ(level->Reward(), 25);
  EXPECT_EQ(level->TypeBack(), TypeBackEnum::Back2);
  EXPECT_FLOAT_EQ(level->BaseTimestep(), 0.18f);
  EXPECT_FLOAT_EQ(level->SpeedingTimeStep(), 0.04f);
  EXPECT_FLOAT_EQ(level->SpeedingSecondTimeStep(), 0.07f);
  ASSERT_EQ(level->LevelModel()._baseFigures.size(), 2u);
  EXPECT_EQ(level->LevelModel().BubbleCount(), 8);

  // Figures keep the order of the file, so the first one is the T.
  const FigureData& t = level->LevelModel()._baseFigures[0];
  const FigureKindData* kind = level_tests::ShippedFigures().Find(TypeFigureEnum::T);
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(t._typeFigure, TypeFigureEnum::T);
  EXPECT_EQ(t._position, glm::vec3(4, 1, 0));
  // Cells are stored relative to the figure: the fourth one is (0, -1, 0), and added to the
  // position (4, 1, 0) it gives (4, 0, 0), on the floor.
  EXPECT_EQ(t.CellWorldPosition(3), glm::vec3(4, 0, 0));
  // The level text says nothing about offsets or the four layouts, so equality here shows that the
  // loader filled them in from the kind.
  EXPECT_EQ(t._offsetPositionsList, kind->_offsetPositionsList);
  for (int a = 0; a < 4; ++a) EXPECT_EQ(t._default[a].PositionsList, kind->_default[a].PositionsList);
  // Exact comparison works because the floats pass through JSON as doubles with enough digits to
  // come back as the same floats.
  EXPECT_EQ(t._bubbleItem._onPopitColor.BaseColor(), glm::vec4(1.0f, 0.2f, 0.3f, 1.0f));
  EXPECT_EQ(t._bubbleItem._offPopitColor.SColor(), glm::vec4(0.6f, 0.3f, 0.3f, 1.0f));
}

struct BrokenLevel {
  const char* what;
  // A function instead of a finished string, so the JSON is built when the test runs and not while
  // the program's static data is being set up.
  std::function<std::string()> text;
  const char* error;  // the whole line, or its start when it ends in "..."
};

// Starts from a fresh good level on each call, so an edit cannot leak into another case. The
// result is text, since the loader is to be tested from the parser onwards.
std::string Edit(const std::function<void(json&)>& edit) {
  json level = GoodLevel();
  edit(level);
  return level.dump();
}

// Returns a reference into the given level, so assigning to it or erasing from it changes that
// level. Only 0 (the T) and 1 (the O) exist. The cast makes the subscript an array index and not
// an object key.
json& Figure(json& level, int i) { return level["_modelLevel"]["_baseFigures"][static_cast<size_t>(i)]; }

// Each entry breaks one thing in the good level, or is no usable JSON to begin with. Messages give
// the full path of the field with indices from 0, so Figure(l, 1) appears as _baseFigures[1].
// Where the parser's own wording follows, the expected text stops at "...". For the cell count,
// the O loses one of its four cells and the loader compares the remaining 3 with the kind's 4.
const BrokenLevel kBrokenLevels[] = {
    {"invalid JSON", [] { return std::string("{\n  \"_reward\": 10,,\n}"); },
     "Malformed asset \"levels/lv.json\": level 3: not JSON: parse error at line 2..."},
    {"empty file", [] { return std::string(); }, "Malformed asset \"levels/lv.json\": level 3: not JSON: ..."},
    {"not an object", [] { return std::string("[1, 2]"); }, "Malformed asset \"levels/lv.json\": level 3: "
                                                            "the top level must be an object"},
    {"missing reward", [] { return Edit([](json& l) { l.erase("_reward"); }); },
     "Malformed asset \"levels/lv.json\": level 3: field \"_reward\" is missing"},
    {"reward as text", [] { return Edit([](json& l) { l["_reward"] = "ten"; }); },
     "Malformed asset \"levels/lv.json\": level 3: field \"_reward\" must be a whole number"},
    {"negative reward", [] { return Edit([](json& l) { l["_reward"] = -5; }); },
     "Malformed asset \"levels/lv.json\": level 3: field \"_reward\" must not be negative"},
    {"unknown background", [] { return Edit([](json& l) { l["_typeBack"] = "Back3"; }); },
     "Malformed asset \"levels/lv.json\": level 3: field \"_typeBack\" must be \"Back1\" or \"Back2\", is \"Back3\""},
    {"missing second speed", [] { return Edit([](json& l) { l.erase("_speedingSecondTimeStep"); }); },
     "Malformed asset \"levels/lv.json\": level 3: field \"_speedingSecondTimeStep\" is missing"},
    {"zero step interval", [] { return Edit([](json& l) { l["_baseTimestep"] = 0; }); },
     "Malformed asset \"levels/lv.json\": level 3: field \"_baseTimestep\" must be a positive number of seconds"},
    {"missing model", [] { return Edit([](json& l) { l.erase("_modelLevel"); }); },
     "Malformed asset \"levels/lv.json\": level 3: field \"_modelLevel\" is missing"},
    {"missing figure list", [] { return Edit([](json& l) { l["_modelLevel"].erase("_baseFigures"); }); },
     "Malformed asset \"levels/lv.json\": level 3: field \"_modelLevel._baseFigures\" is missing"},
    {"no figures", [] { return Edit([](json& l) { l["_modelLevel"]["_baseFigures"] = json::array(); }); },
     "Malformed asset \"levels/lv.json\": level 3: field \"_modelLevel._baseFigures\" has no figure"},
    {"figure not an object", [] { return Edit([](json& l) { Figure(l, 0) = 5; }); },
     "Malformed asset \"levels/lv.json\": level 3: field \"_modelLevel._baseFigures[0]\" must be an object"},
    {"unknown kind", [] { return Edit([](json& l) { Figure(l, 1)["_typeFigure"] = "Q"; }); },
     "Malformed asset \"levels/lv.json\": level 3: "
     "field \"_modelLevel._baseFigures[1]._typeFigure\" has unknown figure kind \"Q\""},
    {"short position", [] { return Edit([](json& l) { Figure(l, 0)["_position"] = {4, 1}; }); },
     "Malformed asset \"levels/lv.json\": level 3: "
     "field \"_modelLevel._baseFigures[0]._position\" must be a list of 3 numbers"},
    {"cell as text", [] { return Edit([](json& l) { Figure(l, 0)["_partFigures"][2] = "left"; }); },
     "Malformed asset \"levels/lv.json\": level 3: "
     "field \"_modelLevel._baseFigures[0]._partFigures[2]\" must be a list of 3 numbers"},
    {"cell count off its kind", [] { return Edit([](json& l) { Figure(l, 1)["_partFigures"].erase(3); }); },
     "Malformed asset \"levels/lv.json\": level 3: "
     "field \"_modelLevel._baseFigures[1]._partFigures\" has 3 cells, kind O has 4 per "
     "layout"},
    {"missing highlight colour",
     [] { return Edit([](json& l) { Figure(l, 1)["_bubbleItem"]["_onPopitColor"].erase("_hColor"); }); },
     "Malformed asset \"levels/lv.json\": level 3: "
     "field \"_modelLevel._baseFigures[1]._bubbleItem._onPopitColor._hColor\" is missing"},
    {"missing off colours", [] { return Edit([](json& l) { Figure(l, 0)["_bubbleItem"].erase("_offPopitColor"); }); },
     "Malformed asset \"levels/lv.json\": level 3: "
     "field \"_modelLevel._baseFigures[0]._bubbleItem._offPopitColor\" is missing"},
    {"colour in bytes",
     [] { return Edit([](json& l) { Figure(l, 0)["_bubbleItem"]["_offPopitColor"]["_baseColor"] = {255, 0, 0, 1}; }); },
     "Malformed asset \"levels/lv.json\": level 3: "
     "field \"_modelLevel._baseFigures[0]._bubbleItem._offPopitColor._baseColor\" must "
     "have every channel between 0 and 1"},
    {"colour without alpha",
     [] { return Edit([](json& l) { Figure(l, 0)["_bubbleItem"]["_onPopitColor"]["_sColor"] = {1, 0, 0}; }); },
     "Malformed asset \"levels/lv.json\": level 3: "
     "field \"_modelLevel._baseFigures[0]._bubbleItem._onPopitColor._sColor\" must be a "
     "colour of 4 numbers (RGBA)"},
};

// Runs the table through the loader and checks three things for each entry: no level comes back,
// the log holds exactly one line, and that line is the expected one.
TEST(LevelLoader, EveryBrokenLevelGivesOneErrorLineNamingFileLevelAndField) {
  for (const auto& c : kBrokenLevels) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, created before the load because lines reach it only while it
    // exists.
    engine::LogCapture log;
    std::vector<std::string> problems;
    level_tests::MemoryFiles files;
    files.files["levels/lv.json"] = c.text();
    auto level = LoadLevelData("levels/lv.json", 3, level_tests::ShippedFigures(), files.Source(), &problems);
    EXPECT_FALSE(level.has_value());
    ASSERT_EQ(ErrorCount(log), 1);
    // Together with the count above this rules out an extra warning or a follow-up error: the
    // loader has to stop at the first fault.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string line = log.Lines()[0].text;
    std::string expected = c.error;
    // Only the part before the dots is compared, as the rest is the JSON library's text and may
    // differ between its releases.
    if (expected.ends_with("..."))
      EXPECT_EQ(line.substr(0, expected.size() - 3), expected.substr(0, expected.size() - 3));
    else
      EXPECT_EQ(line, expected);
    // The caller's list receives the same line as the log, so a tool can show the problems without
    // reading the log.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], line);
  }
}

// A file that is not there must be told apart from an empty one: this says "file not found", while
// the empty file in the table above is reported as "not JSON". The level number is passed through
// from the caller, here 7.
TEST(LevelLoader, MissingLevelFileIsOneLineToo) {
  engine::LogCapture log;
  level_tests::MemoryFiles none;
  auto level = LoadLevelData("levels/gone.json", 7, level_tests::ShippedFigures(), none.Source());
  EXPECT_FALSE(level.has_value());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "Malformed asset \"levels/gone.json\": level 7: file not found");
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
}

// "T" is a valid kind name, so the fault lies in the kinds file and the message says so, unlike
// the "unknown figure kind" given for "Q".
TEST(LevelLoader, KindMissingFromTheFigureFileIsNamed) {
  engine::LogCapture log;
  FigureSet onlyO;
  // Copies the O out of the shipped kinds. The T is the first figure of the good level, so the
  // error names _baseFigures[0] and the O after it is not reached.
  onlyO._figures.push_back(*level_tests::ShippedFigures().Find(TypeFigureEnum::O));
  level_tests::MemoryFiles files;
  files.files["lv.json"] = GoodLevel().dump();
  EXPECT_FALSE(LoadLevelData("lv.json", 0, onlyO, files.Source()).has_value());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text,
            "Malformed asset \"lv.json\": level 0: "
            "field \"_modelLevel._baseFigures[0]._typeFigure\" names kind \"T\", which the figure "
            "kinds file does not define");
}

// --- the level list ------------------------------------------------------------

level_tests::MemoryFiles ListWith(const json& list) {
  // Puts three levels beside the list, whether the list names them or not. b differs from a only
  // in its reward, 40 against 25, which lets a test tell which of the two it got; broken has no
  // background.
  level_tests::MemoryFiles files;
  files.files["levels/levels.json"] = list.dump();
  files.files["levels/a.json"] = GoodLevel().dump();
  files.files["levels/b.json"] = Edit([](json& l) { l["_reward"] = 40; });
  files.files["levels/broken.json"] = Edit([](json& l) { l.erase("_typeBack"); });
  return files;
}

// The list holds bare file names, and the loader puts the folder of the list in front of them:
// "a.json" in levels/levels.json is read from levels/a.json.
TEST(LevelList, LevelsLoadInPlayOrderFromTheListsFolder) {
  engine::LogCapture log;
  auto files = ListWith({{"_minRandom", 1}, {"_levelsData", {"a.json", "b.json"}}});
  auto config = LoadLevelConfig("levels/levels.json", level_tests::ShippedFigures(), files.Source());
  ASSERT_TRUE(config.has_value());
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(config->MinRandom(), 1);
  ASSERT_EQ(config->LevelsData().size(), 2u);
  EXPECT_EQ(config->LevelsData()[0]._file, "levels/a.json");
  EXPECT_EQ(config->LevelsData()[1].Reward(), 40);
}

// A level that fails to load must not shift the ones after it, because levels are addressed by
// their place in the list. Slot 1 therefore stays, without figures but with its file name, and b
// is still at index 2.
TEST(LevelList, ABrokenLevelKeepsItsSlotAndIsNotPlayable) {
  engine::LogCapture log;
  auto files = ListWith({{"_minRandom", 0}, {"_levelsData", {"a.json", "broken.json", "b.json"}}});
  auto config = LoadLevelConfig("levels/levels.json", level_tests::ShippedFigures(), files.Source());
  ASSERT_TRUE(config.has_value());
  ASSERT_EQ(config->LevelsData().size(), 3u);
  EXPECT_TRUE(config->LevelsData()[0].Loaded());
  EXPECT_FALSE(config->LevelsData()[1].Loaded());
  EXPECT_TRUE(config->LevelsData()[1].LevelModel()._baseFigures.empty());
  EXPECT_EQ(config->LevelsData()[1]._file, "levels/broken.json");
  EXPECT_TRUE(config->LevelsData()[2].Loaded());
  EXPECT_EQ(config->LevelsData()[2].Reward(), 40);
  // The broken level is reported once, by its index in the list counted from 0; the list itself
  // adds no line of its own.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "Malformed asset \"levels/broken.json\": level 1: field \"_typeBack\" is missing");
}

struct BrokenList {
  const char* what;
  std::optional<json> list;  // none: the list file is missing
  const char* error;
};

// A fault in the list itself gives no config at all, unlike a fault in one of its levels, which
// costs only that slot.
TEST(LevelList, BrokenListGivesNoConfigAndOneErrorLine) {
  // The last two cases stand just outside the allowed range on either side: with two levels
  // _minRandom may be 0 or 1, so -1 and 2 are refused, and the message states both the value and
  // the number of levels.
  const BrokenList cases[] = {
      {"missing list", std::nullopt, "Malformed asset \"levels/levels.json\": file not found"},
      {"missing min random", json{{"_levelsData", {"a.json"}}}, "Malformed asset \"levels/levels.json\": "
                                                                "field \"_minRandom\" is missing"},
      {"missing levels", json{{"_minRandom", 0}}, "Malformed asset \"levels/levels.json\": "
                                                  "field \"_levelsData\" is missing"},
      {"levels not a list", json{{"_minRandom", 0}, {"_levelsData", "a.json"}},
       "Malformed asset \"levels/levels.json\": field \"_levelsData\" must be a list"},
      {"entry not a name", json{{"_minRandom", 0}, {"_levelsData", {"a.json", 3}}},
       "Malformed asset \"levels/levels.json\": field \"_levelsData[1]\" must be the name of a level file"},
      {"no levels", json{{"_minRandom", 0}, {"_levelsData", json::array()}},
       "Malformed asset \"levels/levels.json\": field \"_levelsData\" lists no level"},
      {"min random negative", json{{"_minRandom", -1}, {"_levelsData", {"a.json", "b.json"}}},
       "Malformed asset \"levels/levels.json\": "
       "field \"_minRandom\" is -1, it must be at least 0 and below the number of levels (2)"},
      {"min random past the end", json{{"_minRandom", 2}, {"_levelsData", {"a.json", "b.json"}}},
       "Malformed asset \"levels/levels.json\": "
       "field \"_minRandom\" is 2, it must be at least 0 and below the number of levels (2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    auto files = ListWith(c.list.value_or(json::object()));
    // ListWith needs some JSON to write, so an empty object stands in for the missing list and its
    // file is taken out again here.
    if (!c.list) files.files.erase("levels/levels.json");
    auto config = LoadLevelConfig("levels/levels.json", level_tests::ShippedFigures(), files.Source());
    EXPECT_FALSE(config.has_value());
    // Just one line, so no level named in the list may add an error of its own.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, c.error);
  }
}

// --- figure kinds and the play scene --------------------------------------------

TEST(FigureKinds, BrokenKindFileGivesNoKindsAndOneErrorLine) {
  // Reads the shipped file anew for each case and changes one thing in it. The file must exist, as
  // the text is taken without a check; its figures are then picked by position, so the cases
  // depend on its order.
  auto edit = [](const std::function<void(json&)>& change) {
    json kinds = json::parse(*FileTextSource()(level_tests::kAssets + "/figures.json"));
    change(kinds);
    return kinds.dump();
  };
  // The second "T" is put at index 3 and reported there, which needs the real one to stand earlier
  // in the file. A layout is measured against the Angel0 layout of its own kind: with one cell
  // erased, Angel90 has 3 against 4. A layout with no cells gets a message of its own instead of a
  // count of 0.
  const std::pair<std::string, std::string> cases[] = {
      {edit([](json& k) { k["_figures"][1]["_default"].erase(3); }),
       "Malformed asset \"figures.json\": "
       "field \"_figures[1]._default\" must hold 4 layouts (Angel0, Angel90, Angel180, Angel270), has 3"},
      {edit([](json& k) { k["_figures"][2]["_default"][1]["PositionsList"].erase(0); }),
       "Malformed asset \"figures.json\": "
       "field \"_figures[2]._default[1].PositionsList\" has 3 cells, the Angel0 layout has 4"},
      {edit([](json& k) { k["_figures"][3]["_typeFigure"] = "T"; }),
       "Malformed asset \"figures.json\": field \"_figures[3]._typeFigure\" defines kind \"T\" a second time"},
      {edit([](json& k) { k["_figures"][0].erase("_offsetPositionsList"); }),
       "Malformed asset \"figures.json\": field \"_figures[0]._offsetPositionsList\" is missing"},
      {edit([](json& k) { k["_figures"][0]["_default"][2]["PositionsList"] = json::array(); }),
       "Malformed asset \"figures.json\": field \"_figures[0]._default[2].PositionsList\" has no cell"},
  };
  for (const auto& [text, error] : cases) {
    SCOPED_TRACE(error);
    engine::LogCapture log;
    level_tests::MemoryFiles files;
    // Stored under a bare name, which is how the error line then names the asset.
    files.files["figures.json"] = text;
    EXPECT_FALSE(LoadFigureSet("figures.json", files.Source()).has_value());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, error);
  }
}

TEST(PlayScene, BrokenSceneFileGivesNoSceneAndOneErrorLine) {
  // Same approach as for the figure kinds: the shipped scene is read again for each case, so one
  // edit is the only fault in the text.
  auto edit = [](const std::function<void(json&)>& change) {
    json scene = json::parse(*FileTextSource()(level_tests::kAssets + "/play_scene.json"));
    change(scene);
    return scene.dump();
  };
  // The size cases check both ends. At the limits a grid has 1000 * 100 = 100000 squares; a
  // billion rows must be refused by the range check before anything of that size is built.
  const std::pair<std::string, std::string> cases[] = {
      {edit([](json& s) { s["_popitPosition"] = json::array(); }),
       "Malformed asset \"play_scene.json\": field \"_popitPosition\" has no display slot"},
      {edit([](json& s) { s.erase("_defeatAudioClip"); }), "Malformed asset \"play_scene.json\": "
                                                           "field \"_defeatAudioClip\" is missing"},
      {edit([](json& s) { s["_spawnPosition"] = {0, 150, 0}; }),
       "Malformed asset \"play_scene.json\": field \"_spawnPosition\" must lie inside the board's rows"},
      {edit([](json& s) { s["_column"] = 0; }), "Malformed asset \"play_scene.json\": "
                                                "field \"_column\" must be from 1 to 100"},
      // The board test builds a grid of rows x columns at every step.
      {edit([](json& s) { s["_row"] = 100000; }), "Malformed asset \"play_scene.json\": "
                                                  "field \"_row\" must be from 1 to 1000"},
      {edit([](json& s) { s["_row"] = 1000000000; }), "Malformed asset \"play_scene.json\": "
                                                      "field \"_row\" must be from 1 to 1000"},
      {edit([](json& s) { s["_column"] = 100000; }), "Malformed asset \"play_scene.json\": "
                                                     "field \"_column\" must be from 1 to 100"},
      {edit([](json& s) { s["_column"] = 1000000000; }), "Malformed asset \"play_scene.json\": "
                                                         "field \"_column\" must be from 1 to 100"},
      {edit([](json& s) { s["_secondMaterial"].erase("_Color"); }),
       "Malformed asset \"play_scene.json\": field \"_secondMaterial._Color\" is missing"},
      {edit([](json& s) { s["_camera"]["_orthographicSize"] = 0; }),
       "Malformed asset \"play_scene.json\": field \"_camera._orthographicSize\" must be positive"},
  };
  for (const auto& [text, error] : cases) {
    SCOPED_TRACE(error);
    engine::LogCapture log;
    level_tests::MemoryFiles files;
    files.files["play_scene.json"] = text;
    EXPECT_FALSE(LoadPlayScene("play_scene.json", files.Source()).has_value());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, error);
  }
}

// No text source is passed here, so the files come through the engine's own asset lookup and the
// test covers that default path with the shipped content.
TEST(PlayScene, ReadsThroughTheEngineAssetsByDefault) {
  engine::LogCapture log;
  auto scene = LoadPlayScene(kPlaySceneAsset);
  ASSERT_TRUE(scene.has_value());
  EXPECT_TRUE(log.Lines().empty());
  // Eight columns is the board width that the generator's messages quote as "the board has 8".
  // This number and the eight kinds below have to be changed along with the shipped files.
  EXPECT_EQ(scene->_column, 8);
  auto figures = LoadFigureSet(kFiguresAsset);
  ASSERT_TRUE(figures.has_value());
  EXPECT_EQ(figures->_figures.size(), 8u);
}

}  // namespace
