// The level generator: pictures it reads, pictures it refuses and why, the same
// level from the same seed, and levels the checker passes; levelgen as a tool.
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "game/LevelGen.h"
#include "levels/LevelTestSupport.h"
#include "support/TestWorld.h"

namespace {

using namespace kelvano;
namespace fs = std::filesystem;

// A picture of a duck: three colours, an eye and a beak of one cell each.
const char* const kDuck = R"(# a fixture
name Little duck
colour y FFD23F
colour k 3D4260
colour o FF9500
..yy....
.ykyo...
.yyyy...
yyyyyyy.
yyyyyyy.
.yyyyy..
)";

// Parses the text and runs the generator with the shipped figures and scene. Text that does not
// parse fails the test here and gives back a default result, so the callers pass only text that
// ParsePicture accepts; text it refuses is tested on ParsePicture directly. The checks are EXPECT
// because an ASSERT cannot be used in a function that returns a value.
LevelGenResult Make(const std::string& text, std::uint64_t seed = 1) {
  std::string error;
  const auto picture = ParsePicture(text, &error);
  EXPECT_TRUE(picture) << error;
  if (!picture) return {};
  return MakeLevel(*picture, seed, level_tests::ShippedFigures(), level_tests::ShippedScene());
}

// Each row, the last one too, ends in a newline, so blocks can be joined: Rows(8, "rrrrbbbb") +
// Rows(8, "bbbbrrrr") is a grid of sixteen lines. A count of zero gives no text at all.
std::string Rows(int count, const std::string& row) {
  std::string rows;
  for (int i = 0; i < count; ++i) rows += row + "\n";
  return rows;
}

