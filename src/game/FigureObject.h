#pragma once
// A tetromino-like figure: its cells, their layouts in the four rotation
// states, the wall kicks and the bubbles it carries. A base figure sits where
// it belongs in the finished toy; a falling copy must land on its cells.
#include <array>
#include <vector>

#include "game/BubblePopitModel.h"
#include "game/LevelAssets.h"
#include "game/ObjectWorld.h"
#include "game/PartFigure.h"
#include "game/PlayRules.h"
#include "platform/Object.h"
#include "platform/Templates.h"

namespace kelvano {

class FigureObject : public ObjectWorld {
 public:
  using AngelFigure = kelvano::AngelFigure;

  // Scene data.
  TypeFigureEnum _typeFigure = TypeFigureEnum::One;
  std::vector<engine::Ref<PartFigure>> _partFigures;
  std::array<AngelFigure, 4> _default;  // indexed by AngelTypeEnum
  std::vector<glm::vec3> _offsetPositionsList;
  BubblePopitModel _bubbleItem;
  // Builds a full duplicate of this figure (cells, bubbles, colours) under a
  // parent: how the falling model makes a copy.
  engine::Templates::Factory _template;

  const std::vector<engine::Ref<PartFigure>>& PartFigures() const { return _partFigures; }
  const BubblePopitModel& BubbleItem() const { return _bubbleItem; }
  BubblePopitModel& BubbleItem() { return _bubbleItem; }
  AngelTypeEnum CurrentAngelType() const { return _currentAngelType; }
  glm::vec3 MovingHelper() const { return _movingHelper; }
  FigureObject* BaseFigureObject() const { return _baseFigureObject.get(); }

  // A fresh duplicate under `parent`, or null when the figure has no template.
  FigureObject* MakeCopy(engine::GameObject* parent) const;

  // Prepares a freshly made falling copy of `baseFigureObject`.
  void Init(FigureObject* baseFigureObject);
  // Prepares a base figure: coloured bubbles that never report.
  void Init();

  // Next rotation state, with wall kicks; nothing changes when no place fits.
  void RotateLeft();
  // Moves the figure by `offset` if the board lets it (one fall step, a key's
  // sideways step); says whether it moved, was refused or landed.
  MoveResult Move(glm::vec3 offset);
  // Forced states: no board test, the position and the kick stay as they are.
  void SetAngel0();
  void SetAngel90();
  void SetAngel180();
  void SetAngel270();
  void SetAngel(AngelTypeEnum angel);
  // Puts a copy back where a saved play had it: the rotation state's layout,
  // the world position and the kick of that state, with no board test.
  void PlaceAt(AngelTypeEnum angel, glm::vec3 worldPosition, glm::vec3 movingHelper);

  void SetDownColor();
  // Whether every cell lies on a cell of the base figure.
  bool CheckSuccess() const;
  // Whether this copy, moved straight down, would cover its base figure's
  // cells: the same columns, in a rotation state of the same shape.
  bool LinesUpWithBase() const;
  void Hide();

 private:

  AngelTypeEnum _currentAngelType = AngelTypeEnum::Angel0;
  glm::vec3 _movingHelper{0, 0, 0};
  engine::Ref<FigureObject> _baseFigureObject;
};

}  // namespace kelvano
