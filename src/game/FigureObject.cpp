#include "game/FigureObject.h"

#include <algorithm>
#include <cmath>

#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "platform/Random.h"

namespace kelvano {

bool VectorEquals(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d) < 9.99999944e-11f;
}

namespace {

AngelTypeEnum NextAngel(AngelTypeEnum angel) {
  return angel == AngelTypeEnum::Angel270 ? AngelTypeEnum::Angel0
                                          : static_cast<AngelTypeEnum>(static_cast<int>(angel) + 1);
}

AngelTypeEnum PreviousAngel(AngelTypeEnum angel) {
  return angel == AngelTypeEnum::Angel0 ? AngelTypeEnum::Angel270
                                        : static_cast<AngelTypeEnum>(static_cast<int>(angel) - 1);
}

}  // namespace

FigureObject* FigureObject::MakeCopy(engine::GameObject* parent) const {
  if (!_template) return nullptr;
  return _template(parent).GetComponent<FigureObject>();
}

void FigureObject::Init(FigureObject* baseFigureObject) {
  _baseFigureObject = engine::Ref<FigureObject>(baseFigureObject);
  gameObject().SetActive(true);
  _bubbleItem.Init();
  if (auto* controller = KelvanoGame::Instance().LevelController()) controller->AddFallFigure(this);
  const int spins = engine::Random::Range(2, 10);
  for (int i = 0; i < spins; ++i) RotateLeft();
}

void FigureObject::Init() { _bubbleItem.InitColor(); }

bool FigureObject::BoardFits() {
  // Without a board there is nothing to collide with.
  auto* controller = KelvanoGame::Instance().LevelController();
  return !controller || controller->GetCubePositionFromScene();
}

void FigureObject::RotateLeft() {
  std::vector<glm::vec3> remembered;
  remembered.reserve(_partFigures.size());
  for (const auto& cell : _partFigures)
    remembered.push_back(cell ? cell->transform().localPosition() : glm::vec3(0));

  _currentAngelType = NextAngel(_currentAngelType);
  ApplyLayout(_currentAngelType);

  engine::Transform& t = transform();
  t.SetPosition(t.position() - _movingHelper);

  if (BoardFits()) {
    _movingHelper = glm::vec3(0);
  } else {
    for (const glm::vec3& offset : _offsetPositionsList) {
      t.SetPosition(t.position() + offset);
      if (BoardFits()) {
        _movingHelper = offset;
        break;
      }
      t.SetPosition(t.position() - offset);
    }
  }

  if (BoardFits()) return;

  for (size_t i = 0; i < _partFigures.size(); ++i)
    if (PartFigure* cell = _partFigures[i].get()) cell->transform().SetLocalPosition(remembered[i]);
  _currentAngelType = PreviousAngel(_currentAngelType);
  t.SetPosition(t.position() + _movingHelper);
}

void FigureObject::ApplyLayout(AngelTypeEnum angel) {
  const auto& positions = _default[static_cast<size_t>(angel)].PositionsList;
  // The level data promises one position per cell; a short list leaves the rest where they are.
  const size_t count = std::min(positions.size(), _partFigures.size());
  for (size_t i = 0; i < count; ++i)
    if (PartFigure* cell = _partFigures[i].get()) cell->transform().SetLocalPosition(positions[i]);
}

void FigureObject::SetAngel0() {
  _currentAngelType = AngelTypeEnum::Angel0;
  ApplyLayout(_currentAngelType);
}
void FigureObject::SetAngel90() {
  _currentAngelType = AngelTypeEnum::Angel90;
  ApplyLayout(_currentAngelType);
}
void FigureObject::SetAngel180() {
  _currentAngelType = AngelTypeEnum::Angel180;
  ApplyLayout(_currentAngelType);
}
void FigureObject::SetAngel270() {
  _currentAngelType = AngelTypeEnum::Angel270;
  ApplyLayout(_currentAngelType);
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
      out.push_back({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))});
    }
  std::sort(out.begin(), out.end(), [](auto a, auto b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  return out;
}

}  // namespace

bool FigureObject::LinesUpWithBase() const {
  const FigureObject* base = _baseFigureObject.get();
  if (!base) return false;
  const auto a = Squares(*this), b = Squares(*base);
  if (a.size() != b.size() || a.empty()) return false;
  const int dy = a[0].y - b[0].y;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y - b[i].y != dy) return false;
  return dy >= 0;
}

bool FigureObject::CheckSuccess() const {
  const FigureObject* base = _baseFigureObject.get();
  if (!base) return false;
  int placed = 0;
  for (const auto& cell : _partFigures) {
    if (!cell) continue;
    const glm::vec3 position = cell->transform().position();
    for (const auto& target : base->_partFigures)
      if (target && VectorEquals(position, target->transform().position())) {
        ++placed;
        break;
      }
  }
  return placed == static_cast<int>(_partFigures.size());
}

void FigureObject::Hide() {
  gameObject().SetActive(false);
  for (const auto& bubble : _bubbleItem.BubblesItem())
    if (bubble) bubble->gameObject().SetActive(false);
}

}  // namespace kelvano
