/*
 * Turns an image into at most one ShapeItem. Draw settles the colour from tint and group opacity,
 * lets DrawnRect cut the rectangle by fill and aspect, then carries the corners through the frame
 * into render-list pixels. It appends nothing when the result would be invisible or without area.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

UiRect Image::DrawnRect(const UiRect& rect) const {
  UiRect r = rect;
  if (fillMethod != FillMethod::None) {
    float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    float full = r.size[axis];
    r.size[axis] = full * fill;
    if (fillOrigin == 1) r.min[axis] += full - r.size[axis];
  }
  if (preserveAspect && !sprite.empty()) {
    // Works on the rectangle left after filling: 200 x 100 becomes a 100 x 100 square moved 50 to
    // the right.
    float side = std::min(r.size.x, r.size.y);
    r.min += (r.size - glm::vec2(side)) * 0.5f;
    r.size = glm::vec2(side);
  }
  return r;
}

void Image::Draw(const UiDrawContext& ctx, std::vector<UiItem>& out) {
  Color c = color * ctx.tint;
  c.a *= ctx.opacity;
  if (c.a < Graphic::kInvisibleAlpha) return;
  UiRect r = DrawnRect(ctx.frame.rect);
  if (r.size.x <= 0 || r.size.y <= 0) return;

  ShapeItem item;
  glm::vec2 a = r.min, b = r.max();
  item.quad.p[0] = ctx.ToPixels(ctx.frame.ToCanvas({a.x, a.y}));
  item.quad.p[1] = ctx.ToPixels(ctx.frame.ToCanvas({b.x, a.y}));
  item.quad.p[2] = ctx.ToPixels(ctx.frame.ToCanvas({b.x, b.y}));
  item.quad.p[3] = ctx.ToPixels(ctx.frame.ToCanvas({a.x, b.y}));
  glm::vec2 e1 = item.quad.p[1] - item.quad.p[0], e2 = item.quad.p[3] - item.quad.p[0];
  // The cross product of two edges is the quad's area in pixels. It catches a zero scale, which
  // the size check above misses because local sizes are unscaled.
  if (std::abs(e1.x * e2.y - e1.y * e2.x) < 1e-3f) return;  // scaled to nothing

  if (!sprite.empty()) {
    item.kind = ShapeKind::Icon;
    item.icon = sprite;
  } else {
    item.kind = shape == ShapeKind::Rect && cornerRadius > 0 ? ShapeKind::RoundedRect : shape;
  }
  if (cornerRadius > 0) {
    glm::vec2 axis = ctx.frame.AxisScale() * ctx.pixelsPerUnit;
    float px = cornerRadius * std::min(axis.x, axis.y);
    // Half the shorter side is the largest radius that fits: 20 units at factor 1.5 ask for 30
    // pixels, but a quad 40 pixels high allows 20.
    float limit = 0.5f * std::min(glm::length(e1), glm::length(e2));
    item.radius = std::min(px, limit);
  }
  item.color = c;
  item.highlight = highlight;
  item.shadow = shadow;
  // Both fade with the groups above but take no control tint.
  item.highlight.a *= ctx.opacity;
  item.shadow.a *= ctx.opacity;
  out.emplace_back(std::move(item));
}

}  // namespace engine
