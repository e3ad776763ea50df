#include "platform/Render.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float QuadShift(const Quad& a, const Quad& b) {
  float most = 0;
  for (int k = 0; k < 4; ++k) {
    const glm::vec2 d = glm::abs(a.p[k] - b.p[k]);
    most = std::max({most, d.x, d.y});
  }
  return most;
}

// Everything of a shape but its placement: its pixel radius and view depth go
// with the placement (a scaled panel has a scaled corner).
bool SameButPlace(const ShapeItem& a, const ShapeItem& b) {
  return a.kind == b.kind && a.color == b.color && a.highlight == b.highlight && a.shadow == b.shadow &&
         a.pressed == b.pressed && a.icon == b.icon;
}

// A scroll view's cut moves with its panel (a pop-up growing in).
float ClipShift(const glm::vec4& a, const glm::vec4& b) {
  const glm::vec4 d = glm::abs(a - b);
  return std::max({d.x, d.y, d.z, d.w});
}

float ShapeShift(const ShapeItem& a, const ShapeItem& b) {
  if (!SameButPlace(a, b) || (a.clip.z > 0) != (b.clip.z > 0)) return -1;
  return std::max({QuadShift(a.quad, b.quad), std::abs(a.radius - b.radius), ClipShift(a.clip, b.clip)});
}

// A label's laid-out pieces follow its rectangle and size, so they are part
// of its placement.
float TextShift(const TextItem& a, const TextItem& b) {
  if (!(a.runs == b.runs) || a.align != b.align || a.valign != b.valign || a.wrap != b.wrap || a.bold != b.bold ||
      a.opacity != b.opacity || (a.clip.z > 0) != (b.clip.z > 0))
    return -1;
  const glm::vec4 d = glm::abs(a.rect - b.rect);
  return std::max({d.x, d.y, d.z, d.w, std::abs(a.fontSize - b.fontSize), ClipShift(a.clip, b.clip)});
}

}  // namespace

float LargestShift(const RenderList& before, const RenderList& after) {
  if (before.size != after.size || before.clear != after.clear || before.world.size() != after.world.size() ||
      before.ui.size() != after.ui.size())
    return -1;
  float most = 0;
  for (size_t i = 0; i < before.world.size(); ++i) {
    const float s = ShapeShift(before.world[i], after.world[i]);
    if (s < 0) return -1;
    most = std::max(most, s);
  }
  for (size_t i = 0; i < before.ui.size(); ++i) {
    const UiItem& a = before.ui[i];
    const UiItem& b = after.ui[i];
    if (a.index() != b.index()) return -1;
    const float s = std::holds_alternative<ShapeItem>(a) ? ShapeShift(std::get<ShapeItem>(a), std::get<ShapeItem>(b))
                                                         : TextShift(std::get<TextItem>(a), std::get<TextItem>(b));
    if (s < 0) return -1;
    most = std::max(most, s);
  }
  return most;
}

namespace {

// The rectangle an opaque upright plain shape paints; false for any other.
bool OpaqueRect(const ShapeItem& shape, glm::vec2& lo, glm::vec2& hi) {
  const bool plain = shape.kind == ShapeKind::Rect || (shape.kind == ShapeKind::RoundedRect && shape.radius <= 0);
  if (!plain || shape.color.a < 1) return false;
  lo = shape.quad.p[0];
  hi = lo;
  for (const glm::vec2& p : shape.quad.p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // Upright: every corner on a corner of the bounding box, the four of them
  // distinct (opposite corners across both diagonals).
  const glm::vec2* q = shape.quad.p;
  for (int k = 0; k < 4; ++k)
    if ((q[k].x != lo.x && q[k].x != hi.x) || (q[k].y != lo.y && q[k].y != hi.y)) return false;
  for (int k = 0; k < 2; ++k)
    if (q[k].x == q[k + 2].x || q[k].y == q[k + 2].y) return false;
  return q[0] != q[1] && q[1] != q[2];
}

}  // namespace

bool HidesTarget(const std::vector<UiItem>& items, glm::vec2 size) {
  std::vector<std::pair<float, float>> bands;  // rows painted across the whole width
  for (const UiItem& item : items) {
    const ShapeItem* shape = std::get_if<ShapeItem>(&item);
    glm::vec2 lo, hi;
    // A cut shape paints less than its rectangle.
    if (shape && shape->clip.z <= 0 && OpaqueRect(*shape, lo, hi) && lo.x <= 0 && hi.x >= size.x)
      bands.emplace_back(lo.y, hi.y);
  }
  std::sort(bands.begin(), bands.end());
  float covered = 0;  // every row above this is painted
  for (const auto& [top, bottom] : bands) {
    if (top > covered) break;
    covered = std::max(covered, bottom);
  }
  return !bands.empty() && covered >= size.y;
}

float EstimateTextMeasurer::MeasureWidth(const std::string& text, float fontSize, bool bold) {
  // Count code points, not bytes: Cyrillic takes two bytes a letter.
  int chars = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;
  return static_cast<float>(chars) * fontSize * (bold ? 0.6f : 0.55f);
}

}  // namespace engine