// These pictures are well formed and pass ParsePicture, so the refusal has to come from MakeLevel.
// The reason is compared as text because levelgen prints it to the user after "cannot be made: ".
TEST(LevelGen, RefusesPicturesThatCannotBeMadeSayingWhy) {
  struct Case {
    const char* what;
    std::string picture;
    std::string reason;  // the whole reason, or its start when it ends in "..."
  };
  // Ends in a newline so that the grid starts on a line of its own. Both colours are declared for
  // all cases, though some grids use only r: a declared colour without a cell must not change the
  // reason.
  const std::string head = "name Test\ncolour r E23B4E\ncolour b 3D7BFF\n";
  // The floating case gives its place in board squares, counted from the left wall and the floor.
  // The picture is 4 columns wide, which leaves 2 free on either side of the 8, so its column 1
  // lands on x = 1 + 2 = 3; the top one of its three rows is y = 2. The checkerboard has 2 rows of
  // 8 cells with no two neighbours alike, so it needs 16 one-cell figures where 6 are allowed.
  const Case cases[] = {
      {"wider than the board", head + "rrrrrrrrr\n", "wider than the board: 9 columns, the board has 8"},
      {"taller than a picture may be", head + Rows(17, "rr"), "taller than a picture may be: 17 rows, at most 16"},
      {"no cells at all", head + "........\n", "the picture has no cells"},
      {"cells that float over an empty row", head + ".bb.\n....\nrrrr\n",
       "a region no drop order can fill: the cells at (3, 2) hang over a hole with nothing under them"},
      // A bar of six on a stalk of two: whatever the tiling, some figure of
      // the bar reaches past the stalk with nothing under it.
      {"a hole under an overhang", head + "rrrrrr\n..bb..\n",
       "a region no drop order can fill: a hole under an overhang at ..."},
      // Every cell its own colour region: one-cell figures only.
      {"a cell count no tiling reaches", head + "rbrbrbrb\nbrbrbrbr\n",
       "a cell count no tiling reaches: 16 cells in regions of one colour that need more than 6 one-cell figures"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LevelGenResult result = Make(c.picture);
    EXPECT_FALSE(result.Made());
    EXPECT_TRUE(result._json.empty());
    // The three dots are cut off and the rest must be a prefix: rfind from position 0 can match
    // only at the very start, so a result of 0 means the reason begins with it. The place that
    // follows in the message is left open.
    if (c.reason.ends_with("..."))
      EXPECT_EQ(result._error.rfind(c.reason.substr(0, c.reason.size() - 3), 0), 0u) << result._error;
    else
      EXPECT_EQ(result._error, c.reason);
  }
}

TEST(LevelGen, RefusesTextThatIsNoPicture) {
  const std::pair<std::string, std::string> cases[] = {
      {"name A\ncolour r E23B4E\nrxr\n", "line 3: unknown colour letter 'x' in row 1, column 2"},
      {"name A\ncolour r E23B4E\ncolour r 000000\nrr\n", "line 3: colour 'r' is given twice"},
      {"name A\ncolour r E23B4G\nrr\n", "line 2: colour 'r' is not RRGGBB: E23B4G"},
      {"name A\ncolour r red\nrr\n", "line 2: a colour line is \"colour L RRGGBB\", not \"colour r red\""},
      {"name A\ncolour . 000000\n", "line 2: '.' is the empty cell, not a colour"},
      {"colour r E23B4E\nrr\n", "no \"name\" line"},
      {"name A\ncolour r E23B4E\n", "no grid"},
      {"name A\ncolour r E23B4E\nrr\nname B\n", "line 4: the name comes before the grid"},
  };
  for (const auto& [text, error] : cases) {
    std::string got;
    EXPECT_FALSE(ParsePicture(text, &got)) << text;
    EXPECT_EQ(got, error) << text;
  }
}

// The fixture opens with a comment line, so a parser that took "#" for a grid row or a bad header
// would fail here.
TEST(LevelGen, ReadsNameColoursAndGridPastComments) {
  std::string error;
  const auto picture = ParsePicture(kDuck, &error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->_name, "Little duck");
  ASSERT_EQ(picture->_colours.size(), 3u);
  // Colours keep the order of their lines in the text, so index 2 is the third one, o. Its green
  // byte 0x95 is 149, and 149 / 255 is about 0.584; green is the channel that differs from both FF
  // and 00 in FF9500, so swapped channels would show.
  EXPECT_EQ(picture->_colours[2].first, 'o');
  EXPECT_NEAR(picture->_colours[2].second.g, 0x95 / 255.0f, 1e-6f);
  ASSERT_EQ(picture->_rows.size(), 6u);
  // Rows stay as drawn, top row first and with their empty cells; turning them upside down for the
  // board is left to the generator.
  EXPECT_EQ(picture->_rows.front(), "..yy....");
  // A slug is lower case, each run of other characters becomes one underscore, and none is left at
  // the ends: " & " gives a single "_", while the leading spaces and the final "!" vanish.
  // levelpack's output shows the same form in its file names, as in gen_little_duck.json.
  EXPECT_EQ(PictureSlug("Fir tree"), "fir_tree");
  EXPECT_EQ(PictureSlug("  Hot-dog & fries!"), "hot_dog_fries");
  EXPECT_EQ(PictureSlug("Digit 0"), "digit_0");
}

// Collects the board squares and bubble colours of all figures and compares them with the drawing.
// No square may come twice and the total must match, so together with the spot checks below this
// catches overlaps, gaps and a picture that is shifted or upside down.
TEST(LevelGen, TilesEveryCellOnceInItsOwnColourAndPassesTheCheck) {
  const LevelGenResult result = Make(kDuck);
  ASSERT_TRUE(result.Made()) << result._error;
  EXPECT_TRUE(result._check.Passed());
  const auto& figures = result._level->LevelModel()._baseFigures;
  std::set<std::pair<int, int>> squares;
  // Colours are stored as vectors of floats because std::set needs an ordering, which glm vectors
  // do not have.
  std::set<std::vector<float>> colours;
  for (const auto& f : figures) {
    for (int c = 0; c < f.BubbleCount(); ++c) {
      const glm::vec3 w = f.CellWorldPosition(c);
      EXPECT_TRUE(squares.insert({static_cast<int>(w.x), static_cast<int>(w.y)}).second) << "a square twice";
    }
    const glm::vec4 on = f._bubbleItem._onPopitColor.BaseColor();
    colours.insert({on.r, on.g, on.b});
  }
  // Counted row by row from the top: 2 + 4 + 4 + 7 + 7 + 5 = 29.
  EXPECT_EQ(squares.size(), 29u);  // the duck's cells
  EXPECT_EQ(colours.size(), 3u);
  // Six rows with the bottom one on the floor; seven columns wide, so it
  // starts at the left wall of the eight.
  EXPECT_TRUE(squares.count({0, 1}));
  // The eye is drawn in row 1, column 2. With six rows and the bottom one at y = 0, row 1 is y = 5
  // - 1 = 4. The square (7, 0) below is the empty bottom right corner, beyond the duck's seven
  // columns.
  EXPECT_TRUE(squares.count({2, 4}));  // the eye
  EXPECT_FALSE(squares.count({7, 0}));
  EXPECT_EQ(result._level->_name, "Little duck");
  EXPECT_GT(result._level->Reward(), 0);
}

// The picture fills the whole board width and the 16 rows a picture may have. Its four blocks of 4
// by 8 cells can be tiled in a great many ways, which the comparison of seeds 7 and 8 relies on: a
// tiny picture could come out the same for both.
TEST(LevelGen, TheSameSeedGivesTheSameLevelByteForByte) {
  const std::string big = "name Blocks\ncolour r E23B4E\ncolour b 3D7BFF\n" + Rows(8, "rrrrbbbb") + Rows(8, "bbbbrrrr");
  const LevelGenResult a = Make(big, 7);
  const LevelGenResult b = Make(big, 7);
  const LevelGenResult c = Make(big, 8);
  ASSERT_TRUE(a.Made() && b.Made() && c.Made()) << a._error;
  EXPECT_EQ(a._json, b._json);
  EXPECT_NE(a._json, c._json) << "another seed, another tiling or order";
  // A round trip: writing the loaded level again must give the same bytes, so no field may be lost
  // or rounded on the way through the loader.
  EXPECT_EQ(LevelJson(*a._level), a._json) << "the file says what the level loaded from it holds";
}

// Checks that BubbleColours derives all six shades of a bubble from its one colour, closely enough
// to stand beside the hand-made levels.
TEST(LevelGen, BubbleShadesFollowTheHandMadeLevels) {
  // Two colours as the hand-made levels shade them.
  struct Case {
    glm::vec3 colour;
    BubblePopitData shipped;
  };
  // The expected numbers follow a pattern. Popped on, the highlight goes 0.45 of the way to white
  // and the shade is 0.68 of the base: green 0.435 gives 0.435 + 0.45 * 0.565 = 0.689 and 0.435 *
  // 0.68 = 0.296. For the off colours the same steps are 0.35 and 0.7: 0.562 gives 0.715 and
  // 0.393.
  const Case cases[] = {
      {{1.0f, 0.435f, 0.682f},
       {{{1.0f, 0.435f, 0.682f, 1}, {1.0f, 0.689f, 0.825f, 1}, {0.68f, 0.296f, 0.464f, 1}},
        {{0.562f, 0.387f, 0.464f, 1}, {0.715f, 0.602f, 0.651f, 1}, {0.393f, 0.271f, 0.325f, 1}}}},
      {{0.239f, 0.259f, 0.376f},
       {{{0.239f, 0.259f, 0.376f, 1}, {0.582f, 0.592f, 0.657f, 1}, {0.163f, 0.176f, 0.256f, 1}},
        {{0.189f, 0.196f, 0.237f, 1}, {0.473f, 0.477f, 0.504f, 1}, {0.132f, 0.137f, 0.166f, 1}}}},
  };
  for (const auto& c : cases) {
    const BubblePopitData made = BubbleColours(c.colour);
    const PopitColor* pairs[][2] = {{&made._onPopitColor, &c.shipped._onPopitColor},
                                    {&made._offPopitColor, &c.shipped._offPopitColor}};
    for (const auto& [m, s] : pairs) {
      // The fourth channel is alpha, which must stay at 1 within the same tolerance. 0.035 is
      // about 9 steps of a 0 to 255 channel.
      for (int ch = 0; ch < 4; ++ch) {
        EXPECT_NEAR(m->BaseColor()[ch], s->BaseColor()[ch], 0.035f) << c.colour.r;
        EXPECT_NEAR(m->HColor()[ch], s->HColor()[ch], 0.035f) << c.colour.r;
        EXPECT_NEAR(m->SColor()[ch], s->SColor()[ch], 0.035f) << c.colour.r;
      }
    }
  }
}

// --- the tool -------------------------------------------------------------------

TEST(LevelgenTool, WritesTheLevelOrOneLineWithNoFile) {
  testing_support::TempDir dir;
  const std::string good = dir.File("duck.txt");
  const std::string bad = dir.File("wide.txt");
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the tool starts.
  std::ofstream(good) << kDuck;
  std::ofstream(bad) << "name Wide\ncolour r E23B4E\nrrrrrrrrr\n";

  const std::string out = dir.File("duck.json");
  // With -o the level goes to the file and standard output carries a summary ending in "; ok";
  // without it the level itself is printed, which is why the second run can be compared with the
  // file. Both runs need the same seed for that. The quotes keep a path with spaces in one piece.
  const auto made = level_tests::RunTool("levelgen", "'" + good + "' --seed 3 -o '" + out + "'");
  EXPECT_EQ(made.exitCode, 0) << made.err;
  EXPECT_EQ(made.err, "");
  EXPECT_TRUE(made.out.ends_with("; ok\n")) << made.out;
  const auto toStdout = level_tests::RunTool("levelgen", "'" + good + "' --seed 3");
  EXPECT_EQ(toStdout.exitCode, 0);
  EXPECT_EQ(toStdout.out, engine::Assets::ReadFile(out).value_or("")) << "the same level either way";

  const std::string refused = dir.File("wide.json");
  const auto no = level_tests::RunTool("levelgen", "'" + bad + "' -o '" + refused + "'");
  EXPECT_EQ(no.exitCode, 1);
  EXPECT_EQ(no.out, "");
  EXPECT_EQ(no.err, "levelgen: " + bad + ": cannot be made: wider than the board: 9 columns, the board has 8\n");
  EXPECT_FALSE(fs::exists(refused));
  // The name with ".partial" is checked as well, so a refused picture may leave neither a level
  // nor a half-written one behind.
  EXPECT_FALSE(fs::exists(refused + ".partial"));

  // A file that cannot be opened has the same exit code as a refused picture but other words:
  // "cannot be read" instead of "cannot be made".
  const auto missing = level_tests::RunTool("levelgen", "'" + dir.File("none.txt") + "'");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err, "levelgen: " + dir.File("none.txt") + ": cannot be read\n");

  // What levelgen wrote is a level levelcheck passes, behind a tutorial level.
  fs::copy_file(level_tests::kFixtures + "/good_level.json", dir.File("tutorial.json"));
  // The loader wants _minRandom below the number of levels, so a value of 1 needs two entries; the
  // copied fixture supplies the first.
  std::ofstream(dir.File("levels.json")) << R"({"_minRandom": 1, "_levelsData": ["tutorial.json", "duck.json"]})";
  const auto check = level_tests::RunLevelcheck("'" + dir.File("levels.json") + "'");
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
  EXPECT_NE(check.out.find("levelcheck: all 2 levels pass"), std::string::npos) << check.out;
}

}  // namespace

