#pragma once
// The layout rectangle of an interface object, with the usual anchor semantics:
// the anchors pick two points of the parent's rectangle (fractions of it), the
// size is the distance between them plus sizeDelta, and the pivot lands at the
// anchors' pivot-weighted point plus anchoredPosition. The object's Transform
// adds to that: localPosition (x, y) as a further offset, localScale (x, y) and
// localRotation about the pivot, so scale and rotation tweens work on interface
// objects as on world ones. Children of an object without a RectTransform see
// it as a stretch-to-parent rectangle.
#include <glm/glm.hpp>

#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiGeometry.h"

namespace engine {

class Canvas;

class RectTransform : public UIBehaviour {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0, 0};
  glm::vec2 sizeDelta{100, 100};

  UiKind uiKind() const override { return UiKind::RectTransform; }

  // The object's RectTransform, added when missing.
  static RectTransform& Of(GameObject& object);

  // Edges relative to the anchors: offsetMin is the lower-left corner's offset
  // from anchorMin, offsetMax the upper-right corner's from anchorMax.
  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
  void SetOffsetMin(glm::vec2 value);
  void SetOffsetMax(glm::vec2 value);
  // Anchors (0,0)-(1,1) with zero offsets: the rectangle covers its parent.
  void StretchToParent();
  // Size along one axis (0 = x, 1 = y) whatever the anchors.
  void SetSizeWithCurrentAnchors(int axis, float size, glm::vec2 screenSize);
  void SetSizeWithCurrentAnchors(int axis, float size);

  // Local rectangle relative to the pivot, in canvas units (x, y = lower-left).
  // The forms without a screen size use the running engine's screen.
  UiRect rect(glm::vec2 screenSize) const;
  UiRect rect() const;
  // Placement on the canvas computed now from the hierarchy.
  UiFrame Frame(glm::vec2 screenSize) const;
  void GetCanvasCorners(glm::vec2 out[4], glm::vec2 screenSize) const;
  // Corners in screen pixels, y up: bottom-left, bottom-right, top-right, top-left.
  void GetScreenCorners(glm::vec2 out[4], glm::vec2 screenSize) const;
  // Axis-aligned bounds in screen pixels, y up from the bottom-left.
  UiRect GetScreenRect(glm::vec2 screenSize) const;
  UiRect GetScreenRect() const;
  bool ContainsScreenPoint(glm::vec2 screenPoint, glm::vec2 screenSize) const;
  // Screen point (pixels, y up) → local point relative to the pivot; false when
  // the object is scaled to nothing.
  bool ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2 screenSize, glm::vec2& local) const;
  // The root canvas above this object (its own when it is one), or null.
  Canvas* canvas() const;
};

namespace ui {
// The screen size of the running engine (720 x 1280 without one).
glm::vec2 CurrentScreenSize();
// The frame of the root canvas for a screen: canvas-sized, pivot in the middle.
UiFrame CanvasRootFrame(glm::vec2 canvasSize);
// A child's frame inside its parent's. `rt` may be null (stretch to parent);
// `extraScale` is the press feedback of a control.
UiFrame ChildFrame(const UiFrame& parent, const RectTransform* rt, const Transform& transform,
                   float extraScale = 1.0f);
// The frame of any object computed from its root canvas down, with the root
// canvas (or null when there is none: then a virtual full-screen canvas is used)
// and the canvas-unit-to-pixel factor.
UiFrame ComputeFrame(const GameObject& object, glm::vec2 screenSize, Canvas** rootCanvas = nullptr,
                     float* pixelsPerUnit = nullptr);
}  // namespace ui

}  // namespace engine
