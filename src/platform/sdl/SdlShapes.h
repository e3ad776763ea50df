#pragma once
// Shapes of a render list turned into coloured triangles for SDL_RenderGeometry.
// One Tessellator fills one Mesh per batch; both keep their buffers between
// frames, so a steady frame allocates nothing.
#include <SDL.h>

#include <glm/glm.hpp>
#include <initializer_list>
#include <vector>

#include "platform/Render.h"

namespace engine::sdl {

// Triangles whose three corners are fully opaque are drawn without blending:
// the software renderer blends each triangle through a temporary surface,
// which would cost most of the frame. Parts that lie on each other (an icon's
// pieces) are split into layers, so a lower part's soft edge is drawn before
// the part above it.
struct Mesh {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> opaque;
  std::vector<int> blended;
  std::vector<glm::ivec2> layers;  // ends (opaque, blended) of every layer but the last
  void Clear() {
    vertices.clear();
    opaque.clear();
    blended.clear();
    layers.clear();
  }
  bool Empty() const { return opaque.empty() && blended.empty(); }
  void EndLayer() {
    glm::ivec2 end(static_cast<int>(opaque.size()), static_cast<int>(blended.size()));
    if (end != (layers.empty() ? glm::ivec2(0) : layers.back())) layers.push_back(end);
  }
};

// Layer by layer: opaque triangles without blending, then the blended ones.
// Empties the mesh.
void DrawMesh(SDL_Renderer* renderer, Mesh& mesh);

SDL_Color ToSdlColor(const Color& c);
Color Lighten(const Color& c, float t);
Color Darken(const Color& c, float t);

// Bilinear map of the unit square (u right, v up in the shape's own space) onto
// a shape's quad, in target pixels.
struct Frame {
  glm::vec2 o, du, dv, duv;
  float lenU = 0, lenV = 0;
  glm::vec2 Map(glm::vec2 uv) const { return o + du * uv.x + dv * uv.y + duv * (uv.x * uv.y); }
  float MinSide() const { return lenU < lenV ? lenU : lenV; }
  static Frame Of(glm::vec2 p0, glm::vec2 p1, glm::vec2 p2, glm::vec2 p3);
};

class Tessellator {
 public:
  explicit Tessellator(Mesh& mesh) : mesh_(mesh) {}

  // Factor from render-list pixels to target pixels.
  void SetScale(glm::vec2 scale) { scale_ = scale; }
  // A one-pixel fringe that fades to transparent; the software renderer has no
  // multisampling, and without it every rounded edge looks chewed.
  void SetAntialias(bool on) { feather_ = on ? 1.0f : 0.0f; }

  void Add(const ShapeItem& shape);
  // Screen box that everything Add draws for `shape` stays within.
  glm::vec4 Bounds(const ShapeItem& shape) const;

 private:
  Frame MakeFrame(const Quad& q) const;
  // The centred square of a frame, so that icons keep their proportions.
  static Frame SquareOf(const Frame& f);

  int Vertex(glm::vec2 p, SDL_Color c);
  void Triangle(int a, int b, int c);
  void Fan(int center, int first, int count);
  void Strip(int outer, int inner, int count, bool closed);
  // Adds the fading fringe outside (or, with `inward`, inside) an outline whose
  // vertices start at mesh index `first` and sit at `points`.
  void Feather(int first, const glm::vec2* points, int count, bool closed, bool inward);
  void Normals(const glm::vec2* points, int count, bool closed, std::vector<glm::vec2>& out) const;

  // Outlines in uv space.
  // `segments` per corner, fixed by the caller so that two outlines pair up.
  void RoundedOutline(const Frame& f, glm::vec4 box, float radiusPx, int segments, std::vector<glm::vec2>& out) const;
  static int CornerSegments(float radiusPx);
  void EllipseOutline(glm::vec2 center, glm::vec2 radius, int segments, float a0, float a1, bool closed,
                      std::vector<glm::vec2>& out) const;
  int EllipseSegments(const Frame& f, float fraction, int lo, int hi) const;
  void MapAll(const Frame& f, const std::vector<glm::vec2>& uv, std::vector<glm::vec2>& out) const;

  // Filled convex (or star-shaped around `centerUv`) polygon, one colour.
  void FillUv(const Frame& f, const std::vector<glm::vec2>& uv, glm::vec2 centerUv, const Color& color);
  void FillScreen(const glm::vec2* points, int count, glm::vec2 center, SDL_Color centerColor, SDL_Color rimColor,
                  bool feather);
  // A band of `widthPx` along a polyline given in uv space.
  void StrokeUv(const Frame& f, const std::vector<glm::vec2>& uv, float widthPx, bool closed, const Color& color);

  void AddRect(const ShapeItem& s);
  void AddRounded(const ShapeItem& s);
  void AddEllipse(const ShapeItem& s, int lo, int hi);
  void AddBlock(const ShapeItem& s);
  void AddBubble(const ShapeItem& s);
  void AddOutline(const ShapeItem& s);
  void AddIcon(const ShapeItem& s);

  // Icons, in a square-ish uv box (v up).
  void IconCoin(const Frame& f, const Color& c);
  void IconGear(const Frame& f, const Color& c);
  void IconBag(const Frame& f, const Color& c);
  void IconLock(const Frame& f, const Color& c, bool open);
  void IconHand(const Frame& f, const ShapeItem& s);
  void IconArrowDown(const Frame& f, const Color& c);
  void IconFast(const Frame& f, const Color& c);
  void IconClose(const Frame& f, const Color& c);
  void IconStar(const Frame& f, const Color& c);
  void IconMap(const Frame& f, const Color& c);
  void IconSound(const Frame& f, const Color& c);
  void IconMusic(const Frame& f, const Color& c);
  void IconVibration(const Frame& f, const Color& c);
  void IconHome(const Frame& f, const Color& c);
  void IconCalendar(const Frame& f, const Color& c);
  void IconRotate(const Frame& f, const Color& c);
  // A bubble's symbol over the bubble, in an ink of its own colour family
  // that stands out from it.
  void BubbleSymbol(const Frame& f, const ShapeItem& s);
  void Polygon(const Frame& f, std::initializer_list<glm::vec2> uv, const Color& c);
  void Disc(const Frame& f, glm::vec2 center, float r, const Color& c);
  void Box(const Frame& f, glm::vec4 box, float radiusUv, const Color& c);
  void Segment(const Frame& f, glm::vec2 a, glm::vec2 b, float widthUv, const Color& c);
  void Arc(const Frame& f, glm::vec2 center, float r, float a0, float a1, float widthUv, const Color& c);

  Mesh& mesh_;
  glm::vec2 scale_{1, 1};
  float feather_ = 1.0f;
  // Scratch outlines, kept for their capacity.
  std::vector<glm::vec2> uvA_, uvB_, ptsA_, ptsB_, normals_;
};

}  // namespace engine::sdl
