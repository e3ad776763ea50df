// Ready-drawn shapes: a shape seen in two frames running is drawn once and
// copied from then on, as long as the cache's byte bound holds it. A phone's
// screen of big blocks outgrows the desktop's bound; raised for that screen,
// the bound keeps every block ready-drawn from frame to frame.
#include "platform/sdl/SdlSprites.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/sdl/SdlShapes.h"

namespace {

using engine::Color;
using engine::ShapeItem;
using engine::ShapeKind;

struct SoftwareTarget {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 800, 800, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  ~SoftwareTarget() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

// Twelve 200-pixel blocks, each its own colour: some 2 MB of sprites.
std::vector<ShapeItem> BigBlocks() {
  std::vector<ShapeItem> out;
  for (int i = 0; i < 12; ++i) {
    ShapeItem s;
    s.kind = ShapeKind::Block;
    const float x = static_cast<float>(i % 4) * 200, y = static_cast<float>(i / 4) * 200;
    s.quad = engine::Quad{{{x, y + 200}, {x + 200, y + 200}, {x + 200, y}, {x, y}}};
    s.color = Color(0.2f + 0.05f * static_cast<float>(i), 0.5f, 0.8f, 1);
    s.radius = 20;
    out.push_back(s);
  }
  return out;
}

// How many of the blocks came ready-drawn in each of `frames` frames.
std::vector<int> ReadyPerFrame(engine::sdl::SpriteCache& cache, int frames) {
  const std::vector<ShapeItem> blocks = BigBlocks();
  std::vector<int> ready;
  for (int f = 0; f < frames; ++f) {
    cache.BeginFrame();
    int n = 0;
    for (const ShapeItem& s : blocks) {
      SDL_Vertex quad[4];
      if (cache.Find(s, {1, 1}, true, quad)) ++n;
    }
    ready.push_back(n);
  }
  return ready;
}

TEST(SpriteCacheTest, AScreenOfBigShapesStaysReadyDrawnOnlyWhenTheBoundHoldsIt) {
  SoftwareTarget target;
  ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
  {
    engine::sdl::SpriteCache cache(target.renderer);
    const std::vector<int> ready = ReadyPerFrame(cache, 6);
    EXPECT_EQ(ready[0], 0) << "a shape seen once is drawn as geometry";
    for (int f = 2; f < 6; ++f) EXPECT_LT(ready[static_cast<size_t>(f)], 12) << "frame " << f;
  }
  {
    engine::sdl::SpriteCache cache(target.renderer);
    cache.SetMaxBytes(4u << 20);
    const std::vector<int> ready = ReadyPerFrame(cache, 6);
    EXPECT_EQ(ready[0], 0);
    for (int f = 1; f < 6; ++f) EXPECT_EQ(ready[static_cast<size_t>(f)], 12) << "frame " << f;
    // Lowered again, the bound lets go of what it no longer holds at once.
    cache.SetMaxBytes(engine::sdl::SpriteCache::kMaxBytes);
    EXPECT_LT(ReadyPerFrame(cache, 1)[0], 12);
  }
}

// A turned shape comes ready-drawn from its second frame on, and the copy
// stands where the geometry stood and looks as it did: the same coverage, the
// same middle, and the same pixels away from its edges.
struct Picture {
  std::vector<Uint32> pixels;
  int w = 0, h = 0;
  glm::vec4 At(int x, int y) const {
    const Uint32 p = pixels[static_cast<size_t>(y * w + x)];
    return glm::vec4((p >> 16) & 255, (p >> 8) & 255, p & 255, p >> 24) / 255.0f;
  }
};

Picture Take(const SoftwareTarget& t) {
  Picture pic;
  pic.w = t.surface->w;
  pic.h = t.surface->h;
  for (int y = 0; y < pic.h; ++y) {
    const auto* row =
        reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(t.surface->pixels) + y * t.surface->pitch);
    pic.pixels.insert(pic.pixels.end(), row, row + pic.w);
  }
  return pic;
}

void Clear(SoftwareTarget& t) {
  SDL_SetRenderDrawBlendMode(t.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(t.renderer, 20, 30, 40, 255);
  SDL_RenderClear(t.renderer);
}

// Colour mass drawn over the background, and its middle.
glm::vec3 Mass(const Picture& p) {
  const glm::vec4 bg(20 / 255.0f, 30 / 255.0f, 40 / 255.0f, 1);
  double m = 0, mx = 0, my = 0;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const glm::vec4 d = p.At(x, y) - bg;
      const double v = std::abs(d.r) + std::abs(d.g) + std::abs(d.b);
      m += v;
      mx += v * (x + 0.5);
      my += v * (y + 0.5);
    }
  return glm::vec3(static_cast<float>(m), static_cast<float>(mx / m), static_cast<float>(my / m));
}

TEST(SpriteCacheTest, ATurnedShapeCopiedFromItsSpriteLooksAsItsGeometry) {
  struct Case {
    ShapeKind kind;
    float angle, x, y, pressed;
  };
  const Case cases[] = {{ShapeKind::Bubble, 0.3f, 100.3f, 120.6f, 0},
                        {ShapeKind::Bubble, 1.2f, 90.5f, 80.5f, 0.5f},
                        {ShapeKind::Block, -0.7f, 110.8f, 100.1f, 0},
                        {ShapeKind::Block, 2.9f, 95.0f, 105.0f, 0},
                        {ShapeKind::Particle, 0.9f, 120.4f, 90.2f, 0}};
  SoftwareTarget target;
  ASSERT_NE(target.renderer, nullptr) << SDL_GetError();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << ", turned " << c.angle);
    ShapeItem s;
    s.kind = c.kind;
    s.color = Color(0.9f, 0.4f, 0.5f, 1);
    s.pressed = c.pressed;
    s.radius = 6;
    const glm::vec2 center(c.x + 30, c.y + 25);
    s.quad = engine::Quad{{{c.x, c.y + 50}, {c.x + 60, c.y + 50}, {c.x + 60, c.y}, {c.x, c.y}}};
    for (glm::vec2& p : s.quad.p) {
      const glm::vec2 d = p - center;
      p = center + glm::vec2(d.x * std::cos(c.angle) - d.y * std::sin(c.angle),
                             d.x * std::sin(c.angle) + d.y * std::cos(c.angle));
    }