namespace {

// levelpack on a small assets folder of its own: three hand-made levels, and
// pictures of which one is a hand-made toy and one cannot be made.
TEST(LevelpackTool, MakesTheListTheSameWayEveryTime) {
  testing_support::TempDir dir;
  const fs::path root(dir.path());
  fs::create_directories(root / "levels");
  fs::create_directories(root / "pictures");
  // The tool is pointed at this folder alone, so the figure kinds and the play scene have to be
  // copied in beside the levels.
  for (const char* file : {"figures.json", "play_scene.json"})
    fs::copy_file(level_tests::kAssets + "/" + file, root / file);
  for (const char* file : {"hand_ice_cream.json", "hand_heart.json", "hand_star.json"})
    fs::copy_file(level_tests::kAssets + "/levels/" + file, root / "levels" / file);
  // The list names only the tutorial at first, while the heart and star files merely lie in the
  // folder; the run has to put them in. gen_stale.json stands for a level made earlier whose
  // picture is gone, and it must be deleted.
  std::ofstream(root / "levels" / "levels.json") << R"({"_minRandom": 1, "_levelsData": ["hand_ice_cream.json"]})";
  std::ofstream(root / "levels" / "gen_stale.json") << "{}";
  std::ofstream(root / "pictures" / "little_duck.txt") << kDuck;
  std::ofstream(root / "pictures" / "heart.txt") << "name Heart\ncolour r E23B4E\nrrrr\n";
  std::ofstream(root / "pictures" / "wide.txt") << "name Wide\ncolour r E23B4E\nrrrrrrrrr\n";
  std::ofstream(root / "pictures" / "bar.txt") << "name Bar\ncolour r E23B4E\ncolour b 3D7BFF\nrrrrbbbb\n";

  const std::string args = "--assets '" + dir.path() + "'";
  const auto first = level_tests::RunTool("levelpack", args);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  // This is the whole error output. One picture that cannot be made does not fail the run, and the
  // skipped heart picture is not reported as dropped.
  EXPECT_EQ(first.err, "levelpack: dropped wide: wider than the board: 9 columns, the board has 8\n");
  const std::string list = engine::Assets::ReadFile((root / "levels" / "levels.json").string()).value_or("");
  const std::string duck = engine::Assets::ReadFile((root / "levels" / "gen_little_duck.json").string()).value_or("");
  // The tutorial, Heart and Star open the list; the made levels follow.
  const auto at = [&](const std::string& file) { return list.find("\"" + file + "\""); };
  EXPECT_LT(at("hand_ice_cream.json"), at("hand_heart.json"));
  EXPECT_LT(at("hand_heart.json"), at("hand_star.json"));
  EXPECT_LT(at("hand_star.json"), at("gen_little_duck.json"));
  EXPECT_NE(at("gen_bar.json"), std::string::npos);
  EXPECT_EQ(at("gen_heart.json"), std::string::npos) << "the hand-made Heart ships instead";
  EXPECT_FALSE(fs::exists(root / "levels" / "gen_stale.json"));
  EXPECT_FALSE(fs::exists(root / "levels" / "gen_wide.json"));

  // The second run starts from the list and levels that the first one wrote, unlike the first, so
  // equal results show that the output does not depend on what was in the folder.
  const auto again = level_tests::RunTool("levelpack", args);
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, first.out);
  EXPECT_EQ(engine::Assets::ReadFile((root / "levels" / "levels.json").string()).value_or(""), list);
  EXPECT_EQ(engine::Assets::ReadFile((root / "levels" / "gen_little_duck.json").string()).value_or(""), duck);

