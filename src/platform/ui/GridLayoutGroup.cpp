/*
 * Lays out a grid in two passes over the children: the first counts those that take a cell, which
 * fixes the columns, rows and block size, and the second writes each one's place into its
 * RectTransform. Both passes must skip the same children, or the cells no longer match the count.
 * Arrange has to run before the children's frames are computed, since those read the fields it
 * writes.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
// Fraction of the free room before the block, per axis (y measured from the top).
glm::vec2 AlignmentFraction(ChildAlignment a) {
  // Relies on the enumerators running row by row: MiddleRight is 5, so 5 % 3 = 2 gives x 1.0 and 5
  // / 3 = 1 gives y 0.5.
  int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}
}  // namespace

void GridLayoutGroup::Arrange(const UiRect& rect) {
  int count = 0;
  for (auto& child : gameObject().Children())
    if (child->activeSelf() && !child->IsDestroying() && child->GetComponent<RectTransform>()) ++count;

  int cols = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cols = std::max(1, constraintCount);
  } else if (constraint == Constraint::FixedRowCount) {
    int rowsWanted = std::max(1, constraintCount);
    // Rounds up: 7 children in 3 rows need 3 columns.
    cols = std::max(1, (count + rowsWanted - 1) / rowsWanted);
  } else {
    float room = rect.size.x - padding.left - padding.right;
    float step = cellSize.x + spacing.x;
    // The last column needs no spacing after it, so one is added to the room: 320 units with cells
    // of 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps an exact fit from rounding down to
    // one column fewer.
    if (step > 0) cols = std::max(1, static_cast<int>(std::floor((room + spacing.x + 0.001f) / step)));
  }
  // A row that is not full shrinks the block, so two children in a five-column grid are still
  // centred as a pair.
  int usedCols = std::clamp(cols, 1, std::max(1, count));
  int rows = count > 0 ? (count + cols - 1) / cols : 0;
  columns_ = count > 0 ? usedCols : 0;
  rows_ = rows;
  if (count == 0) return;

  glm::vec2 block{usedCols * cellSize.x + (usedCols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
  glm::vec2 room{rect.size.x - padding.left - padding.right, rect.size.y - padding.top - padding.bottom};
  glm::vec2 frac = AlignmentFraction(childAlignment);
  glm::vec2 start{padding.left + (room.x - block.x) * frac.x, padding.top + (room.y - block.y) * frac.y};

  int index = 0;
  for (auto& child : gameObject().Children()) {
    if (!child->activeSelf() || child->IsDestroying()) continue;
    auto* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    int col = index % cols, row = index / cols;
    ++index;
    // Cell's top-left corner, measured right and down from the parent's top-left.
    glm::vec2 cell{start.x + col * (cellSize.x + spacing.x), start.y + row * (cellSize.y + spacing.y)};
    rt->anchorMin = rt->anchorMax = {0.0f, 1.0f};
    rt->sizeDelta = cellSize;
    // Anchored positions grow upwards from the top-left anchor, hence the minus; a 100-unit cell
    // at the top with pivot 0.5 gets y = -50.
    rt->anchoredPosition = {cell.x + rt->pivot.x * cellSize.x, -(cell.y + (1.0f - rt->pivot.y) * cellSize.y)};
  }
}

}  // namespace engine