    engine::sdl::Mesh mesh;
    engine::sdl::Tessellator tessellator(mesh);
    Clear(target);
    tessellator.Add(s);
    engine::sdl::DrawMesh(target.renderer, mesh);
    SDL_RenderFlush(target.renderer);
    const Picture geometry = Take(target);

    engine::sdl::SpriteCache cache(target.renderer);
    SDL_Vertex quad[4];
    cache.BeginFrame();
    EXPECT_EQ(cache.Find(s, {1, 1}, true, quad), nullptr) << "a shape seen once is drawn as geometry";
    cache.BeginFrame();
    SDL_Texture* texture = cache.Find(s, {1, 1}, true, quad);
    ASSERT_NE(texture, nullptr) << "seen again, the turned shape comes ready-drawn";
    Clear(target);
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(target.renderer, texture, quad, 4, kQuad, 6);
    SDL_RenderFlush(target.renderer);
    const Picture copy = Take(target);

    const glm::vec3 a = Mass(geometry), b = Mass(copy);
    EXPECT_NEAR(b.x / a.x, 1.0f, 0.03f) << "coverage";
    EXPECT_LT(glm::length(glm::vec2(b.y - a.y, b.z - a.z)), 0.75f) << "the copy stands off the geometry's place";
    // Away from every edge the two agree: a pixel differs only where its
    // neighbours differ too (an edge moved by under a pixel), never alone.
    int lone = 0;
    for (int y = 1; y + 1 < geometry.h; ++y)
      for (int x = 1; x + 1 < geometry.w; ++x) {
        if (glm::length(geometry.At(x, y) - copy.At(x, y)) < 0.2f) continue;
        bool edge = false;
        for (int dy = -1; dy <= 1 && !edge; ++dy)
          for (int dx = -1; dx <= 1 && !edge; ++dx)
            edge = glm::length(geometry.At(x + dx, y + dy) - geometry.At(x, y)) > 0.05f;
        if (!edge) ++lone;
      }
    EXPECT_EQ(lone, 0) << "pixels that differ inside the shape";

    // The same shape at the same angle a few pixels on finds the same texture.
    ShapeItem moved = s;
    for (glm::vec2& p : moved.quad.p) p += glm::vec2(7, -3);
    EXPECT_EQ(cache.Find(moved, {1, 1}, true, quad), texture);
  }
}

}  // namespace
