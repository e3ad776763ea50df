// The level checker: the board rules it shares with the game, its simulated
// play of hand-built levels, and the levelcheck tool on broken fixtures.
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "game/LevelCheck.h"
#include "levels/LevelTestSupport.h"

namespace {

using namespace kelvano;
using level_tests::Figure;
using level_tests::Level;
using A = AngelTypeEnum;
using K = TypeFigureEnum;

// A world position becomes a square by dropping the fraction of x and y, and z plays no part.
// Rounding down would differ just left of the board: -0.4 gives column 0 here, where a floor would
// give -1, while -1.0 gives -1 either way. The board test below leans on this.
TEST(BoardRules, SquaresTruncateTowardZero) {
  const std::pair<glm::vec3, std::pair<int, int>> cases[] = {
      {{-0.4f, 0.0f, 0.0f}, {0, 0}}, {{7.99f, 2.9f, 0.0f}, {7, 2}}, {{8.0f, 0.0f, 0.0f}, {8, 0}},
      {{-1.0f, -0.5f, 3.0f}, {-1, 0}}, {{3.0f, -1.0f, 0.0f}, {3, -1}},
  };
  for (const auto& [world, square] : cases) {
    const BoardSquare s = SquareOf(world);
    EXPECT_EQ(s.x, square.first) << world.x;
    EXPECT_EQ(s.y, square.second) << world.y;
  }
}

// BoardAccepts walks the cells in the order given, so the same cells in another order can get
// another answer. A cell at row 150 or higher ends the walk with a yes, and whatever follows it is
// not looked at. That is why the doubled (1, 1) passes when it comes after (2, 150) and fails when
// it comes before.
TEST(BoardRules, BoardTestCoversEveryRegisteredCellInOrder) {
  struct Case {
    const char* what;
    std::vector<glm::vec3> cells;
    bool accepted;
  };
  // Cells are compared by square and not by exact position: (2, 3) and (2.5, 3.5) both truncate to
  // square (2, 3), so they collide.
  const Case cases[] = {
      {"free squares", {{0, 0, 0}, {7, 0, 0}, {3, 149, 0}}, true},
      {"just left of the board counts as column 0", {{-0.4f, 0, 0}}, true},
      {"last column", {{7.99f, 0, 0}}, true},
      {"past the last column", {{8.0f, 0, 0}}, false},
      {"a whole unit left", {{-1.0f, 4, 0}}, false},
      {"below the floor", {{2, -1.0f, 0}}, false},
      {"two cells on one square", {{2, 3, 0}, {2.5f, 3.5f, 0}}, false},
      {"above the top row ends the test", {{2, 150, 0}, {1, 1, 0}, {1, 1, 0}}, true},
      {"a collision before the top row still fails", {{1, 1, 0}, {1, 1, 0}, {2, 150, 0}}, false},
  };
  // With 8 columns and 150 rows, the columns on the board are 0 to 7 and the rows 0 to 149.
  for (const auto& c : cases) EXPECT_EQ(BoardAccepts(c.cells, 8, 150), c.accepted) << c.what;
}

// MatchingAngels returns every angle whose layout has the same cells as the figure, so the result
// may hold four, one or none. An O covers the same squares however it is turned and matches all
// four. The vectors are compared element by element, so the angles must come in rising order.
TEST(BoardRules, MatchingAngelsComparesCellsAsASet) {
  EXPECT_EQ(MatchingAngels(Figure(K::O, 3, 0)), (std::vector<A>{A::Angel0, A::Angel90, A::Angel180, A::Angel270}));
  EXPECT_EQ(MatchingAngels(Figure(K::T, 3, 3, A::Angel90)), std::vector<A>{A::Angel90});
  // Swapping the first and last cell keeps the shape but changes the list, which shows that cell
  // order does not count.
  FigureData shuffled = Figure(K::L, 3, 3, A::Angel270);
  std::swap(shuffled._partFigures[0], shuffled._partFigures[3]);
  EXPECT_EQ(MatchingAngels(shuffled), std::vector<A>{A::Angel270});
  FigureData bent = Figure(K::T, 3, 3);
  bent._partFigures[3] = glm::vec3(1, 1, 0);
  EXPECT_TRUE(MatchingAngels(bent).empty());
  // Cells are matched within a tolerance and not bit for bit: a shift of 0.000005 in one cell's x
  // must still find Angel180.
  FigureData nearly = Figure(K::Z1, 3, 3, A::Angel180);
  nearly._partFigures[1].x += 5e-6f;  // within the landing tolerance
  EXPECT_EQ(MatchingAngels(nearly), std::vector<A>{A::Angel180});
}

// One level to play and the exact fault lines it should give; an empty list means that the level
// passes. An index of 0 brings in the tutorial rules.
struct PlayCase {
  const char* what;
  int index;
  // A function and not a ready list, so that the static table below builds no figures before main:
  // they are made when the test calls it.
  std::function<std::vector<FigureData>()> figures;
  float spawnY;  // 0: the shipped spawn point
  std::vector<std::string> faults;
};

// Clears the offsets a blocked turn may try, so a figure that is stopped by the wall has nowhere
// else to go. The figure is taken by value, and the caller's own stays whole.
FigureData WithoutKicks(FigureData f) {
  f._offsetPositionsList.clear();
  return f;
}

// Moves the fourth cell so that the shape fits no layout. The figure needs at least four cells, so
// a One, with its single bubble, must not be passed in.
FigureData Bent(FigureData f) {
  f._partFigures[3] = glm::vec3(1, 1, 0);
  return f;
}

const PlayCase kPlayCases[] = {
    {"a stack on the floor", 1, [] { return std::vector{Figure(K::O, 3, 0), Figure(K::L, 4, 2)}; }, 0, {}},
    {"an overhang blocks the figure that belongs under it", 1,
     [] { return std::vector{Figure(K::O, 0, 0), Figure(K::I, 1, 2), Figure(K::O, 2, 0)}; }, 0,
     {"level 1 figure 2 (O): comes to rest at (2, 3) instead of on its ghost at (2, 0)"}},
    {"a figure in the air falls past its ghost", 1, [] { return std::vector{Figure(K::T, 6, 5, A::Angel90)}; }, 0,
     {"level 1 figure 0 (T): comes to rest in Angel90 at (6, 1) instead of on its ghost at (6, 5)"}},
    {"two ghosts on one square", 1, [] { return std::vector{Figure(K::O, 3, 0), Figure(K::O, 4, 0)}; }, 0,
     {"level 1 figure 1 (O): cell 0 shares square (4, 0) with figure 0",
      "level 1 figure 1 (O): cell 2 shares square (4, 1) with figure 0"}},
    {"a ghost off the board", 1, [] { return std::vector{Figure(K::I, 6, 0)}; }, 0,
     {"level 1 figure 0 (I): cell 3 at (8, 0) lies off the board"}},
    {"cells that are none of the kind's layouts", 1, [] { return std::vector{Bent(Figure(K::T, 3, 0))}; }, 0,
     {"level 1 figure 0 (T): its cells match none of the four T layouts"}},
    {"a turn next to the wall needs the kicks", 1, [] { return std::vector{Figure(K::I, 1, 0)}; }, 0, {}},
    {"without kicks the same figure is stuck upright", 1, [] { return std::vector{WithoutKicks(Figure(K::I, 1, 0))}; },
     0,
     {"level 1 figure 0 (I): after 2 spins at the spawn point it cannot turn out of Angel90: the turn fits "
      "nowhere"}},
    {"the spawn point inside the toy", 1, [] { return std::vector{Figure(K::O, 3, 0), Figure(K::O, 3, 2)}; }, 1,
     {"level 1 figure 1 (O): its copy does not fit at the spawn point (3, 1)"}},
    {"tutorial: the cone that one press turns right", 0, [] { return std::vector{Figure(K::T, 4, 1, A::Angel180)}; }, 0,
     {}},
    {"tutorial: a first figure the press cannot match", 0, [] { return std::vector{Figure(K::T, 4, 0)}; }, 0,
     {"level 0 figure 0 (T): the tutorial turns it from Angel90 to Angel180 with its one press, but its ghost needs "
      "Angel0"}},
    {"tutorial rules apply to the first level only", 1, [] { return std::vector{Figure(K::T, 4, 0)}; }, 0, {}},
    {"tutorial: the copy lands before the second hint", 0,
     [] { return std::vector{Figure(K::T, 4, 1, A::Angel180)}; }, 8,
     {"level 0 figure 0 (T): after 2 spins it lands on fall step 8, before the second tutorial hint"}},
    {"tutorial: the copy lands before the first hint", 0, [] { return std::vector{Figure(K::T, 4, 1, A::Angel180)}; },
     5, {"level 0 figure 0 (T): after 2 spins it lands on fall step 5, before the first tutorial hint"}},
    // Spins that end with a kick leave the copy a column off under the forced
    // Angel90; the press must bring it back.
    {"tutorial: a kick from the spins is undone by the press", 0,
     [] { return std::vector{Figure(K::I, 6, 0, A::Angel180)}; }, 0, {}},
    {"later figures of the tutorial level are played as usual", 0,
     [] { return std::vector{Figure(K::T, 4, 1, A::Angel180), Figure(K::Z2, 4, 2)}; }, 0, {}},
};

TEST(LevelSimulation, PlaysHandBuiltLevelsWithTheGamesRules) {
  for (const auto& c : kPlayCases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own copy of the scene, so a changed spawn height does not reach the next
    // case.
    PlaySceneData scene = level_tests::ShippedScene();
    // Only the height is replaced; the spawn column stays the shipped one. As 0 stands for no
    // change, a case cannot ask for a spawn height of 0.
    if (c.spawnY > 0) scene._spawnPosition.y = c.spawnY;
    const LevelCheck check = CheckLevel(Level(c.figures()), c.index, scene);
    // The whole list is compared, so an extra fault, a missing one or another order fails the case
    // as much as a changed word does.
    EXPECT_EQ(check.FaultLines(), c.faults);
    EXPECT_EQ(check.Passed(), c.faults.empty());
    EXPECT_EQ(check._tutorial, c.index == 0);
  }
}

// Line packs one level's result into one line of text, and this pins its wording. Each bubble
// counts as two pops, so 8 bubbles give 16. In the first line the difficulty of 3.0 is the 2
// figures plus 1.0 for rotations, as the other parts add nothing.
TEST(LevelSimulation, LineNamesFiguresBubblesPopsAndRotations) {
  const LevelCheck good =
      CheckLevel(Level({Figure(K::T, 4, 1, A::Angel180), Figure(K::O, 3, 2)}), 0, level_tests::ShippedScene());
  EXPECT_EQ(good.Line(),
            "level 0: (test_level.json): 2 figures, 8 bubbles, 16 pops; rotations: T Angel180, O any; difficulty 3.0 "
            "(figures 2, rotations 1.0, kicks 0, slack none, overhangs 0); tutorial ok; ok");
  // The T's ghost stands at height 1, so its copy goes down one unit per step from the spawn
  // height to 1.
  EXPECT_EQ(good._figureChecks[0]._fallSteps, static_cast<int>(level_tests::ShippedScene()._spawnPosition.y) - 1);

  // A lone One at height 3 has nothing under it and falls past its ghost, which is the one fault.
  // The line still gives all its counts, uses the singular for one figure, and leaves out the
  // tutorial part because the index is not 0.
  LevelData named = Level({Figure(K::One, 2, 3)});
  named._name = "Speck";
  EXPECT_EQ(
      CheckLevel(named, 4, level_tests::ShippedScene()).Line(),
      "level 4: Speck (test_level.json): 1 figure, 1 bubble, 2 pops; rotations: One any; difficulty 1.0 (figures 1, "
      "rotations 0.0, kicks 0, slack none, overhangs 0); FAILED (1 fault)");

  // A level with a file name but no loaded model gets the short line and must not count as passed,
  // though there was nothing to play.
  LevelData broken;
  broken._file = "levels/x.json";
  const LevelCheck unloaded = CheckLevel(broken, 2, level_tests::ShippedScene());
  EXPECT_FALSE(unloaded.Passed());
  EXPECT_EQ(unloaded.Line(), "level 2: (levels/x.json): not loaded; FAILED");
}

// --- the tool on broken fixtures -----------------------------------------------

struct ToolCase {
  const char* what;
  std::string args;
  // 0 when every level passes, 1 in each failing case below, whether a level, the level list, the
  // scene or the figure kinds is at fault.
  int exitCode;
  std::vector<std::string> errLines;  // each must appear as a whole line on stderr
  std::vector<std::string> outStarts;  // stdout lines, by their start
};

// Quoted for the command line, so that a path with a space stays one argument. FixturePath gives
// the bare path, as the tool prints it in its messages.
std::string Fixture(const std::string& name) { return "'" + level_tests::kFixtures + "/" + name + "'"; }
std::string FixturePath(const std::string& name) { return level_tests::kFixtures + "/" + name; }

TEST(LevelcheckTool, ReportsEveryBrokenFixtureClearly) {
  // Several broken lists keep this good level as their level 0. Finding its full line there shows
  // that a fault in level 1 does not stop the tool from checking and reporting the others.
  const std::string cone =
      "level 0: Cone and scoop (" + FixturePath("good_level.json") +
      "): 2 figures, 8 bubbles, 16 pops; rotations: T Angel180, O any; difficulty 3.0 (figures 2, rotations 1.0, "
      "kicks 0, slack none, overhangs 0); tutorial ok; ok";
  // The cases break one input at a time. When the scene fails to load, the levels are still read
  // and named but reported as not played; when the figure kinds fail, they are reported as not
  // checked. Both end with exit code 1.
  const ToolCase cases[] = {
      {"good fixtures pass", Fixture("good.json"), 0, {}, {cone, "level 1: Cone and scoop", "levelcheck: all 2 levels pass"}},
      {"missing level file", Fixture("missing_file.json"), 1,
       {"levelcheck: level 1: Malformed asset \"" + FixturePath("no_such_level.json") + "\": level 1: file not found",
        "levelcheck: FAILED: 1 of 2 levels fail: level 1"},
       {cone, "level 1: (" + FixturePath("no_such_level.json") + "): file not found; FAILED"}},
      {"invalid JSON", Fixture("invalid_json.json"), 1,
       {"levelcheck: level 1: Malformed asset \"" + FixturePath("level_invalid_json.json") +
            "\": level 1: not JSON: parse error at line 3, column 17: syntax error while parsing object key - "
            "unexpected ','; expected string literal",
        "levelcheck: FAILED: 1 of 2 levels fail: level 1"},
       {cone, "level 1: ("}},
      {"a number too large for a double", Fixture("huge_reward.json"), 1,
       {"levelcheck: level 1: Malformed asset \"" + FixturePath("level_huge_reward.json") +
            "\": level 1: not JSON: number overflow parsing '1e400'",
        "levelcheck: FAILED: 1 of 2 levels fail: level 1"},
       {cone, "level 1: ("}},
      {"missing field", Fixture("missing_field.json"), 1,
       {"levelcheck: level 1: Malformed asset \"" + FixturePath("level_missing_reward.json") +
        "\": level 1: field \"_reward\" is missing"},
       {cone, "level 1: (" + FixturePath("level_missing_reward.json") + "): field \"_reward\" is missing; FAILED"}},
      {"figure matching no layout", Fixture("no_layout.json"), 1,
       {"levelcheck: level 1 figure 1 (T): its cells match none of the four T layouts",
        "levelcheck: FAILED: 1 of 2 levels fail: level 1 (figure 1)"},
       {cone, "level 1: Bent T"}},
      {"figures that cannot reach their ghosts", Fixture("unreachable.json"), 1,
       {"levelcheck: level 1 figure 2 (O): comes to rest at (2, 3) instead of on its ghost at (2, 0)",
        "levelcheck: level 1 figure 3 (One): comes to rest at (6, 0) instead of on its ghost at (6, 5)",
        "levelcheck: FAILED: 1 of 2 levels fail: level 1 (figure 2, 3)"},
       {cone, "level 1: Blocked and floating"}},
      {"MinRandom out of range", Fixture("min_random.json"), 1,
       {"levelcheck: Malformed asset \"" + FixturePath("min_random.json") +
        "\": field \"_minRandom\" is 2, it must be at least 0 and below the number of levels (2)"},
       {cone}},
      {"no display slot", "--scene " + Fixture("no_slot_scene.json") + " " + Fixture("good.json"), 1,
       {"levelcheck: Malformed asset \"" + FixturePath("no_slot_scene.json") +
            "\": field \"_popitPosition\" has no display slot",
        "levelcheck: level 0: " + FixturePath("good_level.json") + " (level 0): not played, the play scene did not load"},
       {"level 0: Cone and scoop"}},
      {"a board too large to check", "--scene " + Fixture("huge_board_scene.json") + " " + Fixture("good.json"), 1,
       {"levelcheck: Malformed asset \"" + FixturePath("huge_board_scene.json") +
            "\": field \"_row\" must be from 1 to 1000",
        "levelcheck: level 0: " + FixturePath("good_level.json") + " (level 0): not played, the play scene did not load"},
       {"level 0: Cone and scoop"}},
      {"a tutorial the hints cannot win", Fixture("tutorial_wrong.json"), 1,
       {"levelcheck: level 0 figure 0 (T): the tutorial turns it from Angel90 to Angel180 with its one press, but its "
        "ghost needs Angel0",
        "levelcheck: FAILED: 1 of 1 levels fail: level 0 (figure 0)"},
       {"level 0: Cone upside down"}},
      {"missing level list", Fixture("no_such_list.json"), 1,
       {"levelcheck: Malformed asset \"" + FixturePath("no_such_list.json") + "\": file not found"}, {}},
      {"figure kinds elsewhere", "--figures " + Fixture("no_such_figures.json") + " " + Fixture("good.json"), 1,
       {"levelcheck: Malformed asset \"" + FixturePath("no_such_figures.json") + "\": file not found"},
       {"level 0: (" + FixturePath("good_level.json") + "): not checked, the figure kinds did not load; FAILED"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto run = level_tests::RunLevelcheck(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    const auto err = level_tests::Lines(run.err);
    // Expected lines may stand anywhere on stderr and others may stand between them, so a case
    // need not list everything the tool says.
    for (const auto& expected : c.errLines)
      EXPECT_NE(std::find(err.begin(), err.end(), expected), err.end()) << expected << "\n--- stderr:\n" << run.err;
    const auto out = level_tests::Lines(run.out);
    // Guards the indexing below. An ASSERT leaves the whole test, so if one case prints too few
    // lines the cases after it do not run.
    ASSERT_GE(out.size(), c.outStarts.size()) << run.out;
    // Unlike stderr, stdout is matched by position: entry i against line i. Searching backwards
    // from position 0 can only match at the very start, so a result of 0 means that the line
    // begins with the expected text.
    for (size_t i = 0; i < c.outStarts.size(); ++i) EXPECT_EQ(out[i].rfind(c.outStarts[i], 0), 0u) << out[i];
    // A passing run must leave stderr empty, which the search above would not notice.
    if (c.exitCode == 0) {
      EXPECT_EQ(run.err, "");
    }
  }
}

}  // namespace
