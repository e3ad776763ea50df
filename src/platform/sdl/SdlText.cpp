/*
 * Splits text into stretches by font, measures them, and draws them from cached textures.
 * FontCache opens fonts on demand and picks one per character; TtfMeasurer and TextDrawer both go
 * through its Spans, so widths and glyphs follow the same split. Draw walks the fragments of a
 * layout, and Find returns a fragment's piece from lru_ or has Build render it. A font has a
 * single current size per face and weight, so each use calls Get first and finishes with the font
 * before asking for it at another size.
 */
#include "platform/sdl/SdlText.h"

#include <algorithm>
#include <cmath>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "platform/sdl/SdlShapes.h"

namespace engine::sdl {

namespace {

constexpr int kProbeSize = 32;
// Characters seen with the font that draws them; texts use a few thousand at most.
constexpr size_t kMaxKnownCharacters = 16384;

// Characters that never make a text change font: spaces, joiners, variation
// selectors and combining marks belong with the letters around them.
bool Joins(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == 0xA0 || (cp >= 0x300 && cp <= 0x36F) || (cp >= 0x200B && cp <= 0x200D) ||
         (cp >= 0xFE00 && cp <= 0xFE0F);
}

std::uint64_t Fnv(std::string_view text, int size, bool bold) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t byte) {
    h ^= byte;
    h *= 1099511628211ull;
  };
  for (unsigned char c : text) mix(c);
  // No text byte can equal this value, so it marks where the text ends and the size begins.
  mix(0x1ff);
  mix(static_cast<std::uint64_t>(size));
  mix(bold ? 1 : 0);
  return h;
}

}  // namespace

// --- fonts --------------------------------------------------------------------

FontCache::FontCache(std::string path, std::vector<std::string> fallbacks) {
  // Filled before anything can fail, since Path reads faces_[0] without a check.
  faces_.push_back(Face{std::move(path)});
  for (std::string& f : fallbacks) faces_.push_back(Face{std::move(f)});
  if (TTF_Init() != 0) {
    Log::Error(std::string("Text is not drawn: SDL_ttf failed to start: ") + TTF_GetError());
    return;
  }
  ttfInit_ = true;
  TTF_Font* probe = TTF_OpenFont(faces_[0].path.c_str(), kProbeSize);
  faces_[0].tried = true;
  if (!probe) {
    Log::Error("Font not found: " + faces_[0].path + " (" + TTF_GetError() + "); text is not drawn");
    return;
  }
  faces_[0].usable = true;
  available_ = true;
  // The probe stays open as the regular main font; Get resizes it to the first size asked for.
  fonts_.push_back(Entry{0, kProbeSize, false, probe});
}

FontCache::~FontCache() {
  // Fonts have to be closed while SDL_ttf is still running.
  for (Entry& e : fonts_) TTF_CloseFont(e.font);
  fonts_.clear();
  if (ttfInit_) TTF_Quit();
}

std::unique_ptr<FontCache> FontCache::OpenGameFonts() {
  std::vector<std::string> paths;
  std::string_view names = KELVANO_FONT_NAMES;
  // Empty names are skipped: "a.ttf,,b.ttf" gives a.ttf as the main font and b.ttf as a fallback.
  // Without a comma, find returns npos and substr takes the rest.
  while (!names.empty()) {
    const size_t comma = names.find(',');
    const std::string_view name = names.substr(0, comma);
    if (!name.empty()) paths.push_back(Assets::PathOf("fonts/" + std::string(name)));
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
  }
  std::string main = paths.empty() ? Assets::PathOf("fonts/DejaVuSans.ttf") : paths.front();
  if (!paths.empty()) paths.erase(paths.begin());
  return std::make_unique<FontCache>(std::move(main), std::move(paths));
}

int FontCache::PixelSize(float fontSize) {
  if (!(fontSize > 0)) return 1;
  return std::clamp(static_cast<int>(std::lround(fontSize)), 1, 512);
}

