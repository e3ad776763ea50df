/*
 * Runs a figure's moves, turns and landing checks. Body adapts the figure's transforms to the
 * FigureBody interface, so the movement rules can shift it and ask the level controller whether
 * the new place fits. The rotation state and kick live in the figure and are lent to the rules as
 * a FigureTurn for each call. A falling copy must be given its base figure through Init before the
 * two comparisons with that base can succeed.
 */
#include "game/FigureObject.h"

#include <algorithm>
#include <cmath>

#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "platform/Random.h"

namespace kelvano {

namespace {

// The figure as the rules move it: its cells' local positions and its own
// world position, tried against the referee's board.
class Body final : public FigureBody {
 public:
  explicit Body(FigureObject& figure) : figure_(figure) {}

  std::vector<glm::vec3> Cells() const override {
    std::vector<glm::vec3> cells;
    cells.reserve(figure_.PartFigures().size());
    // A missing cell still fills its slot with zero, so index i keeps meaning cell i for
    // PlaceCells.
    for (const auto& cell : figure_.PartFigures())
      cells.push_back(cell ? cell->transform().localPosition() : glm::vec3(0));
    return cells;
  }
  void PlaceCells(const std::vector<glm::vec3>& local) override {
    const auto& cells = figure_.PartFigures();
    // The level data promises one position per cell; a short list leaves the rest where they are.
    const size_t count = std::min(local.size(), cells.size());
    for (size_t i = 0; i < count; ++i)
      if (PartFigure* cell = cells[i].get()) cell->transform().SetLocalPosition(local[i]);
  }
  void Move(const glm::vec3& offset) override {
    engine::Transform& t = figure_.transform();
    t.SetPosition(t.position() + offset);
  }
  bool Fits() const override {
    // Without a board there is nothing to collide with.
    auto* controller = KelvanoGame::Instance().LevelController();
    return !controller || controller->GetCubePositionFromScene();
  }

 private:
  FigureObject& figure_;
};

}  // namespace

FigureObject* FigureObject::MakeCopy(engine::GameObject* parent) const {
  if (!_template) return nullptr;
  return _template(parent).GetComponent<FigureObject>();
}

void FigureObject::Init(FigureObject* baseFigureObject) {
  _baseFigureObject = engine::Ref<FigureObject>(baseFigureObject);
  gameObject().SetActive(true);
  _bubbleItem.Init();
  // The board test in Body::Fits passes no figure, so the controller is told of this copy before
  // the spins below start asking it.
  if (auto* controller = KelvanoGame::Instance().LevelController()) controller->AddFallFigure(this);
  const int spins = engine::Random::Range(kFirstSpins, kLastSpins + 1);
  for (int i = 0; i < spins; ++i) RotateLeft();
}

void FigureObject::Init() { _bubbleItem.InitColor(); }

// The rules change the cells and position through Body, but the state and kick only in the local
// turn, so both must be written back.
void FigureObject::RotateLeft() {
  Body body(*this);
  FigureTurn turn{_currentAngelType, _movingHelper};
  kelvano::RotateLeft(body, turn, _default, _offsetPositionsList);
  _currentAngelType = turn.angel;
  _movingHelper = turn.movingHelper;
}

void FigureObject::SetAngel(AngelTypeEnum angel) {
  Body body(*this);
  FigureTurn turn{_currentAngelType, _movingHelper};
  kelvano::SetAngel(body, turn, _default, angel);
  // Only the state is taken back; the kick keeps its old value.
  _currentAngelType = turn.angel;
}

// The kick is just recorded and moves nothing here, so worldPosition must be the final place.
void FigureObject::PlaceAt(AngelTypeEnum angel, glm::vec3 worldPosition, glm::vec3 movingHelper) {
  SetAngel(angel);
  transform().SetPosition(worldPosition);
  _movingHelper = movingHelper;
}

void FigureObject::SetAngel0() { SetAngel(AngelTypeEnum::Angel0); }
void FigureObject::SetAngel90() { SetAngel(AngelTypeEnum::Angel90); }
void FigureObject::SetAngel180() { SetAngel(AngelTypeEnum::Angel180); }
void FigureObject::SetAngel270() { SetAngel(AngelTypeEnum::Angel270); }

MoveResult FigureObject::Move(glm::vec3 offset) {
  Body body(*this);
  return MoveFigure(body, offset);
}

void FigureObject::SetDownColor() {
  for (const auto& cell : _partFigures)
    if (cell) cell->SetColor();
}

namespace {

// The squares of a figure's cells, in column then row order.
std::vector<glm::ivec2> Squares(const FigureObject& f) {
  std::vector<glm::ivec2> out;
  for (const auto& cell : f.PartFigures())
    if (cell) {
      const glm::vec3 p = cell->transform().position();
      // Rounds to the nearest square, as a plain cast would turn 2.999 into 2.
      out.push_back({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))});
    }
  // Cell order differs between rotation states; sorting lets equal shapes match index by index.
  std::sort(out.begin(), out.end(), [](auto a, auto b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  return out;
}

}  // namespace

bool FigureObject::LinesUpWithBase() const {
  const FigureObject* base = _baseFigureObject.get();
  if (!base) return false;
  const auto a = Squares(*this), b = Squares(*base);
  if (a.size() != b.size() || a.empty()) return false;
  // Copy squares (1,5),(2,5) over base squares (1,2),(2,2) give 3 for each pair, so they line up;
  // a negative value means the copy is already below its base.
  const int dy = a[0].y - b[0].y;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y - b[i].y != dy) return false;
  return dy >= 0;
}

bool FigureObject::CheckSuccess() const {
  const FigureObject* base = _baseFigureObject.get();
  if (!base) return false;
  std::vector<glm::vec3> cells, ghost;
  for (const auto& cell : _partFigures) {
    // A cell that is gone lies on nothing.
    if (!cell) return false;
    cells.push_back(cell->transform().position());
  }
  // A missing base cell is left out of the target, while a missing copy cell has already failed
  // the check.
  for (const auto& target : base->_partFigures)
    if (target) ghost.push_back(target->transform().position());
  return CoversGhost(cells, ghost);
}

void FigureObject::Hide() {
  gameObject().SetActive(false);
  // The bubbles' own objects go off too, so reactivating the figure alone does not bring them
  // back.
  for (const auto& bubble : _bubbleItem.BubblesItem())
    if (bubble) bubble->gameObject().SetActive(false);
}

}  // namespace kelvano
