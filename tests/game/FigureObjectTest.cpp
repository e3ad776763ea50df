// Figures: rotation with wall kicks, forced states, the landing test, the ghost
// look and hiding.
#include <gtest/gtest.h>

#include "game/PartFigure.h"
#include "game/PuzzleTestSupport.h"
#include "platform/Random.h"

using namespace kelvano;
using namespace puzzle_test;

namespace {

// Layouts of the domino, as local cell positions.
const std::vector<glm::vec3> kA0{{0, 0, 0}, {1, 0, 0}};
const std::vector<glm::vec3> kA90{{0, 0, 0}, {0, 1, 0}};
// The second cell points right, up, down and left for 0, 90, 180 and 270, which is not a steady
// turn. Expected cells must therefore be taken from these lists and not worked out from the angle.
const std::vector<glm::vec3> kA180{{0, 0, 0}, {0, -1, 0}};
const std::vector<glm::vec3> kA270{{0, 0, 0}, {-1, 0, 0}};

// One row of the rotation table. The fields up to rotations set up the board and the number of
// turns; those after it are the state expected once all the turns are done.
struct KickCase {
  // Also becomes part of the GoogleTest name, so it must be unique in its table and use only
  // letters, digits and underscores.
  const char* name;
  glm::vec3 start;                  // world position of the figure
  AngelTypeEnum startAngel;         // forced before rotating
  std::vector<glm::vec3> blockers;  // squares taken by other cells
  // Offsets tried in order once turning in place has failed. In FirstFittingKickWins the turn
  // needs (3, 6), which is taken; the kick by 1 needs (4, 6), also taken; the kick by -1 gives (2,
  // 5) and (2, 6), which are free, so the offset -2 is never needed.
  std::vector<glm::vec3> kicks;
  int rotations;
  AngelTypeEnum angel;
  glm::vec3 position;
  // The kick still in force, which equals position minus start in every row: for
  // RightWallKicksLeft, 6 - 7 = -1.
  glm::vec3 helper;
  std::vector<glm::vec3> cells;
};

// GoogleTest finds this overload through the argument's type and prints the case name in a failure
// message instead of the bytes of the struct.
void PrintTo(const KickCase& c, std::ostream* os) {
  *os << c.name;
}

// Sets a state with no fit test and no kicks, unlike RotateLeft, so a fixture can begin in any
// pose. The setters act on the figure at once and need no world step.
void ForceAngel(FigureObject& figure, AngelTypeEnum angel) {
  switch (angel) {
    case AngelTypeEnum::Angel0: figure.SetAngel0(); break;
    case AngelTypeEnum::Angel90: figure.SetAngel90(); break;
    case AngelTypeEnum::Angel180: figure.SetAngel180(); break;
    case AngelTypeEnum::Angel270: figure.SetAngel270(); break;
  }
}

class RotateLeftTest : public ::testing::TestWithParam<KickCase> {};

TEST_P(RotateLeftTest, KicksAndUndo) {
  const KickCase& c = GetParam();
  PlayWorld play;
  // Under the spawn point, as a falling copy is.
  FigureObject& figure = BuildFigure(Domino({0, 0, 0}, c.kicks), {}, play.spawn);
  figure.transform().SetPosition(c.start);
  ForceAngel(figure, c.startAngel);
  // Registers the figure by hand rather than through Init with a base, whose random spins would
  // disturb the chosen start state.
  play.level->AddFallFigure(&figure);
  play.Obstacle(c.blockers);
  ASSERT_TRUE(play.level->GetCubePositionFromScene()) << "the fixture itself must fit";

  // A turn first tries the place without the kick of the turn before. In
  // KickThenInPlaceFitRemovesTheKick the first turn moves the figure to x = 4; the second finds
  // (3, 5) and (3, 4) free, so it goes back to x = 3 and the helper returns to zero.
  for (int i = 0; i < c.rotations; ++i) figure.RotateLeft();

  EXPECT_EQ(figure.CurrentAngelType(), c.angel);
  EXPECT_TRUE(Near(figure.transform().position(), c.position));
  EXPECT_TRUE(Near(figure.MovingHelper(), c.helper));
  const auto cells = LocalCells(figure);
  ASSERT_EQ(cells.size(), c.cells.size());
  // Compared by index, so the order of the cells counts as well as the squares they cover.
  for (size_t i = 0; i < cells.size(); ++i) EXPECT_TRUE(Near(cells[i], c.cells[i])) << "cell " << i;
  EXPECT_TRUE(play.level->GetCubePositionFromScene()) << "a rotation never leaves the figure colliding";
}

// KickThenNowhereKeepsTheKick shows where kicks are measured from. After the first turn the figure
// is at x = 4. The second turn needs (3, 4) without a kick and (4, 4) with the kick of 1, and both
// are taken, so it is undone to x = 4 in Angel90. Measured from x = 4 the same kick would have
// reached (5, 5) and (5, 4), which are free, and the turn would have succeeded.
INSTANTIATE_TEST_SUITE_P(
    Figures, RotateLeftTest,
    ::testing::Values(
        KickCase{"EveryKickCollidesRestoresExactly", {3, 5, 0}, AngelTypeEnum::Angel0,
                 {{3, 6, 0}, {4, 6, 0}, {2, 6, 0}}, {{1, 0, 0}, {-1, 0, 0}}, 1, AngelTypeEnum::Angel0, {3, 5, 0},
                 {0, 0, 0}, kA0},
        KickCase{"FirstFittingKickWins", {3, 5, 0}, AngelTypeEnum::Angel0, {{3, 6, 0}, {4, 6, 0}},
                 {{1, 0, 0}, {-1, 0, 0}, {-2, 0, 0}}, 1, AngelTypeEnum::Angel90, {2, 5, 0}, {-1, 0, 0}, kA90},
        KickCase{"KickThenInPlaceFitRemovesTheKick", {3, 5, 0}, AngelTypeEnum::Angel0, {{3, 6, 0}}, {{1, 0, 0}}, 2,
                 AngelTypeEnum::Angel180, {3, 5, 0}, {0, 0, 0}, kA180},
        KickCase{"KickThenNowhereKeepsTheKick", {3, 5, 0}, AngelTypeEnum::Angel0,
                 {{3, 6, 0}, {3, 4, 0}, {4, 4, 0}}, {{1, 0, 0}}, 2, AngelTypeEnum::Angel90, {4, 5, 0}, {1, 0, 0},
                 kA90},
        KickCase{"NoKicksFitsInPlace", {3, 5, 0}, AngelTypeEnum::Angel0, {}, {}, 1, AngelTypeEnum::Angel90,
                 {3, 5, 0}, {0, 0, 0}, kA90},
        KickCase{"NoKicksBlockedIsUndone", {3, 5, 0}, AngelTypeEnum::Angel0, {{3, 6, 0}}, {}, 1,
                 AngelTypeEnum::Angel0, {3, 5, 0}, {0, 0, 0}, kA0},
        KickCase{"Angel270AdvancesToAngel0", {3, 5, 0}, AngelTypeEnum::Angel270, {}, {}, 1, AngelTypeEnum::Angel0,
                 {3, 5, 0}, {0, 0, 0}, kA0},
        KickCase{"UndoneFromAngel0StepsBackToAngel270", {3, 5, 0}, AngelTypeEnum::Angel270, {{4, 5, 0}}, {}, 1,
                 AngelTypeEnum::Angel270, {3, 5, 0}, {0, 0, 0}, kA270},
        KickCase{"RightWallKicksLeft", {7, 5, 0}, AngelTypeEnum::Angel270, {}, {{1, 0, 0}, {-1, 0, 0}}, 1,
                 AngelTypeEnum::Angel0, {6, 5, 0}, {-1, 0, 0}, kA0},
        KickCase{"FullTurnWithoutObstacles", {3, 5, 0}, AngelTypeEnum::Angel0, {}, {{1, 0, 0}}, 4,
                 AngelTypeEnum::Angel0, {3, 5, 0}, {0, 0, 0}, kA0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FigureObjectTest, ForcedStateAppliesEvenWhenItOverlaps) {
  PlayWorld play;
  FigureObject& figure = BuildFigure(Domino({3, 5, 0}), {}, nullptr);
  play.level->AddFallFigure(&figure);
  play.Obstacle({{3, 6, 0}});

  // Moves the second cell to (3, 5) + (0, 1) = (3, 6), right onto the obstacle.
  figure.SetAngel90();

  EXPECT_EQ(figure.CurrentAngelType(), AngelTypeEnum::Angel90);
  EXPECT_TRUE(Near(LocalCells(figure)[1], {0, 1, 0}));
  EXPECT_TRUE(Near(figure.transform().position(), {3, 5, 0}));
  // The board does see the overlap; the forced state is simply not undone because of it.
  EXPECT_FALSE(play.level->GetCubePositionFromScene());
}

TEST(FigureObjectTest, SpawnSpinsThatNeverFitLeaveTheCopyAsBuilt) {
  PlayWorld play;
  FigureObject& base = BuildFigure(Domino({3, 5, 0}, {{1, 0, 0}}), {}, nullptr);
  FigureObject& copy = *base.MakeCopy(play.spawn);
  // Placed before Init, because Init spins the copy and each spin is tested on the board where the
  // copy stands.
  copy.transform().SetPosition({3, 5, 0});
  // Walls on every side: no rotation state other than the built one fits.
  play.Obstacle({{3, 6, 0}, {4, 6, 0}, {3, 4, 0}, {4, 4, 0}, {2, 5, 0}, {5, 5, 0}});

  // However many spins are made, each one is undone: turning in place needs (3, 6), and the kick
  // by 1 needs (4, 6), and both are walls. The next spin then starts from Angel0 again and fails
  // in the same way.
  copy.Init(&base);

  EXPECT_EQ(copy.CurrentAngelType(), AngelTypeEnum::Angel0);
  EXPECT_TRUE(Near(copy.transform().position(), {3, 5, 0}));
  EXPECT_TRUE(Near(copy.MovingHelper(), {0, 0, 0}));
  EXPECT_TRUE(copy.gameObject().activeSelf());
  EXPECT_EQ(copy.BaseFigureObject(), &base);
  EXPECT_TRUE(play.level->GetCubePositionFromScene());
}

TEST(FigureObjectTest, SpawnSpinsReachEveryRotationState) {
  // Indexed by the value of the enum, so the four states must be numbered 0 to 3.
  std::array<int, 4> seen{};
  // Fixed seeds make the result repeatable, and a new world for each seed keeps earlier copies off
  // the board.
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    PlayWorld play;
    // Must come before Init, which draws the random spins.
    engine::Random::Seed(seed);
    FigureObject& base = BuildFigure(Domino({3, 5, 0}), {}, nullptr);
    FigureObject& copy = *base.MakeCopy(play.spawn);
    copy.transform().SetPosition({3, 5, 0});
    copy.Init(&base);
    ++seen[static_cast<size_t>(copy.CurrentAngelType())];
  }
  for (int count : seen) EXPECT_GT(count, 0);
}

TEST(FigureObjectTest, CopyRegistersItsCellsOnTheBoard) {
  PlayWorld play;
  FigureObject& base = BuildFigure(Bar({3, 5, 0}, 2), {}, nullptr);
  FigureObject& copy = *base.MakeCopy(play.spawn);
  copy.transform().SetPosition({3, 5, 0});
  copy.Init(&base);
  EXPECT_TRUE(play.level->GetCubePositionFromScene());
  // Takes the square of the bar's second cell, (3, 5) + (1, 0). Had Init not registered the copy,
  // nothing would collide here and the test below would still pass the board as free.
  play.Obstacle({{4, 5, 0}});
  EXPECT_FALSE(play.level->GetCubePositionFromScene()) << "the copy's cells take part in the board test";
}

// One landing of a domino copy on a base that covers (3, 0) and (4, 0).
struct LandingCase {
  const char* name;
  AngelTypeEnum angel;
  glm::vec3 position;  // of the copy; the base sits at (3, 0, 0) in Angel0
  bool success;
};

void PrintTo(const LandingCase& c, std::ostream* os) {
  *os << c.name;
}

class CheckSuccessTest : public ::testing::TestWithParam<LandingCase> {};

TEST_P(CheckSuccessTest, EveryCellOnSomeBaseCell) {
  const LandingCase& c = GetParam();
  PlayWorld play;
  FigureObject& base = BuildFigure(Domino({3, 0, 0}), {}, nullptr);
  FigureObject& copy = *base.MakeCopy(play.spawn);
  copy.Init(&base);
  // Comes after Init so that it replaces whatever state the random spins left. The position is set
  // last for the same reason.
  ForceAngel(copy, c.angel);
  copy.transform().SetPosition(c.position);
  EXPECT_EQ(copy.CheckSuccess(), c.success);
}

// OtherPoseSameSquares puts the copy's cells on (4, 0) and (3, 0), the base's squares in the
// opposite order, so cells are not matched by index. OneCellOnTheGhost covers (3, 0) and (3, 1),
// and the second misses. The tolerance lies between 0.000007 and 0.000011; floats near 3 are about
// 0.00000024 apart, fine enough to tell these cases apart.
INSTANTIATE_TEST_SUITE_P(
    Figures, CheckSuccessTest,
    ::testing::Values(LandingCase{"SamePlaceSamePose", AngelTypeEnum::Angel0, {3, 0, 0}, true},
                      LandingCase{"WithinTheTolerance", AngelTypeEnum::Angel0, {3.000007f, -0.000005f, 0}, true},
                      LandingCase{"JustOutsideTheTolerance", AngelTypeEnum::Angel0, {3.000011f, 0, 0}, false},
                      LandingCase{"OneUnitOff", AngelTypeEnum::Angel0, {4, 0, 0}, false},
                      LandingCase{"OtherPoseSameSquares", AngelTypeEnum::Angel270, {4, 0, 0}, true},
                      LandingCase{"OneCellOnTheGhost", AngelTypeEnum::Angel90, {3, 0, 0}, false},
                      LandingCase{"DepthCounts", AngelTypeEnum::Angel0, {3, 0, 1}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped Z figure: its upright states (90 and 270) look alike but sit a
// column apart.
FigureData ZFigure(glm::vec3 position) {
  // The second layout fills columns -1 and 0, the fourth columns 0 and 1. Moved one column left,
  // the fourth becomes (-1, 1), (-1, 0), (0, 0), (0, -1), the same squares as the second in
  // another order.
  FigureData data = MakeFigure(TypeFigureEnum::Z2, position,
                               {{{{-1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}},
                                 {{0, -1, 0}, {0, 0, 0}, {-1, 0, 0}, {-1, 1, 0}},
                                 {{1, 0, 0}, {0, 0, 0}, {0, -1, 0}, {-1, -1, 0}},
                                 {{0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {1, -1, 0}}}});
  // Index 1 is the second layout above, the one that the cases select with Angel90.
  data._partFigures = data._default[1].PositionsList;  // the base stands upright
  return data;
}

// One position of the copy relative to a base that covers (3, -1), (3, 0), (2, 0) and (2, 1).
struct LineUpCase {
  const char* name;
  AngelTypeEnum angel;
  glm::vec3 position;  // of the copy; the base stands at (3, 0, 0)
  bool linedUp;
};

void PrintTo(const LineUpCase& c, std::ostream* os) {
  *os << c.name;
}

class LinesUpTest : public ::testing::TestWithParam<LineUpCase> {};

TEST_P(LinesUpTest, TheCopyLinesUpOnlyWhenFallingStraightDownWouldCoverItsBase) {
  const LineUpCase& c = GetParam();
  PlayWorld play;
  FigureObject& base = BuildFigure(ZFigure({3, 0, 0}), {}, nullptr);
  FigureObject& copy = *base.MakeCopy(play.spawn);
  copy.Init(&base);
  // Overrides the random state from Init, so each case tests exactly the pose it names.
  ForceAngel(copy, c.angel);
  copy.transform().SetPosition(c.position);
  EXPECT_EQ(copy.LinesUpWithBase(), c.linedUp);
}

// With Angel270 at x = 2 the copy covers (2, 13), (2, 12), (3, 12) and (3, 11), each 12 above a
// base square, so it lines up although the state differs. At x = 3 the same pose fills columns 3
// and 4 and misses. LyingDown is three columns wide. BelowItsBase has the right columns but would
// have to rise.
INSTANTIATE_TEST_SUITE_P(
    Figures, LinesUpTest,
    ::testing::Values(LineUpCase{"SameStateAbove", AngelTypeEnum::Angel90, {3, 12, 0}, true},
                      LineUpCase{"SameStateOnIt", AngelTypeEnum::Angel90, {3, 0, 0}, true},
                      LineUpCase{"LookAlikeStateAColumnOff", AngelTypeEnum::Angel270, {3, 12, 0}, false},
                      LineUpCase{"LookAlikeStateKickedBack", AngelTypeEnum::Angel270, {2, 12, 0}, true},
                      LineUpCase{"SameStateAColumnOff", AngelTypeEnum::Angel90, {4, 12, 0}, false},
                      LineUpCase{"LyingDown", AngelTypeEnum::Angel0, {3, 12, 0}, false},
                      LineUpCase{"BelowItsBase", AngelTypeEnum::Angel90, {3, -2, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PartFigureTest, GhostKeepsTheHueAndTakesTheGhostAlpha) {
  testing_support::TestWorld world;
  auto& object = engine::GameObject::Create("Cell");
  auto& renderer = object.AddComponent<engine::MeshRenderer>();
  // The two materials have different colours so that the test can tell whose hue is kept: both
  // slots must end with the first one's.
  renderer.SetSharedMaterials({engine::Material{"Cell", {{"_Color", {0.2f, 0.4f, 0.6f, 1}}}},
                               engine::Material{"Edge", {{"_Color", {0.9f, 0.9f, 0.9f, 1}}}}});
  auto& cell = object.AddComponent<PartFigure>();
  cell._meshRenderer = &renderer;
  // Only the alpha of this colour should survive; its white is replaced by the cell's own hue.
  cell._secondMaterial = engine::Material{"Ghost", {{"_Color", {1, 1, 1, 0.35f}}}};

  cell.SetColor();

  const auto& materials = renderer.materials();
  ASSERT_EQ(materials.size(), 2u) << "every material is replaced by the ghost";
  for (const auto& m : materials) {
    // The suffix marks the renderer's own instance of the material. Other tests strip it with
    // MaterialBaseName before comparing names.
    EXPECT_EQ(m.name, "Ghost (Instance)");
    const engine::Color c = m.GetColor("_Color");
    EXPECT_FLOAT_EQ(c.r, 0.2f);
    EXPECT_FLOAT_EQ(c.g, 0.4f);
    EXPECT_FLOAT_EQ(c.b, 0.6f);
    EXPECT_FLOAT_EQ(c.a, 0.35f);
  }
}

TEST(FigureObjectTest, GhostLookAndHidingOfABaseFigure) {
  PlayWorld play;
  FigureStyle style;
  style._secondMaterial = engine::Material{"Ghost", {{"_Color", {1, 1, 1, 0.3f}}}};
  FigureObject& base = BuildFigure(Bar({3, 0, 0}, 2), style, nullptr);
  base.Init();
  // Copied by value before SetDownColor replaces the materials, since the old hue cannot be read
  // from the renderer afterwards.
  const engine::Color hue = base.PartFigures()[0]->_meshRenderer->materials()[0].GetColor("_Color");

  base.Hide();
  EXPECT_FALSE(base.gameObject().activeSelf());
  // Hide has switched the whole figure off, so it is shown again to find out what stays hidden
  // underneath.
  base.gameObject().SetActive(true);
  base.SetDownColor();

  for (const auto& cell : base.PartFigures()) {
    const auto& m = cell->_meshRenderer->materials()[0];
    EXPECT_EQ(MaterialBaseName(m.name), "Ghost");
    EXPECT_EQ(m.GetColor("_Color"), engine::Color(hue.r, hue.g, hue.b, 0.3f));
  }
  // The figure itself is active again, so a bubble can only be inactive in the hierarchy if
  // something below the figure is still switched off.
  for (const auto& bubble : base.BubbleItem().BubblesItem())
    EXPECT_FALSE(bubble->gameObject().activeInHierarchy()) << "showing the figure does not bring its bubbles back";
}

TEST(FigureObjectTest, CopyIsAFullDuplicateWithItsOwnLook) {
  PlayWorld play;
  FigureObject& base = BuildFigure(Domino({3, 0, 0}, {{1, 0, 0}}), {}, nullptr);
  FigureObject& copy = *base.MakeCopy(play.spawn);

  ASSERT_NE(&copy, &base);
  EXPECT_EQ(copy.gameObject().Parent(), play.spawn);
  EXPECT_EQ(copy.PartFigures().size(), base.PartFigures().size());
  EXPECT_EQ(copy.BubbleItem().BubblesItem().size(), base.BubbleItem().BubblesItem().size());
  EXPECT_EQ(copy._offsetPositionsList, base._offsetPositionsList);
  EXPECT_EQ(copy.BubbleItem()._onPopitColor.BaseColor(), base.BubbleItem()._onPopitColor.BaseColor());
  // Done after the copy was made, to show that the two do not share materials: a change to the
  // base must not reach the copy.
  base.SetDownColor();
  EXPECT_EQ(MaterialBaseName(copy.PartFigures()[0]->_meshRenderer->materials()[0].name), "FigureCell")
      << "ghosting the base leaves the copy's look alone";
  ASSERT_NE(copy._rigidbody.get(), nullptr);
  // A kinematic body is not driven by forces or gravity, so the copy moves only when code moves
  // it.
  EXPECT_TRUE(copy._rigidbody->isKinematic);
}

}  // namespace
