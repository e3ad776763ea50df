/*
 * Turns shape items into coloured triangles and draws them with SDL_RenderGeometry. Add picks a
 * builder by kind; the builder makes a Frame from the item's quad, lays out an outline in the
 * frame's 0 to 1 uv space, maps it to the screen and appends vertices and indices to mesh_, which
 * DrawMesh later draws and empties. Soft edges are extra strips of triangles that fade to zero
 * alpha. The builders share the scratch vectors uvA_, uvB_, ptsA_, ptsB_ and normals_, so a helper
 * call can overwrite an outline its caller still holds.
 */
#include "platform/sdl/SdlShapes.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {
constexpr float kPi = 3.14159265358979f;
// Light falls from the top-left of the screen (y grows downwards), whatever
// way a shape is turned or mirrored, so a flipped toy still reads as lit.
const glm::vec2 kLight = glm::normalize(glm::vec2(-1.0f, -1.0f));

// Gives a zero vector for a length near zero instead of dividing by it. Callers rely on this:
// Normals reads zero as a repeated point, and the shading code gets a light factor of 0, which is
// the plain base colour.
glm::vec2 SafeNormalize(glm::vec2 v) {
  float len = glm::length(v);
  return len > 1e-6f ? v / len : glm::vec2(0);
}

// t is not clamped, so callers must keep it between 0 and 1.
Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

// A side colour takes its hue from the authored colour and its opacity from the
// shape, so a see-through ghost stays see-through at its edges.
Color SideColor(const Color& given, const Color& base, const Color& fallback) {
  // An alpha of zero stands for a side colour that was not given. Otherwise the two alphas
  // multiply: a base of 0.4 with a side colour of 0.5 gives 0.2.
  if (given.a <= 0.0f) return fallback;
  return {given.r, given.g, given.b, base.a * given.a};
}

SDL_Color WithAlpha(SDL_Color c, Uint8 a) {
  c.a = a;
  return c;
}
}  // namespace

// Each entry of layers tells how far the opaque and the blended index lists had grown when that
// layer ended. Inside a layer the opaque triangles go first, without blending, and the blended
// ones after them; a later layer then paints over both. Shapes that overlap and need their order
// kept must therefore be in different layers.
void DrawMesh(SDL_Renderer* renderer, Mesh& mesh) {
  const int vertices = static_cast<int>(mesh.vertices.size());
  glm::ivec2 from(0);
  auto draw = [&](glm::ivec2 to) {
    if (to.x > from.x) {
      // With no texture, SDL_RenderGeometry takes its blend mode from the renderer's draw blend
      // mode, so it is set before each call.
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_RenderGeometry(renderer, nullptr, mesh.vertices.data(), vertices, mesh.opaque.data() + from.x, to.x - from.x);
    }
    if (to.y > from.y) {
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(renderer, nullptr, mesh.vertices.data(), vertices, mesh.blended.data() + from.y,
                         to.y - from.y);
    }
    from = to;
  };
  for (glm::ivec2 end : mesh.layers) draw(end);
  // Draws what was added after the last layer ended. When there is nothing, both counts equal from
  // and no call is made.
  draw(glm::ivec2(static_cast<int>(mesh.opaque.size()), static_cast<int>(mesh.blended.size())));
  mesh.Clear();
}

