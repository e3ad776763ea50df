/*
 * Gives a cell its ghost material while keeping its hue, finding the new instances by the name
 * they share with their source.
 */
#include "game/PartFigure.h"

#include "game/GhostLook.h"

namespace kelvano {

// Cuts at the first suffix, so "Block (Instance) (Instance)" also becomes "Block".
std::string MaterialBaseName(const std::string& instanceName) {
  static const std::string kInstance = " (Instance)";
  const auto cut = instanceName.find(kInstance);
  return cut == std::string::npos ? instanceName : instanceName.substr(0, cut);
}

void PartFigure::SetColor() {
  engine::MeshRenderer* renderer = _meshRenderer.get();
  if (!renderer) return;
  auto& current = renderer->materials();
  if (current.empty()) return;
  // Read before the swap below, which replaces the materials this hue comes from.
  const engine::Color color = current.front().GetColor("_Color");

  renderer->SetSharedMaterials(std::vector<engine::Material>(current.size(), _secondMaterial));
  for (engine::Material& material : renderer->materials()) {
    if (MaterialBaseName(material.name) != _secondMaterial.name) continue;
    const float alpha = material.GetColor("_Color").a;
    const engine::Color ghost(color.r, color.g, color.b, alpha);
    material.SetColor("_Color", _backColor.a > 0 ? GhostColor(ghost, alpha, _backColor) : ghost);
  }
}

}  // namespace kelvano
