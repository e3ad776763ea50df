/*
 * Keeps rendered shapes as textures, so that a shape seen again costs one textured quad instead of
 * a fresh set of triangles. Find reduces a shape to a key and looks it up through a hash index
 * into a list ordered by last use. A first sighting is only recorded; from a later frame on, Build
 * draws it in software on a shared scratch surface and uploads the result. A null from Find leaves
 * the shape to be drawn as geometry. BeginFrame has to run once a frame, since builds depend on
 * its frame number and its reset build count.
 */
#include "platform/sdl/SdlSprites.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {
namespace {
// Red goes in the lowest byte. The value serves only for comparing and hashing keys, so it need
// not match the ARGB pixels below.
std::uint32_t Pack(SDL_Color c) {
  return static_cast<std::uint32_t>(c.r) | static_cast<std::uint32_t>(c.g) << 8 |
         static_cast<std::uint32_t>(c.b) << 16 | static_cast<std::uint32_t>(c.a) << 24;
}

// Drawing with blending onto transparent black leaves colours multiplied by
// their coverage; dividing it out gives the plain colours that the texture's
// own blending expects, so soft edges do not darken.
void Unpremultiply(SDL_Surface* s, const SDL_Rect& area) {
  for (int y = area.y; y < area.y + area.h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = area.x; x < area.x + area.w; ++x) {
      Uint32 p = row[x];
      Uint32 a = p >> 24;
      if (a == 255) continue;
      if (a == 0) {
        row[x] = 0;
        continue;
      }
      // Half-covered full red is stored as 128 with alpha 128, and 128 * 255 / 128 gives back 255.
      // The clamp catches a channel rounded above its alpha: 129 would give 256 and spill into the
      // next channel.
      Uint32 r = std::min<Uint32>(255, ((p >> 16) & 0xFF) * 255 / a);
      Uint32 g = std::min<Uint32>(255, ((p >> 8) & 0xFF) * 255 / a);
      Uint32 b = std::min<Uint32>(255, (p & 0xFF) * 255 / a);
      row[x] = a << 24 | r << 16 | g << 8 | b;
    }
  }
}
}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* target) : target_(target) {
  const int side = kMaxSide + 2 * kMargin;
  scratch_ = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
  if (scratch_) scratchRenderer_ = SDL_CreateSoftwareRenderer(scratch_);
}

// The textures belong to the target renderer, so it must still exist here. The scratch renderer
// draws into the surface and therefore goes first.
SpriteCache::~SpriteCache() {
  Clear();
  if (scratchRenderer_) SDL_DestroyRenderer(scratchRenderer_);
  if (scratch_) SDL_FreeSurface(scratch_);
}

void SpriteCache::Clear() {
  for (Entry& e : lru_) Release(e);
  lru_.clear();
  index_.clear();
  bytes_ = 0;
}

void SpriteCache::BeginFrame() {
  ++frame_;
  builds_ = 0;
}

// Zeroing the entry's size makes a second call harmless, and the min keeps the unsigned total from
// wrapping below zero.
void SpriteCache::Release(Entry& e) {
  if (e.texture) SDL_DestroyTexture(e.texture);
  e.texture = nullptr;
  bytes_ -= std::min(bytes_, e.bytes);
  e.bytes = 0;
}

void SpriteCache::SetMaxBytes(size_t bytes) {
  if (bytes == maxBytes_) return;
  maxBytes_ = bytes;
  Trim();
}

// Drops the least recently used entries. The front one survives even a budget of zero, because
// Find may be about to use it.
void SpriteCache::Trim() {
  while (lru_.size() > 1 && (lru_.size() > kMaxEntries || bytes_ > maxBytes_)) {
    Entry& last = lru_.back();
    index_.erase(last.hash);
    Release(last);
    lru_.pop_back();
  }
}

std::uint64_t SpriteCache::Hash(const Key& k, const std::string& icon) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
      h ^= (v >> (i * 8)) & 0xFF;
      h *= 1099511628211ull;
    }
  };
  // Each field has its own bits: kind from 0, orientation from 8, antialias from 16, pressed from
  // 24, width from 32, height from 48.
  mix(k.kind | k.orientation << 8 | k.antialias << 16 | static_cast<std::uint64_t>(k.pressed) << 24 |
      static_cast<std::uint64_t>(k.width) << 32 | static_cast<std::uint64_t>(k.height) << 48);
  mix(k.color | static_cast<std::uint64_t>(k.highlight) << 32);
  mix(k.shadow | static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.radius)) << 32);
  if (k.orientation == kTurned)
    for (int i = 0; i < 6; i += 3)
      mix(static_cast<std::uint16_t>(k.corners[i]) |
          static_cast<std::uint64_t>(static_cast<std::uint16_t>(k.corners[i + 1])) << 16 |
          static_cast<std::uint64_t>(static_cast<std::uint16_t>(k.corners[i + 2])) << 32);
  for (unsigned char c : icon) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Fills `quad` only when it returns a texture, which the cache still owns.
