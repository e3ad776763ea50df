#pragma once
// Text through SDL2_ttf: a main font with fallbacks chosen per character,
// fonts per pixel size, measurement for the engine's layout, and the pieces of
// laid-out labels rendered once, then drawn from a cache.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Render.h"
#include "platform/ui/TextLayout.h"

namespace engine::sdl {

// The game's fonts: the main one, which draws every character it has, and
// fallbacks for the characters it lacks (Chinese and Japanese), tried in
// order. A fallback is opened only when a text needs one of its characters,
// so a game that never shows one pays nothing for it. Each font is open once
// per weight and set to the pixel size asked for (switching the style of an
// open font would throw its glyph cache away, and every size open at once
// would cost a face each); measuring and rendering use a font at once, before
// the next Get.
class FontCache {
 public:
  explicit FontCache(std::string path, std::vector<std::string> fallbacks = {});
  ~FontCache();
  // The fonts the build copied into assets/fonts, the main one first.
  static std::unique_ptr<FontCache> OpenGameFonts();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // False when the main font could not be opened; text then is measured by
  // estimate and not drawn.
  bool Available() const { return available_; }
  const std::string& Path() const { return faces_[0].path; }
  static int PixelSize(float fontSize);
  // nullptr when the font is unavailable. `face` 0 is the main font. The
  // font is valid until the next Get for the same font and weight.
  TTF_Font* Get(int pixelSize, bool bold, int face = 0);

  // The font that draws a character: the main one when it has it, else the
  // first fallback that has it, else the main one (which draws a box).
  int FaceFor(char32_t cp);
  // Whether some font has a glyph for the character.
  bool Provides(char32_t cp);
  // How many fallback fonts have been opened so far.
  int OpenedFallbacks() const;

  // A stretch of text drawn with one font.
  struct Span {
    int face;
    size_t begin, end;
  };
  // Splits a text by font; spaces and marks go with the text around them.
  void Spans(std::string_view text, std::vector<Span>& out);

 private:
  struct Face {
    std::string path;
    bool tried = false;   // opened once to see whether it can be
    bool usable = false;
  };
  struct Entry {
    int face;
    int size;  // the size it is set to now
    bool bold;
    TTF_Font* font;
  };
  TTF_Font* Probe(int face);
  int Lookup(char32_t cp);  // -1 when no font has it

  std::vector<Face> faces_;
  bool available_ = false;
  bool ttfInit_ = false;
  std::vector<Entry> fonts_;
  std::unordered_map<char32_t, signed char> faceOf_;
};

class TtfMeasurer : public ITextMeasurer {
 public:
  explicit TtfMeasurer(FontCache& fonts) : fonts_(fonts) {}
  float MeasureWidth(const std::string& text, float fontSize, bool bold) override;
  float LineHeight(float fontSize) override;

 private:
  FontCache& fonts_;
  std::vector<FontCache::Span> spans_;
  std::string scratch_;
};

// Draws TextItems on one renderer through the layout each item carries (the
// one its label hit-tests its links with), or, for an item made by hand,
// through a layout of its own in the render list's pixels. What is cached is
// the rendered piece of text (its characters, pixel size and weight), so
// colour, opacity, alignment and position cost no new texture, and a word
// shared by labels is rendered once. Textures are white and tinted by vertex
// colour.
class TextDrawer {
 public:
  TextDrawer(SDL_Renderer* renderer, FontCache& fonts);
  ~TextDrawer();
  TextDrawer(const TextDrawer&) = delete;
  TextDrawer& operator=(const TextDrawer&) = delete;

  // `scale` maps render-list pixels to target pixels.
  void Draw(const TextItem& item, glm::vec2 scale);
  void Clear();

  // Bounds of the cache; the least recently drawn piece goes first.
  static constexpr size_t kMaxPieces = 1024;
  static constexpr size_t kMaxTextureBytes = 512u << 10;
  // The bound on the textures' bytes, kMaxTextureBytes unless the target asks more.
  void SetMaxTextureBytes(size_t bytes);
  size_t PieceCount() const { return lru_.size(); }
  size_t TextureBytes() const { return bytes_; }

 private:
  struct Part {  // one texture: a stretch of one font
    SDL_Texture* texture;
    float dx, dy, w, h;
  };
  struct Piece {
    std::uint64_t hash = 0;
    std::string text;
    int size = 0;
    bool bold = false;
    std::vector<Part> parts;
    float advance = 0;  // pixels the pen moves over the whole piece
    size_t bytes = 0;
  };
  using PieceList = std::list<Piece>;

  const Piece* Find(std::string_view text, int size, bool bold);
  void Build(Piece& piece);
  void Release(Piece& piece);
  void Trim();

  SDL_Renderer* renderer_;
  FontCache& fonts_;
  PieceList lru_;
  std::unordered_map<std::uint64_t, PieceList::iterator> index_;
  size_t bytes_ = 0;
  size_t maxTextureBytes_ = kMaxTextureBytes;
  TextLayout scratch_;
  std::vector<FontCache::Span> spans_;
  std::string text_;
};

}  // namespace engine::sdl