  const auto check = level_tests::RunLevelcheck("--assets '" + dir.path() + "'");
  EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
}

}  // namespace

namespace {

// What an editor needs of a refusal: its kind, and the cells to mark as
// (row, column) of the picture as drawn.
TEST(LevelGen, RefusalsNameTheirKindAndTheCellsAtFault) {
  using Cells = std::vector<std::pair<int, int>>;
  struct Case {
    const char* what;
    std::string grid;
    LevelGenFault fault;
    Cells cells;  // exactly these; empty: some, all drawn
  };
  const std::string head = "name Test\ncolour r E23B4E\ncolour b 3D7BFF\n";
  // Cells are counted from 0 from the top left of the drawing, unlike the board squares in the
  // message: the same float that the reason puts at (3, 2) is marked here as {0, 1} and {0, 2}.
  // The case with nothing drawn has no cell to mark, so its list is not looked at.
  const Case cases[] = {
      {"nothing drawn", "....\n", LevelGenFault::NoCells, {}},
      {"cells that float over an empty row", ".bb.\n....\nrrrr\n", LevelGenFault::Floating, {{0, 1}, {0, 2}}},
      {"a float in the middle of a wide picture",
       "........\n...rr...\n........\nbbbbbbbb\n",
       LevelGenFault::Floating,
       {{1, 3}, {1, 4}}},
      {"a cell count no tiling reaches", "rbrbrbrb\nbrbrbrbr\n", LevelGenFault::CellCount, {}},
      {"a hole under an overhang", "rrrrrr\n..bb..\n", LevelGenFault::NoOrder, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LevelGenResult result = Make(head + c.grid);
    EXPECT_FALSE(result.Made());
    EXPECT_EQ(result._fault, c.fault) << result._error;
    if (!c.cells.empty()) {
      EXPECT_EQ(result._faultCells, c.cells);
    } else if (c.fault != LevelGenFault::NoCells) {
      // Every mark is on a drawn cell.
      std::vector<std::string> rows;
      std::string text = c.grid;
      // Cuts the grid at each newline and drops what was read; all grids end in one, so the last
      // row is kept too.
      for (std::size_t at; (at = text.find('\n')) != std::string::npos; text.erase(0, at + 1))
        rows.push_back(text.substr(0, at));
      EXPECT_FALSE(result._faultCells.empty());
      for (const auto& [r, col] : result._faultCells) {
        // Must come before the lookup below, as it stops the test instead of indexing past the
        // rows. A negative row turns into a huge number in the cast and is caught as well.
        ASSERT_LT(static_cast<std::size_t>(r), rows.size());
        EXPECT_NE(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)], '.') << r << "," << col;
      }
    }
  }
  // Every cell of a checkerboard is a region of its own: all of them are marked.
  EXPECT_EQ(Make(head + "rbrbrbrb\nbrbrbrbr\n")._faultCells.size(), 16u);
  const LevelGenResult made = Make(kDuck);
  EXPECT_EQ(made._fault, LevelGenFault::None);
  EXPECT_TRUE(made._faultCells.empty());
}

}  // namespace
