/*
 * Turns the height scale that BubbleItemPart animates into the renderer's pressed value.
 */
#include "game/BubblePressLook.h"

#include <algorithm>

namespace kelvano {

void BubblePressLook::LateUpdate() {
  engine::MeshRenderer* renderer = _meshRenderer.get();
  if (!renderer) return;
  const float range = 1.0f - _flatScaleY;
  // A flat height of 1 or more leaves no range to divide by.
  if (range <= 0) {
    renderer->pressed = 1;
    return;
  }
  const float height = transform().localScale().y;
  // With the default flat height, 0.8 gives 0.2 / 0.632, about 0.32.
  renderer->pressed = std::clamp((1.0f - height) / range, 0.0f, 1.0f);
}

}  // namespace kelvano