SDL_Color ToSdlColor(const Color& c) {
  // Adding 0.5 before the cast rounds to nearest: 0.5 becomes 128, and 1.0 becomes 255.5, which is
  // cut to 255 and still fits. The clamp keeps sums above 1 from wrapping round.
  auto channel = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return SDL_Color{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Moves each channel a share t of the way to white and leaves alpha alone: 0.2 with t 0.45 becomes
// 0.2 + 0.8 * 0.45 = 0.56. Darken is the same towards black, giving 0.11.
Color Lighten(const Color& c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
Color Darken(const Color& c, float t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }

// Stores the quad as a bilinear patch, o + u * du + v * dv + u * v * duv, so that (1, 1) lands on
// p2. duv is zero for a parallelogram and carries the skew of any other quad. The two lengths are
// averages of opposite sides.
Frame Frame::Of(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3) {
  Frame f;
  f.o = p0;
  f.du = p1 - p0;
  f.dv = p3 - p0;
  f.duv = p0 - p1 + p2 - p3;
  f.lenU = 0.5f * (glm::length(p1 - p0) + glm::length(p2 - p3));
  f.lenV = 0.5f * (glm::length(p3 - p0) + glm::length(p2 - p1));
  return f;
}

// The corners are scaled before the lengths are taken, so lenU and lenV are in the same units as
// the radii and stroke widths.
Frame Tessellator::MakeFrame(const Quad& q) const {
  return Frame::Of(q.p[0] * scale_, q.p[1] * scale_, q.p[2] * scale_, q.p[3] * scale_);
}

// Cuts a centred square out of a stretched frame, so icons keep their proportions. For a frame 200
// by 100 with a MinSide of 100, su is 0.5 and u runs from 0.25 to 0.75 while v keeps its full
// range. A side of zero length keeps a factor of 1 to avoid the division.
Frame Tessellator::SquareOf(const Frame& f) {
  float side = f.MinSide();
  float su = f.lenU > 0 ? side / f.lenU : 1.0f;
  float sv = f.lenV > 0 ? side / f.lenV : 1.0f;
  float u0 = 0.5f - su * 0.5f, u1 = 0.5f + su * 0.5f;
  float v0 = 0.5f - sv * 0.5f, v1 = 0.5f + sv * 0.5f;
  return Frame::Of(f.Map({u0, v0}), f.Map({u1, v0}), f.Map({u1, v1}), f.Map({u0, v1}));
}

// The returned index stays good as the mesh grows, while a pointer into mesh_.vertices may not,
// since push_back can move the storage.
int Tessellator::Vertex(glm::vec2 p, SDL_Color c) {
  SDL_Vertex v;
  v.position = SDL_FPoint{p.x, p.y};
  v.color = c;
  v.tex_coord = SDL_FPoint{0, 0};
  mesh_.vertices.push_back(v);
  return static_cast<int>(mesh_.vertices.size()) - 1;
}

void Tessellator::Triangle(int a, int b, int c) {
  const SDL_Vertex* v = mesh_.vertices.data();
  // The bitwise AND of three alphas is 255 only when all of them are 255, so one soft corner sends
  // the whole triangle to the blended list.
  std::vector<int>& out = (v[a].color.a & v[b].color.a & v[c].color.a) == 255 ? mesh_.opaque : mesh_.blended;
  out.push_back(a);
  out.push_back(b);
  out.push_back(c);
}

// The corners may be turned or mirrored, so the lowest and highest are searched for. The margin
// covers the soft edge plus one pixel.
glm::vec4 Tessellator::Bounds(const ShapeItem& s) const {
  glm::vec2 lo = s.quad.p[0] * scale_, hi = lo;
  for (int k = 1; k < 4; ++k) {
    lo = glm::min(lo, s.quad.p[k] * scale_);
    hi = glm::max(hi, s.quad.p[k] * scale_);
  }
  float margin = feather_ + 1.0f;
  return {lo.x - margin, lo.y - margin, hi.x + margin, hi.y + margin};
}

// The modulo joins the last rim vertex back to the first. The rim must sit at consecutive indices,
// beginning at first.
void Tessellator::Fan(int center, int first, int count) {
  for (int k = 0; k < count; ++k) Triangle(center, first + k, first + (k + 1) % count);
}

// Joins two runs of count vertices, point k to point k, with two triangles per edge. An open run
// of 4 points has 3 edges and 6 triangles; a closed one has 4 edges, the last wrapping to the
// start.
void Tessellator::Strip(int outer, int inner, int count, bool closed) {
  int edges = closed ? count : count - 1;
  for (int k = 0; k < edges; ++k) {
    int k1 = (k + 1) % count;
    Triangle(outer + k, outer + k1, inner + k);
    Triangle(inner + k, outer + k1, inner + k1);
  }
}

// Gives each point the offset that shifts both edges meeting there by one unit. On a closed
// outline the sign of the enclosed area turns the offsets outwards whichever way the points run;
// on an open line they merely stay on one side. The results are not unit vectors, because corners
// need a longer step.
void Tessellator::Normals(const glm::vec2* points, int count, bool closed, std::vector<glm::vec2>& out) const {
  out.assign(static_cast<size_t>(count), glm::vec2(0));
  if (count < 2) return;
  float area = 0;
  if (closed)
    for (int k = 0; k < count; ++k) {
      glm::vec2 a = points[k], b = points[(k + 1) % count];
      area += a.x * b.y - b.x * a.y;
    }
  float side = area < 0 ? -1.0f : 1.0f;
  int edges = closed ? count : count - 1;
  auto edgeNormal = [&](int e) {
    glm::vec2 d = points[(e + 1) % count] - points[e];
    return SafeNormalize(glm::vec2(d.y, -d.x)) * side;
  };
  // Rounded corners of zero radius repeat a point; such vertices take the
  // nearest real edges on either side so the fringe still wraps the corner.
  auto findEdge = [&](int start, int step) -> glm::vec2 {
    int e = start;
    for (int tries = 0; tries < count; ++tries) {
      // An open line has no edge before its first point or after its last, so the search ends with
      // zero and the caller uses the edge on the other side.
      if (!closed && (e < 0 || e >= edges)) return glm::vec2(0);
      int idx = ((e % count) + count) % count;
      glm::vec2 n = edgeNormal(idx);
      if (n != glm::vec2(0)) return n;
      e += step;
    }
    return glm::vec2(0);
  };
  for (int k = 0; k < count; ++k) {
    glm::vec2 prev = findEdge(k - 1, -1);
    glm::vec2 next = findEdge(k, 1);
    if (prev == glm::vec2(0)) prev = next;
    if (next == glm::vec2(0)) next = prev;
    glm::vec2 n = SafeNormalize(prev + next);
    // The line doubles back on itself here and the two normals cancel out, so one of them is used
    // as it is.
    if (n == glm::vec2(0)) n = next;
    // The step is 1 / cosHalf: at a right angle 1 / 0.707, about 1.41. The lower limit of 0.35
    // holds it to about 2.86, so a very sharp corner does not shoot out a spike.
    float cosHalf = std::max(glm::dot(n, next), 0.35f);
    out[k] = n / cosHalf;
  }
}

// Adds a copy of the outline, moved by feather_ and with alpha zero, and joins it to the vertices
// starting at first, so the colour fades out over that width. points must be the positions of
// those same vertices. normals_ is overwritten.
void Tessellator::Feather(int first, const glm::vec2* points, int count, bool closed, bool inward) {
  if (feather_ <= 0 || count < 2) return;
  Normals(points, count, closed, normals_);
  float sign = inward ? -1.0f : 1.0f;
  int fringe = static_cast<int>(mesh_.vertices.size());
  for (int k = 0; k < count; ++k) {
    // Copied by value, because the Vertex call below may move the vertex storage.
    SDL_Color c = mesh_.vertices[first + k].color;
    Vertex(points[k] + normals_[k] * (feather_ * sign), WithAlpha(c, 0));
  }
  Strip(fringe, first, count, closed);
}

namespace {
// Segments for an arc of `angle` radians whose chords stray at most a third of
// a pixel from the true curve; the software renderer pays for every triangle.
int ArcSegments(float radiusPx, float angle) {
  // A chord over an angle step strays from its arc by r * (1 - cos(step / 2)); solving that for
  // kError gives the step. At radius 10 the step is about 0.515, so a full circle takes 13
  // segments. The early return for tiny radii also keeps the argument of acos in range.
  constexpr float kError = 0.33f;
  if (radiusPx <= kError * 2) return 1;
  float step = 2.0f * std::acos(1.0f - kError / radiusPx);
  return static_cast<int>(std::ceil(angle / step));
}
}  // namespace

int Tessellator::CornerSegments(float radiusPx) { return std::clamp(ArcSegments(radiusPx, 0.5f * kPi), 2, 10); }

// Writes 4 * (segments + 1) points, corner by corner, whatever the radius. AddBlock counts on this
// to pair two outlines point by point. A zero radius repeats each corner point, which Normals
// copes with.
void Tessellator::RoundedOutline(const Frame& f, glm::vec4 box, float radiusPx, int segments,
                                 std::vector<glm::vec2>& out) const {
  out.clear();
  float w = box.z - box.x, h = box.w - box.y;
  // The radius is capped at half the box's shorter side, then turned into separate u and v radii
  // so corners look round in a stretched frame: 20 pixels in a 200 by 100 frame give 0.1 in u and
  // 0.2 in v.
  float r = std::max(0.0f, std::min({radiusPx, w * f.lenU * 0.5f, h * f.lenV * 0.5f}));
  float ru = f.lenU > 0 ? r / f.lenU : 0, rv = f.lenV > 0 ? r / f.lenV : 0;
  const glm::vec2 centers[4] = {{box.z - ru, box.y + rv}, {box.z - ru, box.w - rv}, {box.x + ru, box.w - rv},
                                {box.x + ru, box.y + rv}};
  for (int c = 0; c < 4; ++c) {
    float a0 = -0.5f * kPi + c * 0.5f * kPi;
    for (int k = 0; k <= segments; ++k) {
      float a = a0 + 0.5f * kPi * static_cast<float>(k) / static_cast<float>(segments);
      out.push_back(centers[c] + glm::vec2(std::cos(a) * ru, std::sin(a) * rv));
    }
  }
}

void Tessellator::EllipseOutline(glm::vec2 center, glm::vec2 radius, int segments, float a0, float a1, bool closed,
                                 std::vector<glm::vec2>& out) const {
  out.clear();
  // A closed outline leaves out the end point, which would repeat the first; an open one needs it
  // to reach a1.
  int points = closed ? segments : segments + 1;
  for (int k = 0; k < points; ++k) {
    float a = a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(segments);
    out.push_back(center + glm::vec2(std::cos(a), std::sin(a)) * radius);
  }
}

// Uses the longer side, so a flattened ellipse gets enough segments for its wide direction. A
// frame 100 pixels across needs 28, which the limits of a plain ellipse let through and those of a
// particle cut to 16.
int Tessellator::EllipseSegments(const Frame& f, float fraction, int lo, int hi) const {
  return std::clamp(ArcSegments(0.5f * std::max(f.lenU, f.lenV) * fraction, 2 * kPi), lo, hi);
}

void Tessellator::MapAll(const Frame& f, const std::vector<glm::vec2>& uv, std::vector<glm::vec2>& out) const {
  out.resize(uv.size());
  for (size_t k = 0; k < uv.size(); ++k) out[k] = f.Map(uv[k]);
}

// Fans from the centre, so every rim point must be visible from it in a straight line; otherwise
// triangles would spill outside the outline. Fewer than three points draw nothing.
void Tessellator::FillScreen(const glm::vec2* points, int count, glm::vec2 center, SDL_Color centerColor,
                             SDL_Color rimColor, bool feather) {
  if (count < 3) return;
  int c = Vertex(center, centerColor);
  int first = static_cast<int>(mesh_.vertices.size());
  for (int k = 0; k < count; ++k) Vertex(points[k], rimColor);
  Fan(c, first, count);
  if (feather) Feather(first, points, count, true, false);
}

void Tessellator::FillUv(const Frame& f, const std::vector<glm::vec2>& uv, glm::vec2 centerUv, const Color& color) {
  // The layer ends before anything is added, because DrawMesh would otherwise paint this fill's
  // opaque triangles ahead of blended ones that were added earlier and belong underneath.
  mesh_.EndLayer();
  MapAll(f, uv, ptsA_);
  SDL_Color c = ToSdlColor(color);
  FillScreen(ptsA_.data(), static_cast<int>(ptsA_.size()), f.Map(centerUv), c, c, true);
}

// Lays a solid band half the width to either side of the line, then a fading strip beyond each
// side. A width of 10 with a feather of 1 is solid to 5 and clear at 6. The ends of an open line
// are cut off square and have no soft edge. uv must stay unchanged during the call, and ptsA_ and
// normals_ are overwritten.
void Tessellator::StrokeUv(const Frame& f, const std::vector<glm::vec2>& uv, float widthPx, bool closed,
                           const Color& color) {
  int count = static_cast<int>(uv.size());
  if (count < 2 || widthPx <= 0) return;
  mesh_.EndLayer();
  MapAll(f, uv, ptsA_);
  Normals(ptsA_.data(), count, closed, normals_);
  SDL_Color c = ToSdlColor(color);
  SDL_Color clear = WithAlpha(c, 0);
  float half = widthPx * 0.5f;
  int left = static_cast<int>(mesh_.vertices.size());
  for (int k = 0; k < count; ++k) Vertex(ptsA_[k] + normals_[k] * half, c);
  int right = static_cast<int>(mesh_.vertices.size());
  for (int k = 0; k < count; ++k) Vertex(ptsA_[k] - normals_[k] * half, c);
  Strip(left, right, count, closed);
  if (feather_ > 0) {
    int leftFringe = static_cast<int>(mesh_.vertices.size());
    for (int k = 0; k < count; ++k) Vertex(ptsA_[k] + normals_[k] * (half + feather_), clear);
    int rightFringe = static_cast<int>(mesh_.vertices.size());
    for (int k = 0; k < count; ++k) Vertex(ptsA_[k] - normals_[k] * (half + feather_), clear);
    Strip(leftFringe, left, count, closed);
    Strip(right, rightFringe, count, closed);
  }
}

void Tessellator::Add(const ShapeItem& s) {
  if (s.color.a <= 0.0f) return;
  switch (s.kind) {
    case ShapeKind::Rect: AddRect(s); break;
    case ShapeKind::RoundedRect: AddRounded(s); break;
    case ShapeKind::Ellipse: AddEllipse(s, 12, 96); break;
    case ShapeKind::Block: AddBlock(s); break;
    case ShapeKind::Bubble: AddBubble(s); break;
    case ShapeKind::Icon: AddIcon(s); break;
    case ShapeKind::Particle: AddEllipse(s, 6, 16); break;
    case ShapeKind::Outline: AddOutline(s); break;
  }
}

void Tessellator::AddRect(const ShapeItem& s) {
  glm::vec2 p[4];
  for (int k = 0; k < 4; ++k) p[k] = s.quad.p[k] * scale_;
  constexpr float eps = 0.01f;
  // Accepts both an upright rectangle and one given a quarter turn, with either pair of opposite
  // sides lying level. Such edges need no softening; a tilted rectangle takes the feathered path
  // below.
  bool axisAligned = (std::abs(p[0].y - p[1].y) < eps && std::abs(p[2].y - p[3].y) < eps &&
                      std::abs(p[0].x - p[3].x) < eps && std::abs(p[1].x - p[2].x) < eps) ||
                     (std::abs(p[0].x - p[1].x) < eps && std::abs(p[2].x - p[3].x) < eps &&
                      std::abs(p[0].y - p[3].y) < eps && std::abs(p[1].y - p[2].y) < eps);
  SDL_Color c = ToSdlColor(s.color);
  if (axisAligned || feather_ <= 0) {
    // Two plain triangles: the software renderer turns them into one fill.
    int first = static_cast<int>(mesh_.vertices.size());
    for (auto& q : p) Vertex(q, c);
    Triangle(first, first + 1, first + 2);
    Triangle(first, first + 2, first + 3);
    return;
  }
  FillScreen(p, 4, (p[0] + p[2]) * 0.5f, c, c, true);
}

void Tessellator::AddRounded(const ShapeItem& s) {
  Frame f = MakeFrame(s.quad);
  // The radius has no direction of its own, so it is scaled by the geometric mean of the two
  // scales: 4 and 1 give a factor of 2.
  float r = s.radius * std::sqrt(scale_.x * scale_.y);
  RoundedOutline(f, {0, 0, 1, 1}, r, CornerSegments(r), uvA_);
  FillUv(f, uvA_, {0.5f, 0.5f}, s.color);
}

void Tessellator::AddEllipse(const ShapeItem& s, int lo, int hi) {
  Frame f = MakeFrame(s.quad);
  EllipseOutline({0.5f, 0.5f}, {0.5f, 0.5f}, EllipseSegments(f, 1.0f, lo, hi), 0, 2 * kPi, true, uvA_);
  FillUv(f, uvA_, {0.5f, 0.5f}, s.color);
}

void Tessellator::AddBlock(const ShapeItem& s) {
  Frame f = MakeFrame(s.quad);
  float side = f.MinSide();
  if (side < 0.5f) return;
  const Color& base = s.color;
  Color hi = SideColor(s.highlight, base, Lighten(base, 0.45f));
  Color sh = SideColor(s.shadow, base, Darken(base, 0.45f));
  float r = s.radius > 0 ? s.radius * std::sqrt(scale_.x * scale_.y) : side * 0.18f;
  r = std::min(r, side * 0.5f);
  float bevel = std::clamp(side * 0.13f, 1.0f, side * 0.3f);
  int segs = CornerSegments(r);
  RoundedOutline(f, {0, 0, 1, 1}, r, segs, uvA_);
  // The bevel is turned into uv separately for each axis, so it is equally wide on all sides of an
  // oblong block. At 40 by 40 pixels it is 40 * 0.13 = 5.2 pixels, or 0.13 in uv.
  float bu = bevel / std::max(f.lenU, 1e-3f), bv = bevel / std::max(f.lenV, 1e-3f);
  // Taking the bevel off the radius keeps both corners on the same centre: 7.2 outside leaves 2
  // inside. Using the same segs gives equal counts, so point k of one outline faces point k of the
  // other.
  RoundedOutline(f, {bu, bv, 1 - bu, 1 - bv}, std::max(r - bevel, 0.0f), segs, uvB_);
  MapAll(f, uvA_, ptsA_);
  MapAll(f, uvB_, ptsB_);
  int count = static_cast<int>(ptsA_.size());

  int outer = static_cast<int>(mesh_.vertices.size());
  for (int k = 0; k < count; ++k) {
    // The step from the inner to the outer point tells which way the bevel faces. An edge facing
    // straight up the screen has a dot product of 0.71 with the light, and 1.3 raises that to
    // 0.92; a corner facing the light is clamped to 1.
    float t = std::clamp(glm::dot(SafeNormalize(ptsA_[k] - ptsB_[k]), kLight) * 1.3f, -1.0f, 1.0f);
    Vertex(ptsA_[k], ToSdlColor(t > 0 ? Mix(base, hi, t) : Mix(base, sh, -t)));
  }
  int inner = static_cast<int>(mesh_.vertices.size());
  for (int k = 0; k < count; ++k) {
    float t = std::clamp(glm::dot(SafeNormalize(ptsA_[k] - ptsB_[k]), kLight) * 1.3f, -1.0f, 1.0f);
    // The same shade as the outer point, pulled 30 percent towards the base colour.
    Vertex(ptsB_[k], ToSdlColor(Mix(t > 0 ? Mix(base, hi, t) : Mix(base, sh, -t), base, 0.3f)));
  }
  Strip(outer, inner, count, true);

  // The face: a hard step from the bevel, then a faint pillow gradient.
  int center = Vertex(f.Map({0.5f, 0.5f}), ToSdlColor(base));
  int face = static_cast<int>(mesh_.vertices.size());
  for (int k = 0; k < count; ++k) {
    glm::vec2 out = SafeNormalize(ptsA_[k] - ptsB_[k]);
    float t = glm::dot(out, kLight);
    // The rim is drawn in by feather_, leaving a thin gap to the bevel that the strip below fills
    // with a blend of the two colours. Without a feather both rings coincide and no strip is
    // needed.
    Vertex(ptsB_[k] - out * feather_, ToSdlColor(t > 0 ? Mix(base, hi, 0.12f * t) : Mix(base, sh, -0.12f * t)));
  }
  Fan(center, face, count);
  if (feather_ > 0) Strip(inner, face, count, true);
  // Must run before the symbol is drawn, since the symbol's fills overwrite ptsA_.
  Feather(outer, ptsA_.data(), count, true, false);
  // A ghost's symbol, as large as on the bubble that will sit there.
  if (!s.icon.empty())
    BubbleSymbol(Frame::Of(f.Map({0.14f, 0.14f}), f.Map({0.86f, 0.14f}), f.Map({0.86f, 0.86f}), f.Map({0.14f, 0.86f})),
                 s);
}

void Tessellator::AddOutline(const ShapeItem& s) {
  Frame f = MakeFrame(s.quad);
  float side = f.MinSide();
  if (side < 2.0f) return;
  float r = s.radius > 0 ? s.radius * std::sqrt(scale_.x * scale_.y) : side * 0.18f;
  r = std::min(r, side * 0.5f);
  // A wide faint halo under a narrow ring, both on the edge of the square.
  RoundedOutline(f, {0, 0, 1, 1}, r, CornerSegments(r), uvA_);
  Color halo = s.color;
  halo.a *= 0.4f;
  // Strokes are centred on the outline, so half the width lies outside it. For a side of 100 the
  // halo is 30 wide, reaching 15 beyond the edge, and the ring is 12 wide, reaching 6. StrokeUv
  // leaves uvA_ alone, so the same outline serves twice.
  StrokeUv(f, uvA_, side * 0.30f, true, halo);
  StrokeUv(f, uvA_, side * 0.12f, true, s.color);
}

void Tessellator::AddBubble(const ShapeItem& s) {
  Frame f = MakeFrame(s.quad);
  if (f.MinSide() < 1.0f) return;
  const Color& base = s.color;
  Color hi = SideColor(s.highlight, base, Lighten(base, 0.6f));
  Color sh = SideColor(s.shadow, base, Darken(base, 0.45f));
  // 0 is fully raised and 1 fully flattened; values between blend the two looks. The body grows
  // from 0.80 to 0.88 of the width, which thins the ring around it.
  float p = std::clamp(s.pressed, 0.0f, 1.0f);
  Color ring = Mix(sh, Darken(sh, 0.45f), p);
  float body = 0.80f + 0.08f * p;
  int segs = EllipseSegments(f, 1.0f, 16, 72);

  EllipseOutline({0.5f, 0.5f}, {0.5f, 0.5f}, segs, 0, 2 * kPi, true, uvA_);
  EllipseOutline({0.5f, 0.5f}, {0.5f * body, 0.5f * body}, segs, 0, 2 * kPi, true, uvB_);
  MapAll(f, uvA_, ptsA_);
  MapAll(f, uvB_, ptsB_);

  int outer = static_cast<int>(mesh_.vertices.size());
  for (int k = 0; k < segs; ++k) Vertex(ptsA_[k], ToSdlColor(ring));
  int inner = static_cast<int>(mesh_.vertices.size());
  for (int k = 0; k < segs; ++k) Vertex(ptsB_[k], ToSdlColor(Mix(ring, base, 0.15f)));
  Strip(outer, inner, segs, true);
  Feather(outer, ptsA_.data(), segs, true, false);

  // The screen light direction in the bubble's own uv space, so the dome's
  // bright side stays top-left on a turned or mirrored toy.
  glm::vec2 ju = f.du + f.duv * 0.5f, jv = f.dv + f.duv * 0.5f;
  float det = ju.x * jv.y - jv.x * ju.y;
  glm::vec2 lightUv(0);
  if (std::abs(det) > 1e-6f) lightUv = SafeNormalize(glm::vec2(jv.y * kLight.x - jv.x * kLight.y, -ju.y * kLight.x + ju.x * kLight.y) / det);

  // Raised: a lit dome with its shade at the far rim. Flat: a dent, dark on the
  // lit side of the rim and a little light on the other.
  glm::vec2 centerScreen = f.Map({0.5f, 0.5f});
  Color raisedCenter = Mix(base, hi, 0.30f);
  Color flatCenter = Darken(base, 0.2f);
  // The fan's centre moves towards the light, by 0.1 in uv when raised and not at all when flat,
  // so the dome's gradient is lopsided.
  int center = Vertex(f.Map(glm::vec2(0.5f) + lightUv * (0.5f * body * 0.25f * (1 - p))),
                      ToSdlColor(Mix(raisedCenter, flatCenter, p)));
  int rim = static_cast<int>(mesh_.vertices.size());
  for (int k = 0; k < segs; ++k) {
    glm::vec2 out = SafeNormalize(ptsB_[k] - centerScreen);
    float t = glm::dot(out, kLight);
    // The raised look brightens by up to 25 percent on the lit side and darkens by up to 55 on the
    // far one. The flat look turns this round, with shade on the lit side, and p mixes the two.
    Color raised = t > 0 ? Mix(base, hi, 0.25f * t) : Mix(base, sh, -0.55f * t);
    Color dull = Darken(base, 0.16f);
    Color flat = t > 0 ? Mix(dull, sh, 0.6f * t) : Mix(dull, hi, -0.15f * t);
    // A pixel inside the ring, so the step from ring to body is blended.
    Vertex(ptsB_[k] - out * feather_, ToSdlColor(Mix(raised, flat, p)));
  }
  Fan(center, rim, segs);
  if (feather_ > 0) Strip(inner, rim, segs, true);

  // The shine shrinks and fades as the bubble flattens.
  float spotRadius = 0.5f * body * (0.38f - 0.28f * p);
  // From raised to flat the shine's radius goes from 0.152 to 0.044 and its distance from the
  // centre from 0.18 to 0.132, while its opacity falls to a fifth.
  glm::vec2 spotCenter = glm::vec2(0.5f) + lightUv * (0.5f * body * (0.45f - 0.15f * p));
  Color spot = hi;
  spot.a = hi.a * (1.0f - 0.8f * p);
  int spotSegs = std::max(12, segs / 2);
  EllipseOutline(spotCenter, glm::vec2(spotRadius), spotSegs, 0, 2 * kPi, true, uvA_);
  MapAll(f, uvA_, ptsA_);
  SDL_Color spotColor = ToSdlColor(spot);
  // The rim colour has no alpha, so the spot fades from its centre outwards and needs no feather.
  FillScreen(ptsA_.data(), spotSegs, f.Map(spotCenter), spotColor, WithAlpha(spotColor, 0), false);
  if (!s.icon.empty()) BubbleSymbol(f, s);
}

// Draws a named symbol in a square at the middle of the bubble; a name not listed here draws
// nothing. Coordinates have v growing upwards on an upright figure. The fills overwrite uvA_, uvB_
// and ptsA_, so callers do this last.
void Tessellator::BubbleSymbol(const Frame& bubble, const ShapeItem& s) {
  const Frame f = SquareOf(bubble);
  // Too small to read: a bubble seen edge on while the toy turns over.
  if (f.MinSide() < 8.0f) return;
  const Color& base = s.color;
  const float luma = 0.2126f * base.r + 0.7152f * base.g + 0.0722f * base.b;
  // Opaque, so pieces that overlap (a heart's lobes) show no seam; a little
  // softer on a flattened side, whose colours are duller too.
  Color ink = luma > 0.42f ? Darken(base, 0.78f) : Lighten(base, 0.86f);
  ink = Mix(ink, base, 0.18f * std::clamp(s.pressed, 0.0f, 1.0f));
  // On a see-through ghost the symbol is see-through too, a little less so.
  ink.a = std::min(1.0f, 2.0f * base.a);
  const std::string& n = s.icon;
  const glm::vec2 c(0.5f, 0.5f);
  constexpr float kStroke = 0.1f;
  if (n == "heart") {
    Disc(f, {0.405f, 0.565f}, 0.105f, ink);
    Disc(f, {0.595f, 0.565f}, 0.105f, ink);
    Polygon(f, {{0.307f, 0.53f}, {0.5f, 0.29f}, {0.693f, 0.53f}, {0.5f, 0.6f}}, ink);
  } else if (n == "triangle") {
    Polygon(f, {{0.5f, 0.73f}, {0.28f, 0.32f}, {0.72f, 0.32f}}, ink);
  } else if (n == "star") {
    uvB_.clear();
    const glm::vec2 o(0.5f, 0.48f);
    for (int k = 0; k < 10; ++k) {
      const float a = 0.5f * kPi + static_cast<float>(k) * kPi / 5.0f;
      // Ten points 36 degrees apart, starting straight up and switching between the outer and
      // inner radius, make five tips.
      uvB_.push_back(o + glm::vec2(std::cos(a), std::sin(a)) * ((k % 2 == 0) ? 0.25f : 0.11f));
    }
    FillUv(f, uvB_, o, ink);
  } else if (n == "square") {
    Polygon(f, {{0.32f, 0.32f}, {0.68f, 0.32f}, {0.68f, 0.68f}, {0.32f, 0.68f}}, ink);
  } else if (n == "diamond") {
    // Two halves: the filler fans from a centre on the outline's own corners.
    Polygon(f, {{0.5f, 0.75f}, {0.27f, 0.5f}, {0.73f, 0.5f}}, ink);
    Polygon(f, {{0.27f, 0.5f}, {0.5f, 0.25f}, {0.73f, 0.5f}}, ink);
  } else if (n == "ring") {
    Arc(f, c, 0.165f, 0, 2 * kPi, 0.08f, ink);
  } else if (n == "plus") {
    Segment(f, {0.28f, 0.5f}, {0.72f, 0.5f}, kStroke, ink);
    Segment(f, {0.5f, 0.28f}, {0.5f, 0.72f}, kStroke, ink);
  } else if (n == "cross") {
    Segment(f, {0.33f, 0.33f}, {0.67f, 0.67f}, kStroke, ink);
    Segment(f, {0.33f, 0.67f}, {0.67f, 0.33f}, kStroke, ink);
  } else if (n == "dot") {
    Disc(f, c, 0.12f, ink);
  } else if (n == "bar") {
    Polygon(f, {{0.27f, 0.44f}, {0.73f, 0.44f}, {0.73f, 0.56f}, {0.27f, 0.56f}}, ink);
  } else if (n == "chevron") {
    uvA_.clear();
    for (glm::vec2 p : {glm::vec2(0.29f, 0.38f), glm::vec2(0.5f, 0.62f), glm::vec2(0.71f, 0.38f)}) uvA_.push_back(p);
    // Stroked as one line of three points, so the bend is a proper joint and not two overlapping
    // ends.
    StrokeUv(f, uvA_, kStroke * f.MinSide(), false, ink);
  } else if (n == "hourglass") {
    // Two triangles, because an outline that crosses itself at the waist cannot be filled as one
    // fan.
    Polygon(f, {{0.31f, 0.73f}, {0.69f, 0.73f}, {0.5f, 0.5f}}, ink);
    Polygon(f, {{0.31f, 0.27f}, {0.5f, 0.5f}, {0.69f, 0.27f}}, ink);
  }
}

// The fan starts from the average of the corners, so this suits convex shapes; a hollow one may
// not see all its corners from there.
void Tessellator::Polygon(const Frame& f, std::initializer_list<glm::vec2> uv, const Color& c) {
  uvB_.assign(uv.begin(), uv.end());
  glm::vec2 centre(0);
  for (glm::vec2 p : uvB_) centre += p;
  FillUv(f, uvB_, centre / static_cast<float>(uvB_.size()), c);
}

// --- icons -------------------------------------------------------------------

void Tessellator::Disc(const Frame& f, glm::vec2 center, float r, const Color& c) {
  // r is a share of the frame's side and is used for both u and v, so the disc is round only in a
  // square frame.
  int segs = std::clamp(ArcSegments(r * f.MinSide(), 2 * kPi), 8, 48);
  EllipseOutline(center, glm::vec2(r), segs, 0, 2 * kPi, true, uvA_);
  FillUv(f, uvA_, center, c);
}

void Tessellator::Box(const Frame& f, glm::vec4 box, float radiusUv, const Color& c) {
  float r = radiusUv * f.MinSide();
  RoundedOutline(f, box, r, CornerSegments(r), uvA_);
  FillUv(f, uvA_, {(box.x + box.z) * 0.5f, (box.y + box.w) * 0.5f}, c);
}

// Leaves its two points in uvA_, as the other drawing helpers do with their outlines. Icons that
// build a longer outline of their own use uvB_.
void Tessellator::Segment(const Frame& f, glm::vec2 a, glm::vec2 b, float widthUv, const Color& c) {
  uvA_.clear();
  uvA_.push_back(a);
  uvA_.push_back(b);
  StrokeUv(f, uvA_, widthUv * f.MinSide(), false, c);
}

void Tessellator::Arc(const Frame& f, glm::vec2 center, float r, float a0, float a1, float widthUv, const Color& c) {
  // A full turn is drawn as a closed ring, so there is no cut where it starts. The small tolerance
  // allows for float rounding in the angles.
  bool full = std::abs(a1 - a0) >= 2 * kPi - 1e-4f;
  int segs = std::clamp(ArcSegments(r * f.MinSide(), std::abs(a1 - a0)), 4, 64);
  EllipseOutline(center, glm::vec2(r), segs, a0, a1, full, uvA_);
  StrokeUv(f, uvA_, widthUv * f.MinSide(), full, c);
}

// Icons are built from simple pieces painted in order, later ones covering earlier ones. An
// unknown name falls through to a plain rounded box, so something still shows.
void Tessellator::AddIcon(const ShapeItem& s) {
  Frame f = SquareOf(MakeFrame(s.quad));
  if (f.MinSide() < 1.0f) return;
  const std::string& n = s.icon;
  const Color& c = s.color;
  if (n == "coin") IconCoin(f, c);
  else if (n == "gear") IconGear(f, c);
  else if (n == "bag") IconBag(f, c);
  else if (n == "lock") IconLock(f, c, false);
  else if (n == "unlock") IconLock(f, c, true);
  else if (n == "hand") IconHand(f, s);
  else if (n == "arrow_down") IconArrowDown(f, c);
  else if (n == "fast") IconFast(f, c);
  else if (n == "close") IconClose(f, c);
  else if (n == "star") IconStar(f, c);
  else if (n == "map") IconMap(f, c);
  else if (n == "sound") IconSound(f, c);
  else if (n == "music") IconMusic(f, c);
  else if (n == "vibration") IconVibration(f, c);
  else if (n == "home") IconHome(f, c);
  else if (n == "calendar") IconCalendar(f, c);
  else if (n == "rotate")
    IconRotate(f, c);
  else Box(f, {0.08f, 0.08f, 0.92f, 0.92f}, 0.18f, c);
}

void Tessellator::IconCoin(const Frame& f, const Color& c) {
  // The palette is multiplied by the item's colour: white gives the shades as written, and a grey
  // of 0.5 halves them.
  auto tint = [&](float r, float g, float b) { return Color(r * c.r, g * c.g, b * c.b, c.a); };
  Disc(f, {0.5f, 0.5f}, 0.48f, tint(0.80f, 0.52f, 0.08f));
  Disc(f, {0.5f, 0.5f}, 0.42f, tint(1.00f, 0.80f, 0.22f));
  Arc(f, {0.5f, 0.5f}, 0.30f, 0, 2 * kPi, 0.05f, tint(0.86f, 0.60f, 0.12f));
  Arc(f, {0.5f, 0.5f}, 0.36f, 0.60f * kPi, 0.90f * kPi, 0.04f, tint(1.00f, 0.95f, 0.65f));
}

// The ring covers radii 0.165 to 0.335. The teeth start at 0.30, inside it, so no gap shows
// between them, and they narrow from 0.15 to 0.11 at their tips.
void Tessellator::IconGear(const Frame& f, const Color& c) {
  Arc(f, {0.5f, 0.5f}, 0.25f, 0, 2 * kPi, 0.17f, c);
  for (int k = 0; k < 8; ++k) {
    float a = static_cast<float>(k) * kPi / 4.0f;
    glm::vec2 d(std::cos(a), std::sin(a)), t(-d.y, d.x), o(0.5f, 0.5f);
    uvB_.clear();
    uvB_.push_back(o + d * 0.30f - t * 0.075f);
    uvB_.push_back(o + d * 0.47f - t * 0.055f);
    uvB_.push_back(o + d * 0.47f + t * 0.055f);
    uvB_.push_back(o + d * 0.30f + t * 0.075f);
    FillUv(f, uvB_, o + d * 0.385f, c);
  }
}

void Tessellator::IconBag(const Frame& f, const Color& c) {
  // The handle is a half circle drawn first, so the bag's body covers its lower ends.
  Arc(f, {0.5f, 0.62f}, 0.19f, 0, kPi, 0.08f, c);
  Box(f, {0.14f, 0.06f, 0.86f, 0.64f}, 0.12f, c);
  Box(f, {0.14f, 0.48f, 0.86f, 0.56f}, 0.0f, Darken(c, 0.35f));
}

void Tessellator::IconLock(const Frame& f, const Color& c, bool open) {
  // The shackle: up the left leg, over the top, and down the right leg, which
  // an open lock lifts out of the body.
  float top = open ? 0.80f : 0.70f;
  // The body is drawn later and reaches up to 0.56. A closed shackle has both ends hidden inside
  // it at 0.50, while an open one stops its right leg at 0.72, leaving a gap of 0.16.
  float rightEnd = open ? 0.72f : 0.50f;
  uvB_.clear();
  uvB_.push_back({0.32f, 0.50f});
  for (int k = 0; k <= 16; ++k) {
    float a = kPi - kPi * static_cast<float>(k) / 16.0f;
    uvB_.push_back(glm::vec2(0.5f, top) + glm::vec2(std::cos(a), std::sin(a)) * 0.18f);
  }
  uvB_.push_back({0.68f, rightEnd});
  StrokeUv(f, uvB_, 0.09f * f.MinSide(), false, c);
  Box(f, {0.16f, 0.04f, 0.84f, 0.56f}, 0.08f, c);
  Color hole = Darken(c, 0.6f);
  Disc(f, {0.5f, 0.34f}, 0.07f, hole);
  Box(f, {0.47f, 0.14f, 0.53f, 0.34f}, 0.0f, hole);
}

void Tessellator::IconHand(const Frame& f, const ShapeItem& s) {
  const Color& c = s.color;
  // A given shadow colour is faded along with the hand; without one the rim is a near-black of the
  // hand's own opacity.
  Color edge = s.shadow.a > 0 ? Color(s.shadow.r, s.shadow.g, s.shadow.b, c.a * s.shadow.a)
                              : Color(0.12f, 0.12f, 0.16f, c.a);
  // A finger pointing up; every part is drawn twice, a dark rim first, so the
  // hand reads on any background.
  struct Part {
    glm::vec4 box;
    float r;
  };
  const Part parts[] = {
      {{0.26f, 0.06f, 0.80f, 0.56f}, 0.14f},  // palm
      {{0.38f, 0.40f, 0.56f, 0.96f}, 0.09f},  // index finger
      {{0.53f, 0.40f, 0.65f, 0.60f}, 0.06f},  // three folded fingers
      {{0.63f, 0.37f, 0.75f, 0.56f}, 0.06f},
      {{0.73f, 0.33f, 0.84f, 0.50f}, 0.055f},
  };
  const glm::vec2 thumbA{0.31f, 0.34f}, thumbB{0.15f, 0.52f};
  constexpr float e = 0.035f;
  // The rim pass finishes for every part before the coloured pass begins, so the colour covers the
  // rims where parts overlap and only the outer contour stays dark.
  for (int pass = 0; pass < 2; ++pass) {
    float grow = pass == 0 ? e : 0.0f;
    const Color& col = pass == 0 ? edge : c;
    // A line's width counts both sides, so it grows by twice the amount that a radius or box edge
    // does.
    Segment(f, thumbA, thumbB, 0.13f + 2 * grow, col);
    Disc(f, thumbB, 0.065f + grow, col);
    for (const Part& p : parts)
      Box(f, {p.box.x - grow, p.box.y - grow, p.box.z + grow, p.box.w + grow}, p.r + grow, col);
  }
}

void Tessellator::IconArrowDown(const Frame& f, const Color& c) {
  Box(f, {0.40f, 0.40f, 0.60f, 0.94f}, 0.03f, c);
  uvB_.clear();
  uvB_.push_back({0.14f, 0.48f});
  uvB_.push_back({0.50f, 0.06f});
  uvB_.push_back({0.86f, 0.48f});
  // The head's flat side is at 0.48 and the shaft reaches down to 0.40, so the two overlap. The
  // fan's centre is the average of the three corners.
  FillUv(f, uvB_, {0.5f, 0.34f}, c);
}

// Two chevrons pointing down, one above the other: falling faster.
void Tessellator::IconFast(const Frame& f, const Color& c) {
  // The second chevron is the first one moved down by 0.34.
  for (float top : {0.86f, 0.52f}) {
    Segment(f, {0.16f, top}, {0.50f, top - 0.30f}, 0.13f, c);
    Segment(f, {0.50f, top - 0.30f}, {0.84f, top}, 0.13f, c);
  }
}

void Tessellator::IconClose(const Frame& f, const Color& c) {
  Segment(f, {0.2f, 0.2f}, {0.8f, 0.8f}, 0.16f, c);
  Segment(f, {0.2f, 0.8f}, {0.8f, 0.2f}, 0.16f, c);
}

void Tessellator::IconStar(const Frame& f, const Color& c) {
  uvB_.clear();
  const glm::vec2 o(0.5f, 0.47f);
  for (int k = 0; k < 10; ++k) {
    float a = 0.5f * kPi + static_cast<float>(k) * kPi / 5.0f;
    float r = (k % 2 == 0) ? 0.48f : 0.20f;
    uvB_.push_back(o + glm::vec2(std::cos(a), std::sin(a)) * r);
  }
  FillUv(f, uvB_, o, c);
}

void Tessellator::IconMap(const Frame& f, const Color& c) {
  // A map folded in three, the middle panel in shade, with a pin on it.
  const float xs[] = {0.08f, 0.36f, 0.64f, 0.92f};
  for (int k = 0; k < 3; ++k) {
    // The slant alternates so that neighbouring panels share their fold: the first ends at 0.14 +
    // 0.08 on its right, which is where the second begins on its left.
    const float low = k % 2 == 0 ? 0.0f : 0.08f;
    const float high = k % 2 == 0 ? 0.08f : 0.0f;
    uvB_.clear();
    uvB_.push_back({xs[k], 0.14f + low});
    uvB_.push_back({xs[k + 1], 0.14f + high});
    uvB_.push_back({xs[k + 1], 0.78f + high});
    uvB_.push_back({xs[k], 0.78f + low});
    FillUv(f, uvB_, {(xs[k] + xs[k + 1]) * 0.5f, 0.5f}, k == 1 ? Darken(c, 0.22f) : c);
  }
  const Color ink = Darken(c, 0.55f);
  // The path drawn on it, and the pin where it ends.
  Segment(f, {0.20f, 0.30f}, {0.42f, 0.50f}, 0.045f, ink);
  Segment(f, {0.42f, 0.50f}, {0.60f, 0.44f}, 0.045f, ink);
  uvB_.clear();
  uvB_.push_back({0.70f, 0.50f});
  uvB_.push_back({0.58f, 0.72f});
  uvB_.push_back({0.82f, 0.72f});
  FillUv(f, uvB_, {0.70f, 0.64f}, ink);
  Disc(f, {0.70f, 0.74f}, 0.13f, ink);
  // The pin's eye is painted in the paper's colour, not cut out, so it must come last.
  Disc(f, {0.70f, 0.74f}, 0.055f, c);
}

void Tessellator::IconSound(const Frame& f, const Color& c) {
  Box(f, {0.10f, 0.36f, 0.28f, 0.64f}, 0.02f, c);
  uvB_.clear();
  uvB_.push_back({0.26f, 0.36f});
  uvB_.push_back({0.50f, 0.14f});
  uvB_.push_back({0.50f, 0.86f});
  uvB_.push_back({0.26f, 0.64f});
  FillUv(f, uvB_, {0.38f, 0.5f}, c);
  // Both waves are arcs about the cone's wide end, opening 50 degrees up and down to the right.
  Arc(f, {0.50f, 0.5f}, 0.16f, -0.28f * kPi, 0.28f * kPi, 0.07f, c);
  Arc(f, {0.50f, 0.5f}, 0.30f, -0.28f * kPi, 0.28f * kPi, 0.07f, c);
}

void Tessellator::IconMusic(const Frame& f, const Color& c) {
  Disc(f, {0.30f, 0.22f}, 0.11f, c);
  Disc(f, {0.74f, 0.30f}, 0.11f, c);
  // The stems stand 0.085 to the right of the note heads' centres, within their radius of 0.11, so
  // they join. The beam rises by 0.08 across its length, the same as the second head sits above
  // the first.
  Segment(f, {0.385f, 0.22f}, {0.385f, 0.84f}, 0.06f, c);
  Segment(f, {0.825f, 0.30f}, {0.825f, 0.92f}, 0.06f, c);
  uvB_.clear();
  uvB_.push_back({0.355f, 0.70f});
  uvB_.push_back({0.855f, 0.78f});
  uvB_.push_back({0.855f, 0.93f});
  uvB_.push_back({0.355f, 0.85f});
  FillUv(f, uvB_, {0.605f, 0.815f}, c);
}

void Tessellator::IconVibration(const Frame& f, const Color& c) {
  float r = 0.08f * f.MinSide();
  RoundedOutline(f, {0.33f, 0.12f, 0.67f, 0.88f}, r, CornerSegments(r), uvB_);
  StrokeUv(f, uvB_, 0.06f * f.MinSide(), true, c);
  Disc(f, {0.5f, 0.21f}, 0.035f, c);
  for (float side : {-1.0f, 1.0f}) {
    uvB_.clear();
    for (int k = 0; k < 5; ++k) {
      // Five points switch between 0.20 and 0.12 to make a zigzag. The side factor mirrors it: on
      // the left u is x itself, on the right it is 1 - x.
      float x = (k % 2 == 0) ? 0.20f : 0.12f;
      uvB_.push_back({0.5f + side * (0.5f - x), 0.30f + 0.10f * static_cast<float>(k)});
    }
    StrokeUv(f, uvB_, 0.05f * f.MinSide(), false, c);
  }
}

void Tessellator::IconHome(const Frame& f, const Color& c) {
  // A house: a roof wider than the walls, a chimney and a door.
  Box(f, {0.66f, 0.62f, 0.78f, 0.88f}, 0.0f, c);
  uvB_.clear();
  uvB_.push_back({0.04f, 0.52f});
  uvB_.push_back({0.96f, 0.52f});
  uvB_.push_back({0.50f, 0.94f});
  FillUv(f, uvB_, {0.5f, 0.66f}, c);
  // The walls reach up to 0.56, past the roof's base at 0.52, so no line shows between them. The
  // door is drawn afterwards on top.
  Box(f, {0.18f, 0.06f, 0.82f, 0.56f}, 0.05f, c);
  Box(f, {0.41f, 0.06f, 0.59f, 0.34f}, 0.04f, Darken(c, 0.35f));
}

void Tessellator::IconCalendar(const Frame& f, const Color& c) {
  // A page of a wall calendar: a dark band with two rings over it, and a grid
  // of days with one marked.
  Box(f, {0.10f, 0.08f, 0.90f, 0.84f}, 0.10f, c);
  const Color ink = Darken(c, 0.45f);
  Box(f, {0.10f, 0.62f, 0.90f, 0.84f}, 0.08f, ink);
  Box(f, {0.26f, 0.74f, 0.36f, 0.96f}, 0.04f, c);
  Box(f, {0.64f, 0.74f, 0.74f, 0.96f}, 0.04f, c);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // Columns start at 0.20, 0.42 and 0.64 and rows at 0.42, 0.27 and 0.12, counted from the
      // top, which keeps the grid below the dark band at 0.62.
      const float x = 0.20f + 0.22f * static_cast<float>(col);
      const float y = 0.42f - 0.15f * static_cast<float>(row);
      const bool today = row == 1 && col == 1;
      Box(f, {x, y, x + 0.16f, y + 0.11f}, 0.02f, today ? ink : Darken(c, 0.18f));
    }
}

void Tessellator::IconRotate(const Frame& f, const Color& c) {
  // A clockwise turn: most of a ring, open at the top right, with its arrowhead
  // at the top pointing the way the figure turns.
  const glm::vec2 centre{0.5f, 0.46f};
  const float r = 0.30f;
  const float head = 0.62f * kPi;
  // The arc runs anticlockwise from the arrowhead at about 112 degrees through 279 degrees, and so
  // leaves the gap of 81 degrees at the top right.
  Arc(f, centre, r, head, head + 1.55f * kPi, 0.13f, c);
  const glm::vec2 at = centre + r * glm::vec2(std::cos(head), std::sin(head));
  const glm::vec2 radial{std::cos(head), std::sin(head)};
  const glm::vec2 along{std::sin(head), -std::cos(head)};  // clockwise
  uvB_.clear();
  // The arrow's back corners sit slightly behind the arc's end, so the two overlap, and they
  // spread to 0.17 against the stroke's half width of 0.065. The tip lies 0.22 ahead, in the gap.
  uvB_.push_back(at + radial * 0.17f - along * 0.02f);
  uvB_.push_back(at + along * 0.22f);
  uvB_.push_back(at - radial * 0.17f - along * 0.02f);
  FillUv(f, uvB_, at + along * 0.06f, c);
}

}  // namespace engine::sdl
