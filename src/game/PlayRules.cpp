/*
 * Decides where a figure may stand, turn and land, and which level a counter selects. MoveFigure
 * and RotateLeft apply a change to the body, ask whether it fits and undo it if not. BoardAccepts
 * runs cells through TestCell on a fresh grid until one settles the verdict.
 */
#include "game/PlayRules.h"

#include <algorithm>

namespace kelvano {

BoardSquare SquareOf(const glm::vec3& world) {
  // Truncation toward zero; a position far off the board (or not a number) is
  // clamped so that it still lands on the right side of every board edge.
  auto trunc = [](float v) {
    // The comparison is negated so that a NaN, which fails it, is caught here and ends up left of
    // or below the board.
    if (!(v > -2.0e9f)) return -2000000000;
    if (!(v < 2.0e9f)) return 2000000000;
    return static_cast<int>(v);
  };
  return {trunc(world.x), trunc(world.y)};
}

bool SameVector(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  // Compares the squared distance, so points less than about 0.00001 apart count as the same.
  return d.x * d.x + d.y * d.y + d.z * d.z < 9.99999944e-11f;
}

void BoardGrid::Clear(int columns, int rows) {
  column = std::max(columns, 0);
  row = std::max(rows, 0);
  taken.assign(static_cast<size_t>(column) * static_cast<size_t>(row), false);
}

CellVerdict TestCell(BoardGrid& grid, const glm::vec3& world) {
  const BoardSquare s = SquareOf(world);
  if (s.x < 0) return CellVerdict::Fail;
  if (s.y < 0 || s.x >= grid.column) return CellVerdict::Fail;
  // The sides and the floor are tested first, so a cell above the top passes only within the
  // columns.
  if (s.y >= grid.row) return CellVerdict::Pass;
  auto&& taken = grid.taken[static_cast<size_t>(s.x) * static_cast<size_t>(grid.row) + static_cast<size_t>(s.y)];
  if (taken) return CellVerdict::Fail;
  // Marking the square makes a second cell on it fail, so a grid must be cleared between checks.
  taken = true;
  return CellVerdict::Next;
}

bool BoardAccepts(const std::vector<glm::vec3>& cells, int column, int row) {
  BoardGrid grid;
  grid.Clear(column, row);
  for (const auto& cell : cells) {
    const CellVerdict verdict = TestCell(grid, cell);
    // Cell order matters: a cell above the top accepts the whole list, and later cells are not
    // tested.
    if (verdict != CellVerdict::Next) return verdict == CellVerdict::Pass;
  }
  return true;
}

AngelTypeEnum NextAngel(AngelTypeEnum angel) {
  return angel == AngelTypeEnum::Angel270 ? AngelTypeEnum::Angel0
                                          : static_cast<AngelTypeEnum>(static_cast<int>(angel) + 1);
}

AngelTypeEnum PreviousAngel(AngelTypeEnum angel) {
  return angel == AngelTypeEnum::Angel0 ? AngelTypeEnum::Angel270
                                        : static_cast<AngelTypeEnum>(static_cast<int>(angel) - 1);
}

void RotateLeft(FigureBody& body, FigureTurn& turn, const std::array<AngelFigure, 4>& layouts,
                const std::vector<glm::vec3>& kicks) {
  const std::vector<glm::vec3> remembered = body.Cells();
  turn.angel = NextAngel(turn.angel);
  body.PlaceCells(layouts[static_cast<size_t>(turn.angel)].PositionsList);

  // A turn that fits in place also takes an earlier kick back.
  body.Move(-turn.movingHelper);
  if (body.Fits()) {
    turn.movingHelper = glm::vec3(0.0f);
  } else {
    for (const glm::vec3& offset : kicks) {
      body.Move(offset);
      if (body.Fits()) {
        // Remembered so that the next turn can take it back; the first kick that fits wins.
        turn.movingHelper = offset;
        break;
      }
      body.Move(-offset);
    }
  }
  if (body.Fits()) return;

  // Nothing fits: back to exactly where and how it was, the earlier kick included.
  body.PlaceCells(remembered);
  turn.angel = PreviousAngel(turn.angel);
  body.Move(turn.movingHelper);
}

void SetAngel(FigureBody& body, FigureTurn& turn, const std::array<AngelFigure, 4>& layouts, AngelTypeEnum angel) {
  turn.angel = angel;
  body.PlaceCells(layouts[static_cast<size_t>(angel)].PositionsList);
}

MoveResult MoveFigure(FigureBody& body, const glm::vec3& offset) {
  body.Move(offset);
  if (body.Fits()) return MoveResult::Moved;
  body.Move(-offset);
  // Only a blocked fall step lands the figure; any other blocked offset is refused.
  return SameVector(offset, kFallStep) ? MoveResult::Landed : MoveResult::Refused;
}

bool CoversGhost(const std::vector<glm::vec3>& cells, const std::vector<glm::vec3>& ghost) {
  for (const auto& cell : cells)
    if (std::none_of(ghost.begin(), ghost.end(), [&](const glm::vec3& g) { return SameVector(cell, g); }))
      return false;
  return true;
}

float ToyDisplayHeight(float topRow, float spawnRow) {
  // A top row of 4 gives 6 - 2 = 4. The spawn row limit comes last and can go below 3.2: with a
  // spawn row of 8 the result is 3.
  return std::min(std::clamp(6.0f - 0.5f * topRow, 3.2f, 6.0f), spawnRow - 1.0f - topRow);
}

int LevelIndexFor(std::int64_t lastLevel, int levelCount, int minRandom) {
  if (levelCount <= 0) return -1;
  // A counter below zero can only come from a damaged profile; it plays the first level.
  const std::int64_t l = std::max<std::int64_t>(lastLevel, 0);
  if (l < levelCount) return static_cast<int>(l);
  const int m = std::clamp(minRandom, 0, levelCount - 1);
  // Past the last level the counter cycles from m: with 10 levels and m = 4, counters 10 to 15
  // play 4 to 9, and 16 plays 4 again. The clamp on m keeps the divisor at least 1.
  return m + static_cast<int>((l - levelCount) % (levelCount - m));
}

}  // namespace kelvano
