// The levels, figure kinds and play scene that ship with the game.
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>

#include <glm/common.hpp>
#include <gtest/gtest.h>

#include "game/LevelAssets.h"
#include "game/LevelCheck.h"
#include "game/LevelNames.h"
#include "levels/LevelTestSupport.h"
#include "platform/Assets.h"
#include "platform/Log.h"

namespace {

using namespace kelvano;
using level_tests::kAssets;

float Luminance(const glm::vec4& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
float Saturation(const glm::vec4& c) {
  const float hi = std::max({c.r, c.g, c.b});
  const float lo = std::min({c.r, c.g, c.b});
  // The spread relative to the brightest channel: (1, 0.5, 0.5) gives 0.5. Black is answered
  // first, as it would divide by zero.
  return hi <= 0.0f ? 0.0f : (hi - lo) / hi;
}

LevelConfig ShippedConfig() {
  // Has to exist before the load to catch its messages; a list that loads but logs something fails
  // as well.
  engine::LogCapture log;
  auto config = LoadLevelConfig(kAssets + "/" + kLevelListAsset, level_tests::ShippedFigures(), FileTextSource());
  EXPECT_TRUE(config.has_value());
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // log.
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
  return config ? *config : LevelConfig{};
}

TEST(ShippedLevels, LevelcheckToolPassesWithOneLinePerLevel) {
  const auto run = level_tests::RunLevelcheck("");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto lines = level_tests::Lines(run.out);
  const auto count = ShippedConfig().LevelsData().size();
  ASSERT_GE(count, 20u);
  // One line per level plus a summary. Stopping here on a mismatch keeps the indexing below inside
  // the output.
  ASSERT_EQ(lines.size(), count + 1) << run.out;
  for (size_t i = 0; i < count; ++i) {
    SCOPED_TRACE(lines[i]);
    // rfind with position 0 matches only at the start of the line. The tool counts levels from 0.
    EXPECT_EQ(lines[i].rfind("level " + std::to_string(i) + ": ", 0), 0u);
    EXPECT_NE(lines[i].find(" pops; rotations: "), std::string::npos);
    EXPECT_TRUE(lines[i].ends_with("; ok"));
  }
  EXPECT_NE(lines[0].find("rotations: T Angel180"), std::string::npos);
  EXPECT_NE(lines[0].find("; tutorial ok"), std::string::npos);
  EXPECT_EQ(lines.back(), "levelcheck: all " + std::to_string(count) + " levels pass");
}

TEST(ShippedLevels, EveryLevelLoadsAndCanBeWon) {
  engine::LogCapture log;
  ContentSources sources;
  sources._source = FileTextSource();
  sources._figures = kAssets + "/" + kFiguresAsset;
  sources._playScene = kAssets + "/" + kPlaySceneAsset;
  sources._levelList = kAssets + "/" + kLevelListAsset;
  const ContentCheck check = CheckContent(sources);
  for (const auto& fault : check.FaultLines()) ADD_FAILURE() << fault;
  EXPECT_TRUE(check.Passed());
  EXPECT_GE(check._levels.size(), 20u);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(ShippedLevels, ListOrderRewardsAndTimings) {
  const LevelConfig config = ShippedConfig();
  ASSERT_GE(config.LevelsData().size(), 20u);
  EXPECT_EQ(config.MinRandom(), 1);
  std::set<std::string> names;
  std::set<TypeBackEnum> backs;
  // Levels pay by their difficulty: a harder one never pays less.
  std::vector<std::pair<float, int>> made;
  for (const auto& level : config.LevelsData()) {
    SCOPED_TRACE(level._file);
    ASSERT_TRUE(level.Loaded());
    EXPECT_TRUE(names.insert(level._name).second) << "two levels are the same toy: " << level._name;
    EXPECT_GT(level.Reward(), 0);
    made.push_back({CheckLevel(level, 1, level_tests::ShippedScene()).Difficulty(), level.Reward()});
    backs.insert(level.TypeBack());
    // The three timesteps must fall strictly, from base to second speeding to speeding, and the
    // last stays above zero.
    EXPECT_GT(level.BaseTimestep(), level.SpeedingSecondTimeStep());
    EXPECT_GT(level.SpeedingSecondTimeStep(), level.SpeedingTimeStep());
    EXPECT_GT(level.SpeedingTimeStep(), 0.0f);
  }
  EXPECT_EQ(backs.size(), 2u);
  // Pairs sort by difficulty, then by reward, so levels of equal difficulty may pay differently:
  // (2, 50) and (2, 30) end up as 30, 50 and pass the comparison of neighbours.
  std::sort(made.begin(), made.end());
  for (size_t i = 1; i < made.size(); ++i)
    EXPECT_GE(made[i].second, made[i - 1].second)
        << "difficulty " << made[i].first << " pays less than " << made[i - 1].first;
}

// The list follows the difficulty: it opens easy, then rises gently, with a
// rest now and then, to the hardest levels at its end.
TEST(ShippedLevels, TheListRisesGentlyWithShortRests) {
  const auto run = level_tests::RunLevelcheck("");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<float> d;
  for (const auto& line : level_tests::Lines(run.out)) {
    const auto at = line.find("; difficulty ");
    // 13 is the length of the searched text, and stof stops at the first character after the
    // number. The summary line has no such part and is skipped, so d[i] belongs to level i.
    if (at != std::string::npos) d.push_back(std::stof(line.substr(at + 13)));
  }
  ASSERT_GE(d.size(), 20u);
  const float hardest = *std::max_element(d.begin(), d.end());
  const float easiest = *std::min_element(d.begin(), d.end());
  // The first five must lie in the lowest 40 percent of the range: with difficulties from 10 to
  // 30, below 18. The size check above keeps d[i] valid.
  for (size_t i = 0; i < 5; ++i) EXPECT_LT(d[i], easiest + 0.4f * (hardest - easiest)) << "level " << i + 1;
  int rests = 0;
  for (size_t i = 1; i < d.size(); ++i) {
    // Only rises are limited, to a quarter of the range, which is 5 in the same example. A drop
    // may be of any size and counts as a rest.
    EXPECT_LT(d[i] - d[i - 1], 0.25f * (hardest - easiest)) << "a steep step up to level " << i + 1;
    if (d[i] < d[i - 1]) ++rests;
  }
  // Integer division: 20 levels need 1 rest, 40 need 3.
  EXPECT_GE(rests, static_cast<int>(d.size()) / 12) << "no rests along the way";
  // The last tenth is harder than the first tenth.
  const size_t tenth = d.size() / 10;
  // Both sums cover the same number of levels, so comparing them compares the averages. With 25
  // levels that is two at either end.
  EXPECT_GT(std::accumulate(d.end() - static_cast<long>(tenth), d.end(), 0.0f),
            std::accumulate(d.begin(), d.begin() + static_cast<long>(tenth), 0.0f));
}

TEST(ShippedLevels, NoTwoLevelsAreTheSamePicture) {
  // A picture is its coloured squares, whatever the figures cut from it.
  std::map<std::vector<std::vector<float>>, std::string> seen;
  const LevelConfig config = ShippedConfig();
  for (const auto& level : config.LevelsData()) {
    std::vector<std::vector<float>> cells;
    for (const auto& figure : level.LevelModel()._baseFigures) {
      const glm::vec4& c = figure._bubbleItem._onPopitColor.BaseColor();
      for (int i = 0; i < figure.BubbleCount(); ++i) {
        const glm::vec3 w = figure.CellWorldPosition(i);
        // Rounding removes small float differences in the positions, which would make equal
        // pictures look different. Positions are absolute, so the same picture shifted by one
        // column counts as another.
        cells.push_back({std::round(w.x), std::round(w.y), c.r, c.g, c.b});
      }
    }
    // Two levels may list the same squares in a different order; sorting makes the key independent
    // of that.
    std::sort(cells.begin(), cells.end());
    // emplace leaves an existing entry alone, so at->second is the name of the earlier level.
    const auto [at, fresh] = seen.emplace(cells, level._name);
    EXPECT_TRUE(fresh) << level._name << " is the same picture as " << at->second;
  }
}

TEST(ShippedLevels, EveryToyHasItsNameInTheTextTable) {
  const std::string table = engine::Assets::ReadFile(kAssets + "/Localization.xml").value_or("");
  ASSERT_FALSE(table.empty());
  const LevelConfig config = ShippedConfig();
  for (const auto& level : config.LevelsData()) {
    ASSERT_FALSE(level._name.empty()) << level._file;
    // A plain text search. The bracket before the key and the blank after it keep a key from
    // matching inside a longer one.
    EXPECT_NE(table.find("<" + LevelNameKey(level._name) + " "), std::string::npos) << level._name;
  }
}

TEST(ShippedLevels, ToysFitTheScreenUseEveryKindAndHaveTheirColourSets) {
  const LevelConfig config = ShippedConfig();
  std::set<TypeFigureEnum> kinds;
  for (const auto& level : config.LevelsData()) {
    SCOPED_TRACE(level._file);
    std::set<std::vector<float>> hues;
    // The slash makes the prefix count only at the start of a name in the path, not in its middle.
    const bool handMade = level._file.find("/hand_") != std::string::npos;
    for (const auto& figure : level.LevelModel()._baseFigures) {
      kinds.insert(figure._typeFigure);
      EXPECT_EQ(figure.BubbleCount(), static_cast<int>(figure._partFigures.size()));
      for (int c = 0; c < figure.BubbleCount(); ++c) {
        const glm::vec3 cell = figure.CellWorldPosition(c);
        // Cells are centred on whole numbers, so these bounds allow columns 0 to 7 and rows 0 to
        // 15.
        EXPECT_GE(cell.x, 0.0f);
        EXPECT_LT(cell.x, 8.0f);
        EXPECT_GE(cell.y, 0.0f);
        EXPECT_LT(cell.y, 16.0f);
      }
      const PopitColor& on = figure._bubbleItem._onPopitColor;
      const PopitColor& off = figure._bubbleItem._offPopitColor;
      hues.insert({on.BaseColor().r, on.BaseColor().g, on.BaseColor().b});
      // In both states H must be lighter than the base colour and S darker, and the off base must
      // be darker than the on base.
      EXPECT_GT(Luminance(on.HColor()), Luminance(on.BaseColor()));
      EXPECT_LT(Luminance(on.SColor()), Luminance(on.BaseColor()));
      EXPECT_LT(Luminance(off.BaseColor()), Luminance(on.BaseColor()));
      // Equal saturation passes; the small margin absorbs rounding in the divisions.
      EXPECT_LE(Saturation(off.BaseColor()), Saturation(on.BaseColor()) + 1e-3f);
      EXPECT_GT(Luminance(off.HColor()), Luminance(off.BaseColor()));
      EXPECT_LT(Luminance(off.SColor()), Luminance(off.BaseColor()));
    }
    // Letters and digits are drawn in one colour; the hand-made toys all have two or more.
    if (handMade) EXPECT_GE(hues.size(), 2u) << "a toy in a single colour";
  }
  // Eight is also the size of the shipped figure set, so each kind is used by some level.
  EXPECT_EQ(kinds.size(), 8u);
}

TEST(ShippedLevels, FigureKindsRotateAboutACellAndKickSideways) {
  const FigureSet& figures = level_tests::ShippedFigures();
  ASSERT_EQ(figures._figures.size(), 8u);
  for (const auto& kind : figures._figures) {
    SCOPED_TRACE(std::string(ToString(kind._typeFigure)));
    for (int a = 0; a < 4; ++a) {
      const auto& from = kind._default[static_cast<size_t>(a)].PositionsList;
      // After layout 3 comes layout 0 again, so four turns must lead back to the start.
      const auto& to = kind._default[static_cast<size_t>((a + 1) % 4)].PositionsList;
      ASSERT_EQ(from.size(), to.size());
      // For these two kinds the four layouts must be the same, cell by cell. For the others (x, y)
      // becomes (-y, x), so (1, 0) goes to (0, 1), and a cell keeps its index through the turn.
      const bool symmetric = kind._typeFigure == TypeFigureEnum::O || kind._typeFigure == TypeFigureEnum::One;
      for (size_t i = 0; i < from.size(); ++i) {
        // Cell i turns a quarter to the left about the figure's origin.
        const glm::vec3 turned = symmetric ? from[i] : glm::vec3(-from[i].y, from[i].x, 0.0f);
        EXPECT_TRUE(SameVector(turned, to[i])) << "layout " << a << " cell " << i;
      }
    }
    // Compared exactly: a kick may move a figure along x only.
    for (const auto& kick : kind._offsetPositionsList) EXPECT_EQ(kick.y, 0.0f);
  }
}

TEST(ShippedLevels, PlaySceneFramesTheBoardAndNamesItsSounds) {
  const PlaySceneData& scene = level_tests::ShippedScene();
  EXPECT_EQ(scene._row, 150);
  EXPECT_EQ(scene._column, 8);
  EXPECT_FALSE(scene._popitPosition.empty());
  for (const auto* clip : {&scene._rotateAudioClip, &scene._landingAudioClip, &scene._endTetrisAudioClip,
                           &scene._defeatAudioClip, &scene._speedingAudioClip, &scene._effectsAudioClip})
    EXPECT_FALSE(clip->empty());
  EXPECT_FALSE(scene._buttonsClickAudioClip.empty());
  EXPECT_GT(scene._secondMaterial._Color.a, 0.0f);
  EXPECT_LT(scene._secondMaterial._Color.a, 1.0f);
  EXPECT_GT(scene._timeSpeeding, 0.0f);
  EXPECT_GT(scene._timeRotate, 0.0f);
  // Whole-number spawn coordinates keep every fall step and landing exact.
  EXPECT_EQ(scene._spawnPosition, glm::round(scene._spawnPosition));
  for (const auto& block : scene._blocks) {
    EXPECT_GE(block.x, 0.0f);
    EXPECT_LT(block.x, 8.0f);
  }

  // Orthographic camera on a 720 x 1280 portrait screen: the columns (cells
  // centred on whole numbers) and the spawned copy (two rows above the spawn
  // point at most) are in view.
  const float halfHeight = scene._camera._orthographicSize;
  // The width follows from the screen's shape: showing eight columns needs a half width of 4, so a
  // half height of at least about 7.11.
  const float halfWidth = halfHeight * 720.0f / 1280.0f;
  const glm::vec3 eye = scene._camera._position;
  // Column 0 starts half a cell left of 0 and column 7 ends at 7.5. The 2.5 below is two rows
  // above the spawn point plus half a cell.
  EXPECT_LE(eye.x - halfWidth, -0.5f);
  EXPECT_GE(eye.x + halfWidth, 7.5f);
  EXPECT_LE(eye.y - halfHeight, -0.5f);
  EXPECT_GE(eye.y + halfHeight, scene._spawnPosition.y + 2.5f);
}

}  // namespace
