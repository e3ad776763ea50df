// Ready-drawn shapes: a shape seen in two frames running is drawn once and
// copied from then on, as long as the cache's byte bound holds it. A phone's
// screen of big blocks outgrows the desktop's bound; raised for that screen,
// the bound keeps every block ready-drawn from frame to frame.
#include "platform/sdl/SdlSprites.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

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

}  // namespace