SDL_Texture* SpriteCache::Find(const ShapeItem& shape, glm::vec2 scale, bool antialias, SDL_Vertex quad[4]) {
  if (!scratchRenderer_ || shape.kind == ShapeKind::Rect || shape.color.a <= 0) return nullptr;
  glm::vec2 p[4];
  for (int k = 0; k < 4; ++k) p[k] = shape.quad.p[k] * scale;
  const glm::vec2 d1 = p[1] - p[0], d3 = p[3] - p[0];
  constexpr float eps = 0.01f;
  Key key;
  // Where the shape's corners go in its texture, and the texture's corner 0
  // on the target.
  glm::vec2 local[4], origin;
  glm::vec2 extent;
  if ((std::abs(d1.y) < eps && std::abs(d3.x) < eps) || (std::abs(d1.x) < eps && std::abs(d3.y) < eps)) {
    // Bit 0 means side 0-1 runs left, bit 1 that side 0-3 runs up, and bit 2 that the sides have
    // swapped axes. With y down, d1 = (40, 0) and d3 = (0, -20) give 2.
    if (std::abs(d1.y) < eps)
      key.orientation = static_cast<std::uint8_t>((d1.x > 0 ? 0 : 1) | (d3.y > 0 ? 0 : 2));
    else
      key.orientation = static_cast<std::uint8_t>(4 | (d1.y > 0 ? 0 : 1) | (d3.x > 0 ? 0 : 2));
    const glm::vec2 lo = glm::min(glm::min(p[0], p[1]), glm::min(p[2], p[3]));
    const glm::vec2 hi = glm::max(glm::max(p[0], p[1]), glm::max(p[2], p[3]));
    extent = hi - lo;
    // Stretches the shape to whole pixels: a width of 39.6 becomes 40. The lower bound avoids
    // dividing by zero on a flat quad.
    const glm::vec2 fit(std::lround(extent.x) / std::max(extent.x, 1e-3f),
                        std::lround(extent.y) / std::max(extent.y, 1e-3f));
    for (int k = 0; k < 4; ++k) local[k] = (p[k] - lo) * fit;
    origin = glm::round(lo);
  } else {
    // Turned: the corners as seen from corner 0, kept to a quarter pixel, so
    // the same shape at the same angle finds its texture wherever it stands.
    key.orientation = kTurned;
    glm::vec2 c[4] = {glm::vec2(0)};
    for (int k = 1; k < 4; ++k) {
      const glm::vec2 q = glm::round((p[k] - p[0]) * kCornerStep);
      // The corners are stored in 16 bits, so anything larger must be refused before the casts.
      if (std::abs(q.x) > 32000 || std::abs(q.y) > 32000) return nullptr;
      key.corners[2 * k - 2] = static_cast<std::int16_t>(q.x);
      key.corners[2 * k - 1] = static_cast<std::int16_t>(q.y);
      c[k] = q / kCornerStep;
    }
    const glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    const glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    extent = glm::ceil(hi - lo);
    for (int k = 0; k < 4; ++k) local[k] = c[k] - lo;
    origin = glm::round(p[0] + lo);
  }
  const long w = std::lround(extent.x), h = std::lround(extent.y);
  // The upper limit also guarantees that the sprite and its margin fit the scratch surface.
  if (w < 2 || h < 2 || w > kMaxSide || h > kMaxSide) return nullptr;

  key.kind = static_cast<std::uint8_t>(shape.kind);
  key.antialias = antialias ? 1 : 0;
  key.width = static_cast<std::uint16_t>(w);
  key.height = static_cast<std::uint16_t>(h);
  SDL_Color base = ToSdlColor(shape.color);
  // Opacity travels in the vertex colour and the key holds full alpha, so a fading shape keeps
  // using one texture.
  const SDL_Color tint{255, 255, 255, base.a};
  base.a = 255;
  key.color = Pack(base);
  key.highlight = Pack(ToSdlColor(shape.highlight));
  key.shadow = Pack(ToSdlColor(shape.shadow));
  // Counted in half pixels of the target: radius 5 at scale (2, 2) gives 20, which Build turns
  // back into 10.
  key.radius = static_cast<std::int32_t>(std::lround(shape.radius * std::sqrt(scale.x * scale.y) * 2.0f));
  // Rounding to 33 steps limits how many sprites a press animation can create; 0.5 becomes 16.
  if (shape.kind == ShapeKind::Bubble)
    key.pressed = static_cast<std::uint8_t>(std::lround(std::clamp(shape.pressed, 0.0f, 1.0f) * 32.0f));
  static const std::string kNoIcon;
  // An icon is named by it; a bubble or a ghost carries its symbol in it.
  const std::string& icon = shape.kind == ShapeKind::Icon || shape.kind == ShapeKind::Bubble || shape.kind == ShapeKind::Block
          ? shape.icon
          : kNoIcon;
  const std::uint64_t hash = Hash(key, icon);

  Entry* entry = nullptr;
  auto it = index_.find(hash);
  if (it != index_.end()) {
    // Different keys can share a hash, so the full key and icon decide. On a mismatch the old
    // entry makes way and the shape counts as newly seen.
    if (it->second->key == key && it->second->icon == icon) {
      // Splicing moves the node without invalidating its iterator, so the index stays correct.
      lru_.splice(lru_.begin(), lru_, it->second);
      entry = &lru_.front();
    } else {
      Release(*it->second);
      lru_.erase(it->second);
      index_.erase(it);
    }
  }
  if (!entry) {
    // First sighting: remember it, draw it as geometry.
    lru_.emplace_front();
    Entry& e = lru_.front();
    e.key = key;
    e.icon = icon;
    e.hash = hash;
    e.firstFrame = frame_;
    index_[hash] = lru_.begin();
    Trim();
    return nullptr;
  }

  const float m = static_cast<float>(kMargin);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  if (!entry->texture) {
    // An entry first seen in frame 10 is built in frame 11 at the earliest, so shapes that change
    // every frame never cost a texture. The build limit spreads a burst of new shapes over several
    // frames.
    if (entry->firstFrame >= frame_ || builds_ >= kBuildsPerFrame) return nullptr;
    ++builds_;
    Quad quadInSprite;
    for (int k = 0; k < 4; ++k) quadInSprite.p[k] = local[k] + glm::vec2(m);
    if (!Build(*entry, shape, quadInSprite)) {
      entry->firstFrame = UINT64_MAX;  // never again
      return nullptr;
    }
    Trim();
  }

  // The quad includes the margin on every side, matching the whole texture, so soft edges outside
  // the shape's box are kept.
  const float x0 = origin.x - m, y0 = origin.y - m;
  const float x1 = x0 + fw + 2 * m, y1 = y0 + fh + 2 * m;
  quad[0] = SDL_Vertex{{x0, y0}, tint, {0, 0}};
  quad[1] = SDL_Vertex{{x1, y0}, tint, {1, 0}};
  quad[2] = SDL_Vertex{{x1, y1}, tint, {1, 1}};
  quad[3] = SDL_Vertex{{x0, y1}, tint, {0, 1}};
  return entry->texture;
}

