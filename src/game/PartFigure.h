#pragma once
// One cell of a figure: the square it occupies on the board and its look.
#include "platform/Object.h"
#include "platform/World.h"

namespace kelvano {

class PartFigure : public engine::Component {
 public:
  // Scene data.
  engine::Ref<engine::MeshRenderer> _meshRenderer;
  engine::Material _secondMaterial;  // the see-through ghost look
  // What the ghost is seen against; an alpha of 0 when nothing is known of it.
  engine::Color _backColor{0, 0, 0, 0};

  // Ghost look: the ghost material, in this cell's hue with the ghost's own
  // alpha, darkened where it would not stand out from `_backColor`.
  void SetColor();
};

// Cuts a renderer's instance name back to the name of the material it came from.
std::string MaterialBaseName(const std::string& instanceName);

}  // namespace kelvano
