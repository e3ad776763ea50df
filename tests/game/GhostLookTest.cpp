// A ghost's contrast against the board: the ratio itself, and the shade a
// ghost takes so that it can be seen.
#include <gtest/gtest.h>

#include "game/GhostLook.h"
#include "game/PartFigure.h"
#include "support/TestWorld.h"

using namespace kelvano;

namespace {

// The ratio takes its arguments in either order: black on white and white on black both give (1 +
// 0.05) / (0 + 0.05) = 21. Callers need not know which colour is the lighter.
TEST(GhostLookTest, ContrastRatioRunsFromOneForEqualColoursToTwentyOneForBlackOnWhite) {
  EXPECT_NEAR(ContrastRatio({0, 0, 0, 1}, {1, 1, 1, 1}), 21.0f, 1e-3f);
  EXPECT_NEAR(ContrastRatio({1, 1, 1, 1}, {0, 0, 0, 1}), 21.0f, 1e-3f);
  EXPECT_NEAR(ContrastRatio({0.3f, 0.6f, 0.2f, 1}, {0.3f, 0.6f, 0.2f, 1}), 1.0f, 1e-6f);
  // Mid grey (sRGB 0.5) is a little over a fifth of white's luminance.
  EXPECT_NEAR(RelativeLuminance({0.5f, 0.5f, 0.5f, 1}), 0.214f, 1e-3f);
}

// The flag picks the branch of the test: true expects the figure's own colour back, false expects
// a darker shade of it.
struct ShadeCase {
  const char* name;
  engine::Color figure;
  engine::Color board;
  bool keepsItsColour;
};

class GhostColorTest : public ::testing::TestWithParam<ShadeCase> {};

// The ghost is translucent, so its contrast is measured after Over has laid it on the board, not
// on the raw colour. Alpha must come back unchanged here, because darkening alone is enough for
// these shades.
TEST_P(GhostColorTest, AGhostStandsOutFromTheBoardInItsOwnHue) {
  const ShadeCase& c = GetParam();
  const float alpha = 0.45f;
  const engine::Color ghost = GhostColor(c.figure, alpha, c.board);
  EXPECT_GE(ContrastRatio(Over(ghost, c.board), c.board), kGhostMinContrast);
  EXPECT_FLOAT_EQ(ghost.a, alpha);
  if (c.keepsItsColour) {
    EXPECT_EQ(ghost, engine::Color(c.figure.r, c.figure.g, c.figure.b, alpha));
  } else {
    // Darker, same hue: every channel scaled by one factor below 1.
    const float k = ghost.r / c.figure.r;
    // The factor is read off the red channel, so a darkened case needs a figure with red above
    // zero; both have 1.0.
    EXPECT_LT(k, 1.0f);
    EXPECT_NEAR(ghost.g, c.figure.g * k, 1e-5f);
    EXPECT_NEAR(ghost.b, c.figure.b * k, 1e-5f);
    // And no darker than it has to be.
    const float lighter = k + 0.02f;
    // A factor just 0.02 higher must already miss the minimum, which bounds how far the darkening
    // may overshoot.
    const engine::Color next(c.figure.r * lighter, c.figure.g * lighter, c.figure.b * lighter, alpha);
    EXPECT_LT(ContrastRatio(Over(next, c.board), c.board), kGhostMinContrast);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shades, GhostColorTest,
    ::testing::Values(ShadeCase{"PaleYellowOnCream", {1.0f, 0.839f, 0.039f, 1}, {1.0f, 0.94f, 0.86f, 1}, false},
                      ShadeCase{"OrangeOnIce", {1.0f, 0.584f, 0.1f, 1}, {0.9f, 0.94f, 1.0f, 1}, false},
                      ShadeCase{"DeepBlueOnIce", {0.1f, 0.2f, 0.7f, 1}, {0.9f, 0.94f, 1.0f, 1}, true},
                      ShadeCase{"RedOnCream", {0.85f, 0.1f, 0.15f, 1}, {1.0f, 0.94f, 0.86f, 1}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// At alpha 0.05 even black leaves 95 % of the board showing, for example 0.9 * 0.95 = 0.855 in
// red. Darkening cannot reach the minimum then, so alpha has to rise.
TEST(GhostLookTest, AGhostTooFaintEvenInBlackIsMadeMoreOpaque) {
  const engine::Color board{0.9f, 0.94f, 1.0f, 1};
  const engine::Color ghost = GhostColor({1, 1, 0.9f, 1}, 0.05f, board);
  EXPECT_GT(ghost.a, 0.05f);
  EXPECT_GE(ContrastRatio(Over(ghost, board), board), kGhostMinContrast);
}

// SetColor draws on three sources wired by hand here: the hue from the renderer's material, alpha
// from the second material and the board from the back colour. The shades repeat the pale yellow
// on cream case, where the plain colour is too faint.
TEST(PartFigureTest, TheGhostLookKeepsItsContrastToTheBoardBehindIt) {
  testing_support::TestWorld world;
  auto& object = engine::GameObject::Create("Cell");
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(engine::Material{"Cell", {{"_Color", {1.0f, 0.839f, 0.039f, 1}}}});
  auto& cell = object.AddComponent<PartFigure>();
  cell._meshRenderer = &renderer;
  cell._secondMaterial = engine::Material{"Ghost", {{"_Color", {1, 1, 1, 0.45f}}}};
  cell._backColor = {1.0f, 0.94f, 0.86f, 1};

  cell.SetColor();

  const engine::Color c = renderer.materials()[0].GetColor("_Color");
  EXPECT_FLOAT_EQ(c.a, 0.45f);
  EXPECT_GE(ContrastRatio(Over(c, cell._backColor), cell._backColor), kGhostMinContrast);
}

}  // namespace
