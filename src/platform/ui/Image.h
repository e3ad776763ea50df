#pragma once
// A filled shape or an icon in the object's rectangle.
//   sprite empty:  `shape` in `color` (Rect becomes RoundedRect with a corner radius)
//   sprite set:    the named icon ("coin", "gear", "lock", ...) tinted by `color`
// A filled image (fillMethod not None) shows only `fillAmount` of its rectangle,
// from the left or bottom edge (fillOrigin 0) or the right or top edge (1); it
// still takes presses over its whole rectangle.
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

enum class FillMethod : unsigned char { None, Horizontal, Vertical };

class Image : public Graphic {
 public:
  std::string sprite;
  ShapeKind shape = ShapeKind::Rect;
  float cornerRadius = 0;       // canvas units
  bool preserveAspect = false;  // draw the icon square, centred in the rectangle
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;
  float fillAmount = 1;
  Color highlight{1, 1, 1, 0};  // Block and Bubble shapes
  Color shadow{0, 0, 0, 0};

  void Draw(const UiDrawContext& ctx, std::vector<UiItem>& out) override;
  // The local rectangle actually drawn (after fill and aspect).
  UiRect DrawnRect(const UiRect& rect) const;
};

}  // namespace engine
