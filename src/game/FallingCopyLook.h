#pragma once
// What the player sees around the falling copy, beyond the copy itself: its
// ghost glows while the copy lines up with it (the same columns, a rotation
// state of the same shape), so two states that look alike but sit a column
// apart can be told from each other; and no cell of the copy shows above the
// spawn row, where the top bar with the level title is.
#include <vector>

#include "platform/Object.h"
#include "platform/World.h"

namespace kelvano {

class FigureObject;
class ModelLevel;

class FallingCopyLook : public engine::Component {
 public:
  // Scene data.
  engine::Ref<ModelLevel> _modelLevel;
  // Per base figure, in falling order: the outline of each of its cells.
  std::vector<std::vector<engine::Ref<engine::MeshRenderer>>> _glows;
  float _glowPulseSeconds = 0.8f;

  void LateUpdate() override;

  // Whether the ghost of base figure `index` shows its glow now.
  bool IsGlowing(size_t index) const;

 private:
  static void ShowCells(const FigureObject& copy, float ceiling);

  engine::Ref<FigureObject> _veiled;       // the copy whose top cells may be hidden
  engine::Ref<FigureObject> _lastFalling;  // the copy that fell last
};

}  // namespace kelvano
