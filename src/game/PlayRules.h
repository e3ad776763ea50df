#pragma once
// The rules of play, once: plain functions over plain data. The falling figure,
// the falling model, the referee and the level checker all play by these, so a
// rule changed here changes what the game does and what the checker proves.
//
// Board: x right, y up, one unit per square, square (0, 0) at the world origin.
#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "game/LevelAssets.h"

namespace kelvano {

// ---- Squares and vectors --------------------------------------------------------
struct BoardSquare {
  int x = 0;
  int y = 0;
};

BoardSquare SquareOf(const glm::vec3& world);             // x and y truncated toward zero (-0.5 gives 0)
bool SameVector(const glm::vec3& a, const glm::vec3& b);  // the engine's equality: squared distance below 9.99999944e-11

// ---- The board test ---------------------------------------------------------------
// Occupancy of the squares, column by column: square (x, y) is taken[x * row + y].
struct BoardGrid {
  int column = 0;
  int row = 0;
  std::vector<bool> taken;

  void Clear(int columns, int rows);  // all free; a size below zero counts as zero
};

// One cell of the test, in registration order: a cell off the sides or the bottom
// or on a taken square fails the test, one above the top row passes it at once.
enum class CellVerdict { Next, Fail, Pass };
CellVerdict TestCell(BoardGrid& grid, const glm::vec3& world);
bool BoardAccepts(const std::vector<glm::vec3>& cells, int column, int row);  // the test over every cell

// ---- Rotation -------------------------------------------------------------------
constexpr int kFirstSpins = 2;                                // a fresh copy turns 2 to 9 times at the spawn point
constexpr int kLastSpins = 9;

AngelTypeEnum NextAngel(AngelTypeEnum angel);                 // Angel0 -> 90 -> 180 -> 270 -> Angel0
AngelTypeEnum PreviousAngel(AngelTypeEnum angel);             // the same cycle backwards

// A figure as the rules move it. The game's figure moves its transform, the
// checker's copy a plain position; the rules only ever go through these.
class FigureBody {
 public:
  virtual ~FigureBody() = default;
  virtual std::vector<glm::vec3> Cells() const = 0;           // local cell positions, in cell order
  virtual void PlaceCells(const std::vector<glm::vec3>& local) = 0;  // cell i to entry i, as far as the list goes
  virtual void Move(const glm::vec3& offset) = 0;             // the figure's world position plus offset
  virtual bool Fits() const = 0;                              // the board test over every registered cell
};

// What a turn leaves behind besides the cells.
struct FigureTurn {
  AngelTypeEnum angel = AngelTypeEnum::Angel0;                // the current rotation state
  glm::vec3 movingHelper{0.0f};                               // the kick the last standing turn added to the position
};

// The next state, the earlier kick taken off, then the wall kicks in list order;
// body and turn are left exactly as they were when no place fits.
void RotateLeft(FigureBody& body, FigureTurn& turn, const std::array<AngelFigure, 4>& layouts,
                const std::vector<glm::vec3>& kicks);
// A forced state: its layout, no board test, no move.
void SetAngel(FigureBody& body, FigureTurn& turn, const std::array<AngelFigure, 4>& layouts, AngelTypeEnum angel);

// ---- Falling and landing ----------------------------------------------------------
constexpr glm::vec3 kFallStep{0.0f, -1.0f, 0.0f};             // one fall step

enum class MoveResult { Moved, Refused, Landed };
// Stands when it fits; a blocked fall step is a landing, any other blocked move is refused.
MoveResult MoveFigure(FigureBody& body, const glm::vec3& offset);

// The landing test: every cell within the vector equality of some ghost cell (world positions).
bool CoversGhost(const std::vector<glm::vec3>& cells, const std::vector<glm::vec3>& ghost);

// ---- The finished toy ------------------------------------------------------------
// The height the assembled toy is carried to, by the top row it reaches: a
// taller toy is shown lower (row 0 at 6, row 4 at 4, from row 6 on at 3.2).
// A toy so tall that its top would pass the row under the spawn row, where
// copies are hidden and the level's title begins, is shown lower still.
float ToyDisplayHeight(float topRow, float spawnRow);

// ---- The tutorial of the first level ------------------------------------------------
constexpr AngelTypeEnum kTutorAngel = AngelTypeEnum::Angel90;  // its first copy is forced into this state
constexpr float kTutorCountdown = 4;                          // fall steps counted down before the first pause
constexpr float kTutorResume = 2;                             // and before the second, once the rotate button answered

// ---- The level cycle --------------------------------------------------------------
// Which level list entry a level counter plays: the list in order, then the
// levels from minRandom on, again and again. -1 for an empty list.
// The counter is 64-bit so that the search for the next good level can count
// on past the top of the stored one.
int LevelIndexFor(std::int64_t lastLevel, int levelCount, int minRandom);

}  // namespace kelvano
