#pragma once
// Text through SDL2_ttf: fonts per pixel size, measurement for the engine's
// layout, and labels laid out and rendered once, then drawn from a cache.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Render.h"
#include "platform/ui/TextLayout.h"

namespace engine::sdl {

// One open font per (rounded pixel size, bold): switching the style of an open
// font throws its glyph cache away.
class FontCache {
 public:
  explicit FontCache(std::string path);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // False when the font file could not be opened; text then is measured by
  // estimate and not drawn.
  bool Available() const { return available_; }
  const std::string& Path() const { return path_; }
  static int PixelSize(float fontSize);
  // nullptr when the font is unavailable.
  TTF_Font* Get(int pixelSize, bool bold);

 private:
  struct Entry {
    int size;
    bool bold;
    TTF_Font* font;
    std::uint64_t used;
  };
  std::string path_;
  bool available_ = false;
  bool ttfInit_ = false;
  std::vector<Entry> fonts_;
  std::uint64_t clock_ = 0;
};

class TtfMeasurer : public ITextMeasurer {
 public:
  explicit TtfMeasurer(FontCache& fonts) : fonts_(fonts) {}
  float MeasureWidth(const std::string& text, float fontSize, bool bold) override;
  float LineHeight(float fontSize) override;

 private:
  FontCache& fonts_;
};

// Draws TextItems on one renderer, placed by the engine's own text layout so
// that links are hit where they are drawn. A label's layout and its textures
// are cached by content (texts, size, boldness, wrap width); colour, opacity,
// alignment and position are applied when drawing, so a label that fades,
// moves or changes colour costs no new texture. Textures are white and tinted
// by vertex colour.
class TextDrawer {
 public:
  TextDrawer(SDL_Renderer* renderer, FontCache& fonts);
  ~TextDrawer();
  TextDrawer(const TextDrawer&) = delete;
  TextDrawer& operator=(const TextDrawer&) = delete;

  // `scale` maps render-list pixels to target pixels.
  void Draw(const TextItem& item, glm::vec2 scale);
  void Clear();

  // Bounds of the cache; the least recently drawn label goes first.
  static constexpr size_t kMaxLayouts = 384;
  static constexpr size_t kMaxTextureBytes = 48u << 20;
  size_t LayoutCount() const { return lru_.size(); }
  size_t TextureBytes() const { return bytes_; }

 private:
  struct Piece {
    int run;
    SDL_Texture* texture;
    int line;
    float x, y, w, h;
  };
  struct Layout {
    std::uint64_t hash = 0;
    std::vector<std::string> texts;
    int size = 0;
    bool bold = false;
    float wrapWidth = -1;  // -1: not wrapped
    std::vector<Piece> pieces;
    std::vector<float> lineWidths;
    float height = 0;
    size_t bytes = 0;
  };
  using LayoutList = std::list<Layout>;

  static std::uint64_t Hash(const TextItem& item, int size, float wrapWidth);
  static bool Matches(const Layout& layout, const TextItem& item, int size, float wrapWidth);
  Layout* Find(const TextItem& item, int size, float wrapWidth);
  void Build(Layout& layout, TTF_Font* font);
  void Release(Layout& layout);
  void Trim();

  SDL_Renderer* renderer_;
  FontCache& fonts_;
  LayoutList lru_;
  std::unordered_map<std::uint64_t, LayoutList::iterator> index_;
  size_t bytes_ = 0;
  TextLayout scratch_;
};

}  // namespace engine::sdl
