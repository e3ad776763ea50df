/*
 * Maps points between a frame's local space and the canvas through its affine matrix.
 */
#include "platform/ui/UiGeometry.h"

#include <cmath>

namespace engine {

bool UiFrame::ToLocal(glm::vec2 canvas, glm::vec2& local) const {
  float det = glm::determinant(glm::mat2(glm::vec2(toCanvas[0]), glm::vec2(toCanvas[1])));
  // The determinant is the area scale: about 0.0001 on both axes gives 1e-8. Below that nothing is
  // inverted and `local` stays unwritten.
  if (std::abs(det) < 1e-8f) return false;
  glm::vec3 p = glm::inverse(toCanvas) * glm::vec3(canvas, 1.0f);
  local = {p.x, p.y};
  return true;
}

void UiFrame::Corners(glm::vec2 out[4]) const {
  glm::vec2 a = rect.min, b = rect.max();
  out[0] = ToCanvas({a.x, a.y});
  out[1] = ToCanvas({b.x, a.y});
  out[2] = ToCanvas({b.x, b.y});
  out[3] = ToCanvas({a.x, b.y});
}

glm::vec2 UiFrame::AxisScale() const {
  return {glm::length(glm::vec2(toCanvas[0])), glm::length(glm::vec2(toCanvas[1]))};
}

}  // namespace engine