TTF_Font* FontCache::Get(int pixelSize, bool bold, int face) {
  if (!available_ || face < 0 || face >= static_cast<int>(faces_.size())) return nullptr;
  for (Entry& e : fonts_)
    if (e.face == face && e.bold == bold) {
      // Resizing affects every holder of this TTF_Font, so a pointer from an earlier Get now draws
      // at the new size. If it fails, e.size keeps the old value and the next call tries again.
      if (e.size != pixelSize) {
        if (TTF_SetFontSize(e.font, pixelSize) != 0) return nullptr;
        e.size = pixelSize;
      }
      return e.font;
    }
  Face& f = faces_[face];
  if (f.tried && !f.usable) return nullptr;
  TTF_Font* font = TTF_OpenFont(f.path.c_str(), pixelSize);
  // The first attempt settles usable and is the one that logs; a face that failed then is not
  // opened again, while a later failure for the other weight returns nullptr and leaves usable as
  // it was.
  if (!f.tried) {
    f.tried = true;
    f.usable = font != nullptr;
    // Without the fallback those characters show as boxes; the rest is unharmed.
    if (!font) Log::Error("Font not found: " + f.path + " (" + TTF_GetError() + "); some characters are boxes");
  }
  if (!font) return nullptr;
  if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  fonts_.push_back(Entry{face, pixelSize, bold, font});
  return font;
}

TTF_Font* FontCache::Probe(int face) {
  // Whether a glyph is there does not depend on the size or the weight.
  for (Entry& e : fonts_)
    if (e.face == face) return e.font;
  return Get(kProbeSize, false, face);
}

int FontCache::Lookup(char32_t cp) {
  auto known = faceOf_.find(cp);
  if (known != faceOf_.end()) return known->second;
  // Fonts are tried in order and opened on the way, so a fallback is opened here once those before
  // it lack the character or cannot be opened. A miss is stored as -1 too, which spares the next
  // search.
  int found = -1;
  for (int face = 0; face < static_cast<int>(faces_.size()) && found < 0; ++face) {
    TTF_Font* font = Probe(face);
    if (font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) found = face;
  }
  if (faceOf_.size() >= kMaxKnownCharacters) faceOf_.clear();
  faceOf_.emplace(cp, static_cast<signed char>(found));
  return found;
}

int FontCache::FaceFor(char32_t cp) {
  // ASCII goes to the main font unasked, which keeps plain text from opening a fallback; a
  // character that no font has ends up there as well.
  if (cp < 0x80 || faces_.size() == 1) return 0;
  return std::max(0, Lookup(cp));
}

// Unlike FaceFor this reports a missing glyph, also for ASCII, and may open fallbacks while it
// looks.
bool FontCache::Provides(char32_t cp) { return available_ && Lookup(cp) >= 0; }

int FontCache::OpenedFallbacks() const {
  int n = 0;
  for (size_t i = 1; i < faces_.size(); ++i) n += faces_[i].usable ? 1 : 0;
  return n;
}

// The spans are contiguous and cover every byte. If the main font lacks Chinese and the first
// fallback has it, "Hi 漢字!" gives bytes 0-3 in face 0, 3-9 in face 1 and 9-10 in face 0; the space
// joins the stretch before it.
void FontCache::Spans(std::string_view text, std::vector<Span>& out) {
  out.clear();
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    size_t len = DecodeUtf8(text, i, cp);
    // An undecodable byte counts as one replacement character, so that the loop moves on.
    if (len == 0) {
      len = 1;
      cp = 0xFFFD;
    }
    // At the start there is no stretch to join, so even a space picks a font.
    if (out.empty()) {
      out.push_back(Span{FaceFor(cp), i, i + len});
    } else if (Joins(cp)) {
      out.back().end = i + len;
    } else {
      int face = FaceFor(cp);
      if (face == out.back().face)
        out.back().end = i + len;
      else
        out.push_back(Span{face, i, i + len});
    }
    i += len;
  }
}

