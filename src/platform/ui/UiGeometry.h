#pragma once
// Plain geometry of the interface layer.
//
// Canvas units: the reference layout (720 x 1280 in portrait) scaled to fit the
// screen; origin at the canvas's bottom-left corner, y up. Screen points (input,
// RectTransform::GetScreenRect) are pixels with y up from the bottom-left; the
// render list alone uses y down from the top-left.
#include <glm/glm.hpp>

namespace engine {

struct UiRect {
  glm::vec2 min{0, 0};
  glm::vec2 size{0, 0};

  float x() const { return min.x; }
  float y() const { return min.y; }
  float width() const { return size.x; }
  float height() const { return size.y; }
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  bool operator==(const UiRect&) const = default;
};

// Where one interface object lies: a 2D affine map from its local space (origin
// at its pivot, canvas units) to canvas space, and its rectangle in local space.
struct UiFrame {
  glm::mat3 toCanvas{1.0f};
  UiRect rect;

  glm::vec2 ToCanvas(glm::vec2 local) const {
    glm::vec3 p = toCanvas * glm::vec3(local, 1.0f);
    return {p.x, p.y};
  }
  // False when the map is degenerate (an object scaled to zero).
  bool ToLocal(glm::vec2 canvas, glm::vec2& local) const;
  // Corners bottom-left, bottom-right, top-right, top-left, in canvas units.
  void Corners(glm::vec2 out[4]) const;
  // Lengths of the local x and y axes in canvas space (the net scale).
  glm::vec2 AxisScale() const;
};

}  // namespace engine
