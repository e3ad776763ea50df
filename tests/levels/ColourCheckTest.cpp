// Neighbouring figures of every shipped level stay apart in every skin, for
// players with normal vision and for those who see as a protanope, a
// deuteranope or a tritanope does; and the colour science the check stands on.
#include <gtest/gtest.h>

#include <sstream>

#include "game/ColourVision.h"
#include "game/LevelAssets.h"
#include "levels/LevelTestSupport.h"
#include "shop/PopitSkin.h"

namespace {

using namespace kelvano;

// Sharma, Wu and Dalal's test data for CIEDE2000 (a sample of their pairs,
// including the ones that catch a wrong hue mean and a wrong G).
TEST(ColourVision, DeltaE2000MatchesThePublishedTestData) {
  struct Case {
    glm::dvec3 a, b;
    double expected;
  };
  const Case cases[] = {
      {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
      {{50.0, 3.1571, -77.2803}, {50.0, 0.0, -82.7485}, 2.8615},
      {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
      {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0011}, 7.2195},
      {{50.0, -0.001, 2.49}, {50.0, 0.0009, -2.49}, 4.8045},
      {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
      {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
      {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(DeltaE2000(c.a, c.b), c.expected, 1e-4);
    EXPECT_NEAR(DeltaE2000(c.b, c.a), c.expected, 1e-4);
  }
}

TEST(ColourVision, GreysLookTheSameToEveryoneAndConfusionPairsCollapse) {
  for (Vision vision : kVisions)
    for (double g : {0.0, 0.2, 0.5, 0.8, 1.0}) {
      const glm::dvec3 seen = SeenAs({g, g, g}, vision);
      EXPECT_NEAR(seen.x, g, 2e-3) << ToString(vision);
      EXPECT_NEAR(seen.y, g, 2e-3) << ToString(vision);
      EXPECT_NEAR(seen.z, g, 2e-3) << ToString(vision);
    }
  // Blue and violet are one colour to a protanope, red and green nearly so to
  // a deuteranope, and blue-green and grey-blue to a tritanope; each pair is
  // plain to see with normal vision.
  struct Pair {
    const char* name;
    glm::dvec3 a, b;
    Vision vision;
  };
  const Pair pairs[] = {
      {"blue, violet", {0.184, 0.420, 1.0}, {0.557, 0.361, 1.0}, Vision::Protanopia},
      {"red, green", {0.886, 0.231, 0.306}, {0.235, 0.706, 0.294}, Vision::Deuteranopia},
      {"teal, grey", {0.078, 0.784, 0.706}, {0.682, 0.722, 0.769}, Vision::Deuteranopia},
      {"sand, yellow", {0.949, 0.769, 0.553}, {1.0, 0.824, 0.247}, Vision::Tritanopia},
  };
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.name);
    EXPECT_GT(SeenDifference(p.a, p.b, Vision::Normal), 12.0);
    EXPECT_LT(SeenDifference(p.a, p.b, p.vision), 7.0);
  }
}

TEST(ColourVision, LabRoundTripsInsideTheGamut) {
  for (const glm::dvec3 c : {glm::dvec3{0.1, 0.5, 0.9}, glm::dvec3{1, 0.82, 0.25}, glm::dvec3{0.24, 0.26, 0.38}}) {
    const glm::dvec3 back = LabToSrgb(SrgbToLab(c));
    EXPECT_NEAR(back.x, c.x, 1e-6);
    EXPECT_NEAR(back.y, c.y, 1e-6);
    EXPECT_NEAR(back.z, c.z, 1e-6);
  }
  EXPECT_EQ(HexColour({1, 0.824, 0.247}), "FFD23F");
}

FigureData Figure(glm::vec3 position, std::vector<glm::vec3> cells, glm::vec3 colour) {
  FigureData f;
  f._position = position;
  f._partFigures = std::move(cells);
  f._bubbleItem._onPopitColor._baseColor = glm::vec4(colour, 1);
  return f;
}

// Edges make neighbours; corners alone do not, nor does a shared colour.
TEST(ColourVision, NeighboursShareAnEdgeAndDifferInColour) {
  const glm::vec3 red{1, 0, 0}, blue{0, 0, 1}, green{0, 1, 0};
  ModelLevelData level;
  level._baseFigures = {
      Figure({0, 0, 0}, {{0, 0, 0}, {1, 0, 0}}, red),  // 0: (0,0) (1,0)
      Figure({2, 0, 0}, {{0, 0, 0}}, blue),            // 1: (2,0), beside 0
      Figure({3, 1, 0}, {{0, 0, 0}}, green),           // 2: (3,1), only a corner of 1
      Figure({0, 1, 0}, {{0, 0, 0}, {1, 0, 0}}, red),  // 3: above 0, the same red
      Figure({2, 1, 0}, {{0, 0, 0}}, green),           // 4: above 1, beside 3, and beside 2 in its green
  };
  std::ostringstream seen;
  for (const NeighbourPair& p : NeighbouringFigures(level)) seen << p.first << "-" << p.second << " ";
  EXPECT_EQ(seen.str(), "0-1 1-4 3-4 ");
}

std::vector<glm::dvec3> Shown(const ModelLevelData& level, const PopitSkin& skin) {
  std::vector<glm::dvec3> shown;
  for (const FigureData& f : level._baseFigures) {
    PopitColor raised = f._bubbleItem._onPopitColor, flat = f._bubbleItem._offPopitColor;
    skin.Dress(raised, flat);
    shown.emplace_back(glm::vec3(raised.BaseColor()));
  }
  return shown;
}

TEST(ColourCheck, EveryShippedLevelInEverySkinKeepsItsNeighboursApart) {
  auto config =
      LoadLevelConfig(level_tests::kAssets + "/" + kLevelListAsset, level_tests::ShippedFigures(), FileTextSource());
  ASSERT_TRUE(config.has_value());
  ASSERT_EQ(config->LevelsData().size(), 227u);
  int pairs = 0;
  for (const LevelData& level : config->LevelsData()) {
    const ModelLevelData& model = level._modelLevel;
    pairs += static_cast<int>(NeighbouringFigures(model).size());
    for (const PopitSkin& skin : PopitSkins()) {
      for (const ColourClash& clash : ColourClashes(model, Shown(model, skin))) {
        const auto& a = model._baseFigures[static_cast<std::size_t>(clash.pair.first)];
        const auto& b = model._baseFigures[static_cast<std::size_t>(clash.pair.second)];
        ADD_FAILURE() << level._file << " in " << skin._name << ": figures " << clash.pair.first << " ("
                      << HexColour(FigureColour(a)) << ") and " << clash.pair.second << " ("
                      << HexColour(FigureColour(b)) << ") differ by " << clash.difference << " for "
                      << ToString(clash.vision) << " vision, under " << kColourCheckThreshold;
      }
    }
  }
  // The check looked at something: most toys are more than one colour.
  EXPECT_GT(pairs, 300);
}

}  // namespace