float TtfMeasurer::MeasureWidth(const std::string& text, float fontSize, bool bold) {
  const int size = FontCache::PixelSize(fontSize);
  if (!fonts_.Get(size, bold)) return EstimateTextMeasurer().MeasureWidth(text, fontSize, bold);
  if (text.empty()) return 0;
  fonts_.Spans(text, spans_);
  float width = 0;
  for (const FontCache::Span& s : spans_) {
    TTF_Font* font = fonts_.Get(size, bold, s.face);
    if (!font) font = fonts_.Get(size, bold);
    int w = 0;
    scratch_.assign(text, s.begin, s.end - s.begin);
    if (font && TTF_SizeUTF8(font, scratch_.c_str(), &w, nullptr) == 0) width += static_cast<float>(w);
  }
  return width;
}

float TtfMeasurer::LineHeight(float fontSize) {
  // The line skip is the same in either weight; the regular font is the one
  // every label has.
  TTF_Font* font = fonts_.Get(FontCache::PixelSize(fontSize), false);
  if (!font) return ITextMeasurer::LineHeight(fontSize);
  return static_cast<float>(TTF_FontLineSkip(font));
}

// --- labels -------------------------------------------------------------------

TextDrawer::TextDrawer(SDL_Renderer* renderer, FontCache& fonts) : renderer_(renderer), fonts_(fonts) {}

TextDrawer::~TextDrawer() { Clear(); }

void TextDrawer::Clear() {
  for (Piece& p : lru_) Release(p);
  lru_.clear();
  index_.clear();
  bytes_ = 0;
}

void TextDrawer::Release(Piece& piece) {
  for (Part& p : piece.parts)
    if (p.texture) SDL_DestroyTexture(p.texture);
  piece.parts.clear();
  bytes_ -= std::min(bytes_, piece.bytes);
  piece.bytes = 0;
}

// The returned piece stays valid until the next Find, Clear or SetMaxTextureBytes, which may evict
// it. A hash match still has to agree in text, size and weight, otherwise the older piece gives
// way. No piece is stored while the font cannot be had, so a later call tries again.
const TextDrawer::Piece* TextDrawer::Find(std::string_view text, int size, bool bold) {
  const std::uint64_t hash = Fnv(text, size, bold);
  auto it = index_.find(hash);
  if (it != index_.end()) {
    Piece& found = *it->second;
    if (found.size == size && found.bold == bold && found.text == text) {
      lru_.splice(lru_.begin(), lru_, it->second);
      return &lru_.front();
    }
    Release(found);
    lru_.erase(it->second);
    index_.erase(it);
  }
  if (!fonts_.Get(size, bold)) return nullptr;
  lru_.emplace_front();
  Piece& piece = lru_.front();
  piece.hash = hash;
  piece.text.assign(text);
  piece.size = size;
  piece.bold = bold;
  Build(piece);
  index_[hash] = lru_.begin();
  Trim();
  return &lru_.front();
}

void TextDrawer::SetMaxTextureBytes(size_t bytes) {
  if (bytes == maxTextureBytes_) return;
  maxTextureBytes_ = bytes;
  Trim();
}

void TextDrawer::Trim() {
  // The front piece stays whatever its size, because Find returns a pointer to it right after.
  while (lru_.size() > 1 && (lru_.size() > kMaxPieces || bytes_ > maxTextureBytes_)) {
    Piece& last = lru_.back();
    index_.erase(last.hash);
    Release(last);
    lru_.pop_back();
  }
}

