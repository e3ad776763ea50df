#pragma once
// Places the active children of its object in a grid of equal cells, row by
// row from the upper-left, on every layout pass. Each placed child gets
// top-left anchors, the cell size and the position of its cell (whatever its
// pivot). Children without a RectTransform are left alone.
//
// Columns: FixedColumnCount uses constraintCount; FixedRowCount uses as many
// columns as constraintCount rows need; Flexible fits as many as the width
// allows (at least one). The block of used cells is placed in the rectangle
// less padding by childAlignment.
#include <glm/glm.hpp>

#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiGeometry.h"

namespace engine {

enum class ChildAlignment : unsigned char {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

struct UiPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class GridLayoutGroup : public UIBehaviour {
 public:
  enum class Constraint : unsigned char { Flexible, FixedColumnCount, FixedRowCount };

  glm::vec2 cellSize{100, 100};
  glm::vec2 spacing{0, 0};
  UiPadding padding;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  ChildAlignment childAlignment = ChildAlignment::UpperLeft;

  UiKind uiKind() const override { return UiKind::Layout; }

  // Positions the children inside `rect` (the object's local rectangle).
  void Arrange(const UiRect& rect);
  // Columns and rows of the last arrangement.
  int columns() const { return columns_; }
  int rows() const { return rows_; }

 private:
  int columns_ = 0;
  int rows_ = 0;
};

}  // namespace engine
