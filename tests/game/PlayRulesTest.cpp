// The rules of play on a plain figure body, without a scene: what a move, a
// turn and the landing test do on a small board.
#include <gtest/gtest.h>

#include "game/PlayRules.h"

using namespace kelvano;

namespace {

// A figure on a plain position over an 8 x 10 board with a few taken squares.
struct PlainBody final : FigureBody {
  // World place of the figure. The entries of `local` are offsets from it, so a step changes this
  // value alone, while a turn rewrites `local` and may also shift this.
  glm::vec3 position{0.0f};
  std::vector<glm::vec3> local;
  std::vector<glm::vec3> taken;
  // Counts the calls of Fits, so a test can tell how many placements a rule tried.
  int tests = 0;

  std::vector<glm::vec3> Cells() const override { return local; }
  void PlaceCells(const std::vector<glm::vec3>& cells) override {
    // Stops at the shorter of the two lists, so the figure keeps its number of cells whatever it
    // is handed.
    for (size_t i = 0; i < local.size() && i < cells.size(); ++i) local[i] = cells[i];
  }
  void Move(const glm::vec3& offset) override { position += offset; }
  bool Fits() const override {
    // Fits is const in the interface, yet has to count. The cast is defined behaviour because the
    // bodies in these tests are not const objects.
    ++const_cast<PlainBody*>(this)->tests;
    // Taken squares and the figure's own cells go into one list, so a single BoardAccepts call
    // answers for the board's edges and for overlaps.
    std::vector<glm::vec3> cells = taken;
    for (const auto& l : local) cells.push_back(position + l);
    return BoardAccepts(cells, 8, 10);
  }
};

TEST(PlayRules, AMoveStandsIsRefusedOrLandsAndABlockedMoveLeavesNoTrace) {
  struct Case {
    const char* what;
    glm::vec3 start;
    glm::vec3 offset;
    MoveResult result;
    glm::vec3 end;
  };
  const Case cases[] = {
      {"a free fall step", {3, 5, 0}, kFallStep, MoveResult::Moved, {3, 4, 0}},
      {"a fall step onto the floor's edge", {3, 1, 0}, kFallStep, MoveResult::Moved, {3, 0, 0}},
      {"a fall step through the floor lands", {3, 0, 0}, kFallStep, MoveResult::Landed, {3, 0, 0}},
      {"a fall step onto a taken square lands", {5, 3, 0}, kFallStep, MoveResult::Landed, {5, 3, 0}},
      {"a sideways step into the wall is refused", {7, 5, 0}, {1, 0, 0}, MoveResult::Refused, {7, 5, 0}},
      {"a sideways step into a taken square is refused", {4, 2, 0}, {1, 0, 0}, MoveResult::Refused, {4, 2, 0}},
      {"a free sideways step", {4, 5, 0}, {-1, 0, 0}, MoveResult::Moved, {3, 5, 0}},
      {"a fall step within the tolerance of one still lands", {3, 0, 0}, {0, -1.000001f, 0}, MoveResult::Landed,
       {3, 0, 0}},
  };
  for (const auto& c : cases) {
    PlainBody body;
    body.position = c.start;
    body.local = {{0, 0, 0}};
    // The one obstacle: the case from (5, 3) falls onto it and the case from (4, 2) steps sideways
    // into it. The other cases never reach it.
    body.taken = {{5, 2, 0}};
    EXPECT_EQ(MoveFigure(body, c.offset), c.result) << c.what;
    EXPECT_EQ(body.position, c.end) << c.what;
  }
}

TEST(PlayRules, ATurnThatFitsNowhereTriesEveryKickAndLeavesTheFigureAsItWas) {
  // A domino standing in the corner at (0, 0)-(0, 1), kicked there by an earlier turn.
  PlainBody body;
  body.position = {0, 0, 0};
  body.local = {{0, 0, 0}, {0, 1, 0}};
  std::array<AngelFigure, 4> layouts;
  layouts[0].PositionsList = {{0, 0, 0}, {1, 0, 0}};
  layouts[1].PositionsList = {{0, 0, 0}, {0, 1, 0}};
  layouts[2].PositionsList = {{0, 0, 0}, {0, -1, 0}};
  layouts[3].PositionsList = {{0, 0, 0}, {-1, 0, 0}};
  FigureTurn turn{AngelTypeEnum::Angel90, {1, 0, 0}};
  // Angel180 reaches below the floor wherever the kicks take it.
  const std::vector<glm::vec3> kicks{{1, 0, 0}, {-1, 0, 0}, {2, 0, 0}};
  // The next layout has a cell at (0, -1). The kicks shift only x, so that cell stays at y = -1 in
  // place and after each of the three kicks.
  RotateLeft(body, turn, layouts, kicks);
  EXPECT_EQ(turn.angel, AngelTypeEnum::Angel90);
  EXPECT_EQ(turn.movingHelper, glm::vec3(1, 0, 0)) << "the earlier kick is kept";
  EXPECT_EQ(body.position, glm::vec3(0, 0, 0));
  EXPECT_EQ(body.local, (std::vector<glm::vec3>{{0, 0, 0}, {0, 1, 0}}));
  EXPECT_EQ(body.tests, 1 + 3 + 1) << "in place, every kick, and the final check";
}

TEST(PlayRules, TheLandingTestWantsEveryCellOnSomeGhostCell) {
  const std::vector<glm::vec3> ghost{{2, 0, 0}, {3, 0, 0}};
  EXPECT_TRUE(CoversGhost({{3, 0, 0}, {2, 0, 0}}, ghost)) << "in any order";
  // The first cell is off by 0.000005, half the tolerance; the 0.0001 further down is ten times
  // the tolerance.
  EXPECT_TRUE(CoversGhost({{2.000005f, 0, 0}, {3, 0, 0}}, ghost)) << "within 0.00001";
  EXPECT_FALSE(CoversGhost({{2, 0, 0}, {4, 0, 0}}, ghost)) << "one cell a unit off";
  EXPECT_FALSE(CoversGhost({{2, 0.0001f, 0}, {3, 0, 0}}, ghost)) << "just past the tolerance";
}

}  // namespace