void TextDrawer::Build(Piece& piece) {
  TTF_Font* main = fonts_.Get(piece.size, piece.bold);
  // Parts are placed from their top edge, so the gap between ascents aligns the baselines: 19 for
  // the main font and 22 for a fallback give dy = -3.
  const int mainAscent = main ? TTF_FontAscent(main) : 0;
  fonts_.Spans(piece.text, spans_);
  const SDL_Color white{255, 255, 255, 255};
  float x = 0;
  for (const FontCache::Span& s : spans_) {
    TTF_Font* font = fonts_.Get(piece.size, piece.bold, s.face);
    if (!font) font = fonts_.Get(piece.size, piece.bold);
    if (!font) continue;
    text_.assign(piece.text, s.begin, s.end - s.begin);
    int advance = 0;
    TTF_SizeUTF8(font, text_.c_str(), &advance, nullptr);
    // Each font's glyphs sit on the main font's baseline.
    const float dy = static_cast<float>(mainAscent - TTF_FontAscent(font));
    // The pen moves before the blank and failure checks below, so a skipped stretch leaves its gap
    // and the rest stays in place.
    const float dx = x;
    x += static_cast<float>(advance);
    if (text_.find_first_not_of(" \t") == std::string::npos) continue;  // nothing to see
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text_.c_str(), white);
    if (!surface) continue;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!texture) {
      Log::Error(std::string("Text texture not created: ") + SDL_GetError());
      SDL_FreeSurface(surface);
      continue;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    piece.parts.push_back(
        Part{texture, dx, dy, static_cast<float>(surface->w), static_cast<float>(surface->h)});
    piece.bytes += static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4u;
    SDL_FreeSurface(surface);
  }
  piece.advance = x;
  bytes_ += piece.bytes;
}

void TextDrawer::Draw(const TextItem& item, glm::vec2 scale) {
  if (!fonts_.Available() || item.runs.empty() || !(item.opacity > 0)) return;
  const TextLayout* layout = item.layout.get();
  if (!layout) {
    TtfMeasurer measurer(fonts_);
    LayoutText(item, measurer, scratch_);
    layout = &scratch_;
  }
  // The smaller scale picks the glyph size; where x is scaled more, the fit below widens the
  // piece.
  const int size = FontCache::PixelSize(layout->fontSize * std::min(scale.x, scale.y));
  const float opacity = std::min(item.opacity, 1.0f);
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  for (const TextFragment& f : layout->fragments) {
    if (f.run < 0 || f.run >= static_cast<int>(item.runs.size())) continue;
    std::string_view text = FragmentText(item, f);
    if (text.find_first_not_of(" \t") == std::string_view::npos) continue;
    const TextRun& run = item.runs[f.run];
    Color c = run.color;
    c.a *= opacity;
    if (c.a <= 0) continue;
    const Piece* piece = Find(text, size, item.bold || run.bold);
    if (!piece) continue;
    // Whole pixels keep the glyphs as sharp as they were rendered.
    const float x0 = std::round(f.x * scale.x), y0 = std::round(f.y * scale.y);
    // Glyphs at another pixel size are not exactly that much wider, so a
    // piece drawn scaled is fitted to its place in the layout: the words stay
    // where a tap looks for them. Unscaled, this is 1 to within a pixel.
    const float fit = piece->advance > 0 ? f.width * scale.x / piece->advance : 1.0f;
    // A difference under half a pixel in total is left alone to keep the glyphs sharp: an advance
    // of 100 for a place of 100.4 is drawn as it is, for 102 it is stretched by 1.02.
    const float stretch = std::abs(fit - 1.0f) * piece->advance < 0.5f ? 1.0f : fit;
    SDL_Color col = ToSdlColor(c);
    for (const Part& p : piece->parts) {
      // Offsets and widths stretch together, so the parts of a piece keep their places relative to
      // each other; the height stays.
      const float x = x0 + p.dx * stretch, y = y0 + p.dy, w = p.w * stretch;
      SDL_Vertex v[4] = {
          {{x, y}, col, {0, 0}},
          {{x + w, y}, col, {1, 0}},
          {{x + w, y + p.h}, col, {1, 1}},
          {{x, y + p.h}, col, {0, 1}},
      };
      SDL_RenderGeometry(renderer_, p.texture, v, 4, kIndices, 6);
    }
  }
}

}  // namespace engine::sdl
