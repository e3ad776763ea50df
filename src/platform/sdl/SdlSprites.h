#pragma once
// Ready-drawn shapes for the software renderer, which blends every triangle
// through a temporary surface of its bounding box: a board of shaded blocks and
// bubbles drawn as geometry every frame would cost most of the frame budget. A
// shape seen with the same look in two frames running is drawn once into a
// small texture and from then on copied. A turned shape is drawn turned into
// its texture, which is copied upright: mapped onto the turned quad, the copy
// would cost the software renderer more than the geometry. A shape whose look
// changes every frame (turning, growing, being pressed) stays geometry and
// costs nothing to cache.
#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/Render.h"
#include "platform/sdl/SdlShapes.h"

namespace engine::sdl {

class SpriteCache {
 public:
  explicit SpriteCache(SDL_Renderer* target);
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  void BeginFrame();
  // The texture to draw on `quad` (vertices 0-1-2 and 0-2-3, tinted to the
  // shape's opacity), or nullptr when the shape is to be drawn as geometry.
  SDL_Texture* Find(const ShapeItem& shape, glm::vec2 scale, bool antialias, SDL_Vertex quad[4]);
  void Clear();

  static constexpr int kMaxSide = 256;
  static constexpr int kMargin = 3;  // room for the soft edge outside the quad
  static constexpr size_t kMaxEntries = 1024;
  static constexpr size_t kMaxBytes = 512u << 10;
  static constexpr int kBuildsPerFrame = 48;
  // The bound on the textures' bytes, kMaxBytes unless the target asks more.
  void SetMaxBytes(size_t bytes);

 private:
  static constexpr std::uint8_t kTurned = 8;  // orientation of a shape drawn turned into its texture
  static constexpr float kCornerStep = 4;     // a turned shape's corners, in quarters of a pixel
  struct Key {
    std::uint8_t kind = 0, orientation = 0, antialias = 0, pressed = 0;
    std::uint16_t width = 0, height = 0;
    std::uint32_t color = 0, highlight = 0, shadow = 0;
    std::int32_t radius = 0;
    // Turned shapes: corners 1, 2 and 3 from corner 0, in kCornerStep units.
    std::int16_t corners[6] = {};
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Key key;
    std::string icon;
    std::uint64_t hash = 0;
    SDL_Texture* texture = nullptr;
    std::uint64_t firstFrame = 0;
    size_t bytes = 0;
  };
  using EntryList = std::list<Entry>;

  static std::uint64_t Hash(const Key& key, const std::string& icon);
  // `quad`: the shape's corners in the sprite's pixels.
  bool Build(Entry& entry, const ShapeItem& shape, const Quad& quad);
  void Release(Entry& entry);
  void Trim();

  SDL_Renderer* target_;
  SDL_Surface* scratch_ = nullptr;
  SDL_Renderer* scratchRenderer_ = nullptr;
  Mesh mesh_;
  Tessellator tessellator_{mesh_};
  EntryList lru_;
  std::unordered_map<std::uint64_t, EntryList::iterator> index_;
  std::uint64_t frame_ = 1;
  int builds_ = 0;
  size_t bytes_ = 0;
  size_t maxBytes_ = kMaxBytes;
};

}  // namespace engine::sdl
