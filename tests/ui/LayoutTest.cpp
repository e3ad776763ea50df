/*
 * Checks how canvas scale, anchored rectangles and the grid layout turn into positions. The scale
 * cases use a bare Canvas, while the others build a 400 x 300 panel on a live canvas, place
 * children in it and compare their bounds in canvas units, with y pointing up. Expected numbers
 * are worked out by hand from the panel's corners at (160, 490) and (560, 790), so changing the
 * panel or the reference size means recomputing them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui/UiTestSupport.h"

using namespace engine;
using ui_test::CanvasBounds;
using ui_test::ExpectRectNear;
using ui_test::Placement;

namespace {

struct ScaleCase {
  glm::vec2 screen;
  // The smaller of width / 720 and height / 1280, so the whole reference area fits. For 1080 x
  // 2340 that is min(1.5, 1.83) = 1.5, and the height becomes 2340 / 1.5 = 1560 units. An empty
  // screen falls back to factor 1 and the reference size, which avoids a division by zero.
  float factor;
  glm::vec2 units;
};

class CanvasScaleTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScaleTest, FitsTheReferenceAndGivesSpareRoomToTheLongerAxis) {
  const ScaleCase& c = GetParam();
  Canvas canvas;
  EXPECT_FLOAT_EQ(canvas.ScaleFactor(c.screen), c.factor);
  EXPECT_FLOAT_EQ(canvas.SizeInUnits(c.screen).x, c.units.x);
  EXPECT_FLOAT_EQ(canvas.SizeInUnits(c.screen).y, c.units.y);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest,
                         ::testing::Values(ScaleCase{{720, 1280}, 1.0f, {720, 1280}},
                                           ScaleCase{{1080, 1920}, 1.5f, {720, 1280}},
                                           ScaleCase{{1080, 2340}, 1.5f, {720, 1560}},  // tall phone
                                           ScaleCase{{1440, 1280}, 1.0f, {1440, 1280}},  // landscape desktop
                                           ScaleCase{{360, 640}, 0.5f, {720, 1280}},
                                           ScaleCase{{0, 0}, 1.0f, {720, 1280}}));  // minimised window

// A 400 x 300 panel in the middle of a 720 x 1280 canvas spans (160, 490)-(560, 790).
class RectLayoutTest : public ui_test::UiWorld {
 protected:
  RectLayoutTest() { panel_ = &UiNode(canvasObject(), "panel", {.size = {400, 300}}); }
  GameObject& panel() { return *panel_; }

 private:
  GameObject* panel_ = nullptr;
};

struct RectCase {
  const char* name;
  // Written without names, the pairs are lower anchor, upper anchor, pivot, position and size. The
  // size is added to the span between the anchors, so a negative one insets a stretched rectangle:
  // 400 - 20 = 380.
  Placement placement;
  // Expected lower left corner and size in canvas units. For the top-right case the pivot is at
  // 560 - 10 = 550, and a width of 100 to its left gives 450.
  glm::vec2 min, size;
};

TEST_F(RectLayoutTest, AnchorsPivotPositionAndSizeDeltaGiveTheRectangle) {
  const RectCase cases[] = {
      {"centred", {.size = {100, 50}}, {310, 615}, {100, 50}},
      {"bottom-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}}, {170, 510}, {100, 50}},
      {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}}, {450, 720}, {100, 50}},
      {"stretch with inset", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}}, {170, 510}, {380, 260}},
      {"top bar", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 60}}, {160, 725}, {400, 60}},
      {"pivot top-left at the centre", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}}, {360, 590}, {100, 50}},
      {"half-width anchors", {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 80}}, {260, 600}, {200, 80}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& o = UiNode(panel(), c.name, c.placement);
    ExpectRectNear(CanvasBounds(o, screen()), c.min, c.size);
    // The local rectangle is measured from the pivot, so its lower edge is minus the pivot's share
    // of the size: -50 for a width of 100 and a pivot at 0.5.
    UiRect local = o.GetComponent<RectTransform>()->rect(screen());
    EXPECT_NEAR(local.min.x, -c.placement.pivot.x * c.size.x, 1e-3f);
    EXPECT_NEAR(local.size.y, c.size.y, 1e-3f);
  }
}

TEST_F(RectLayoutTest, NestedRectanglesFollowTheirParents) {
  GameObject& child = UiNode(panel(), "child", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}});
  GameObject& grandchild = UiNode(child, "grandchild", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-10, -10}});
  // The child spans (170, 510) to (270, 560), and the inset of 10 takes 5 off each side.
  ExpectRectNear(CanvasBounds(grandchild, screen()), {175, 515}, {90, 40});

  // Only the panel is changed. The grandchild must shift by the same (100, -200) when its bounds
  // are next read.
  panel().GetComponent<RectTransform>()->anchoredPosition = {100, -200};
  ExpectRectNear(CanvasBounds(grandchild, screen()), {275, 315}, {90, 40});
}

TEST_F(RectLayoutTest, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
  GameObject& corner = UiNode(panel(), "corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}});
  corner.transform().SetLocalScale({2, 0.5f, 1});
  ExpectRectNear(CanvasBounds(corner, screen()), {170, 510}, {200, 25});

  GameObject& centred = UiNode(panel(), "centred", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {60, 45}, {100, 50}});
  centred.transform().SetLocalScale({2, 2, 1});
  // The pivot sits at (160 + 60, 490 + 45) = (220, 535), and the doubled size of 200 x 100 spreads
  // evenly around it.
  ExpectRectNear(CanvasBounds(centred, screen()), {120, 485}, {200, 100});

  // The screens' appear effect: the panel grows from its centre.
  corner.transform().SetLocalScale({1, 1, 1});
  panel().transform().SetLocalScale({0.5f, 0.5f, 1});
  ExpectRectNear(CanvasBounds(panel(), screen()), {260, 565}, {200, 150});
  // Distances from the panel's centre halve as well: the corner was at (-190, -130) from (360,
  // 640) and is now at (-95, -65).
  ExpectRectNear(CanvasBounds(corner, screen()), {265, 575}, {50, 25});
}

TEST_F(RectLayoutTest, RotationTurnsTheRectangleAboutItsPivot) {
  GameObject& bar = UiNode(panel(), "bar", {.size = {200, 20}});
  bar.transform().SetLocalEulerAngles({0, 0, 90});
  // A quarter turn about the centre (360, 640) swaps width and height.
  ExpectRectNear(CanvasBounds(bar, screen()), {350, 540}, {20, 200});
}

TEST_F(RectLayoutTest, OffsetsMoveEdgesWithoutMovingTheOthers) {
  GameObject& o = UiNode(panel(), "o", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  auto& rt = *o.GetComponent<RectTransform>();
  // Raises the bottom edge by 76.7 and leaves the top at 790, so the height drops to 223.3.
  rt.SetOffsetMin({0, 76.7f});  // a bottom banner's room
  ExpectRectNear(CanvasBounds(o, screen()), {160, 566.7f}, {400, 223.3f});
  rt.SetOffsetMax({-50, 0});
  ExpectRectNear(CanvasBounds(o, screen()), {160, 566.7f}, {350, 223.3f});
}

TEST_F(RectLayoutTest, ScreenRectIsInPixelsWithYUp) {
  SetScreen({1080, 2340});  // factor 1.5, canvas 720 x 1560 units
  UiRect r = panel().GetComponent<RectTransform>()->GetScreenRect(screen());
  // In units the panel starts at (160, 780 - 150) = (160, 630). Times 1.5 this is (240, 945) in
  // pixels.
  ExpectRectNear(r, {240, 945}, {600, 450});
  EXPECT_TRUE(panel().GetComponent<RectTransform>()->ContainsScreenPoint({540, 1170}, screen()));
  EXPECT_FALSE(panel().GetComponent<RectTransform>()->ContainsScreenPoint({200, 1170}, screen()));
  // The no-argument forms read the running engine's screen.
  ExpectRectNear(panel().GetComponent<RectTransform>()->GetScreenRect(), {240, 945}, {600, 450});
  EXPECT_FLOAT_EQ(canvas().sizeInUnits().y, 1560.0f);
  EXPECT_FLOAT_EQ(canvas().pixelSize().y, 2340.0f);
}

TEST_F(RectLayoutTest, ObjectsWithoutRectTransformStretchOverTheirParent) {
  GameObject& plain = GameObject::Create("plain", &panel());
  GameObject& inner = UiNode(plain, "inner", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}});
  // The plain object takes over the panel's whole rectangle, so a child anchored at its lower left
  // lands on the panel's corner.
  ExpectRectNear(CanvasBounds(inner, screen()), {160, 490}, {10, 10});
}

// --- grid layout ---------------------------------------------------------------------

class GridTest : public ui_test::UiWorld {
 protected:
  GridTest() {
    // 400 x 300 panel at (160, 490)-(560, 790); its top-left corner is (160, 790).
    GameObject& panel = UiNode(canvasObject(), "grid", {.size = {400, 300}});
    grid_ = &panel.AddComponent<GridLayoutGroup>();
    grid_->cellSize = {100, 80};
    grid_->spacing = {10, 6};
    // The first cell starts 5 from the left edge and 4 below the top, at (165, 786).
    grid_->padding = {5, 0, 4, 0};
    for (int i = 0; i < 5; ++i) {
      // Pivots differ on purpose: the cell, not the pivot, decides the rectangle.
      Placement p{.pivot = i % 2 ? glm::vec2(0.5f, 0.5f) : glm::vec2(0, 1)};
      cells_.push_back(&UiNode(panel, "cell" + std::to_string(i), p));
    }
  }
  // Top-left of a cell in canvas units.
  glm::vec2 TopLeft(int i) {
    UiRect r = CanvasBounds(*cells_[i], screen());
    return {r.min.x, r.max().y};
  }
  // Drawing a frame runs the layout pass; the picture itself is not needed.
  void Layout() { (void)Frame(); }

  GridLayoutGroup* grid_ = nullptr;
  std::vector<GameObject*> cells_;
};

TEST_F(GridTest, FixedColumnsFillRowsFromTheUpperLeft) {
  grid_->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid_->constraintCount = 3;
  Layout();
  // Columns advance by 100 + 10 = 110 and rows go down by 80 + 6 = 86, so the second row starts at
  // 786 - 86 = 700.
  const glm::vec2 expected[] = {{165, 786}, {275, 786}, {385, 786}, {165, 700}, {275, 700}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(TopLeft(i).x, expected[i].x, 1e-3f);
    EXPECT_NEAR(TopLeft(i).y, expected[i].y, 1e-3f);
    ExpectRectNear(CanvasBounds(*cells_[i], screen()), expected[i] - glm::vec2(0, 80), {100, 80});
  }
  EXPECT_EQ(grid_->columns(), 3);
  EXPECT_EQ(grid_->rows(), 2);
}

TEST_F(GridTest, InactiveChildrenLeaveNoGapAndReturnOnTheNextPass) {
  grid_->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid_->constraintCount = 3;
  cells_[1]->SetActive(false);
  Layout();
  // With cell 1 inactive, cell 2 moves up into the second column, and cell 4 becomes the fourth
  // one placed, which opens the second row.
  EXPECT_NEAR(TopLeft(2).x, 275, 1e-3f);
  EXPECT_NEAR(TopLeft(4).x, 165, 1e-3f);
  EXPECT_NEAR(TopLeft(4).y, 700, 1e-3f);

  cells_[1]->SetActive(true);
  Layout();
  EXPECT_NEAR(TopLeft(1).x, 275, 1e-3f);
  EXPECT_NEAR(TopLeft(4).x, 275, 1e-3f);
}

TEST_F(GridTest, FlexibleFitsColumnsToTheWidthAndAlignmentCentresTheBlock) {
  // (400 + 10) / 110 → 3 columns.
  grid_->constraint = GridLayoutGroup::Constraint::Flexible;
  // Without padding the full width of 400 is available for fitting columns and for centring.
  grid_->padding = {};
  grid_->childAlignment = ChildAlignment::MiddleCenter;
  Layout();
  EXPECT_EQ(grid_->columns(), 3);
  // Block 320 x 166 centred in 400 x 300: left at 160 + 40, top at 790 - 67.
  EXPECT_NEAR(TopLeft(0).x, 200, 1e-3f);
  EXPECT_NEAR(TopLeft(0).y, 723, 1e-3f);

  grid_->constraint = GridLayoutGroup::Constraint::FixedRowCount;
  grid_->constraintCount = 1;
  grid_->childAlignment = ChildAlignment::UpperLeft;
  Layout();
  EXPECT_EQ(grid_->columns(), 5);
  // One row of five needs 5 * 100 + 4 * 10 = 540 units, more than the panel's 400. The row is not
  // wrapped or shrunk, so the last cell starts at 600, beyond the panel's right edge at 560.
  EXPECT_NEAR(TopLeft(4).x, 160 + 4 * 110, 1e-3f);
}

TEST_F(GridTest, QueriesSeeTheGridWithoutAFrameBeingDrawn) {
  grid_->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid_->constraintCount = 2;
  // Layout() is deliberately not called here. Reading the bounds must itself bring the grid up to
  // date: with two columns, cell 3 is second in the second row, at 165 + 110 = 275.
  EXPECT_NEAR(TopLeft(3).x, 275, 1e-3f);
  EXPECT_NEAR(TopLeft(3).y, 700, 1e-3f);
}

}  // namespace