// Takes pressed and radius from the key's rounded values, so the picture does not depend on which
// of several near-equal shapes came first.
bool SpriteCache::Build(Entry& entry, const ShapeItem& shape, const Quad& quad) {
  const Key& key = entry.key;
  const int width = key.width + 2 * kMargin, height = key.height + 2 * kMargin;
  ShapeItem local = shape;
  local.quad = quad;
  local.color.a = 1;
  local.pressed = static_cast<float>(key.pressed) / 32.0f;
  local.radius = static_cast<float>(key.radius) * 0.5f;

  tessellator_.SetScale({1, 1});
  tessellator_.SetAntialias(key.antialias != 0);
  mesh_.Clear();
  tessellator_.Add(local);
  SDL_Rect area{0, 0, width, height};
  // Without blending, the transparent fill replaces what the previous sprite left behind; blended,
  // it would change nothing.
  SDL_SetRenderDrawBlendMode(scratchRenderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(scratchRenderer_, 0, 0, 0, 0);
  SDL_RenderFillRect(scratchRenderer_, &area);
  DrawMesh(scratchRenderer_, mesh_);
  // SDL may queue draw commands, so they must be carried out before the pixels are read.
  SDL_RenderFlush(scratchRenderer_);

  // The texture is filled straight from the scratch surface: a surface of its
  // own for every build was a short-lived allocation of up to a quarter of a
  // megabyte, fresh pages from the system each time.
  Unpremultiply(scratch_, area);
  entry.texture = SDL_CreateTexture(target_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!entry.texture) return false;
  if (SDL_UpdateTexture(entry.texture, nullptr, scratch_->pixels, scratch_->pitch) != 0) {
    SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
    return false;
  }
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  // Counted only once the upload has succeeded, so a failed build leaves the total alone. A 100 by
  // 50 texture adds 20000 bytes.
  entry.bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
  bytes_ += entry.bytes;
  return true;
}

}  // namespace engine::sdl
