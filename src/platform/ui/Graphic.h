#pragma once
// Something an interface object draws: an image or a label. A graphic is drawn
// in its object's rectangle; it takes presses there when raycastTarget is on
// (and its object is active, the graphic enabled, and no CanvasGroup above has
// blocksRaycasts off).
#include <glm/glm.hpp>
#include <vector>

#include "platform/Render.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiGeometry.h"

namespace engine {

class RectTransform;

// What a graphic needs to turn its frame into pixels.
struct UiDrawContext {
  UiFrame frame;               // the object's placement in canvas units
  float pixelsPerUnit = 1;     // the canvas scale factor
  glm::vec2 screenSize{0, 0};  // pixels
  float opacity = 1;           // product of the CanvasGroup alphas above
  Color tint{1, 1, 1, 1};      // a control's pressed or disabled look
  ITextMeasurer* measurer = nullptr;  // lays labels out; null: the estimate

  // Canvas units → render-list pixels (y down).
  glm::vec2 ToPixels(glm::vec2 canvas) const {
    return {canvas.x * pixelsPerUnit, screenSize.y - canvas.y * pixelsPerUnit};
  }
};

class Graphic : public UIBehaviour {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  // Less opaque than this, a graphic changes no pixel of an 8-bit target: it is not drawn.
  static constexpr float kInvisibleAlpha = 1.0f / 512.0f;

  UiKind uiKind() const override { return UiKind::Graphic; }

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  RectTransform* rectTransform() const;

  // Appends this graphic's items; called in drawing order.
  virtual void Draw(const UiDrawContext& ctx, std::vector<UiItem>& out) = 0;
  // Whether a press at `local` (relative to the pivot) lands on this graphic.
  virtual bool HitTest(glm::vec2 local, const UiRect& rect) const { return rect.Contains(local); }

  // Set by the layout pass from the control that targets this graphic; valid
  // for that pass only.
  void SetPassTint(Color tint, unsigned pass) {
    tint_ = tint;
    tintPass_ = pass;
  }
  Color PassTint(unsigned pass) const { return tintPass_ == pass ? tint_ : Color(1, 1, 1, 1); }

 private:
  Color tint_{1, 1, 1, 1};
  unsigned tintPass_ = 0;
};

}  // namespace engine
