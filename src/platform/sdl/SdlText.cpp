#include "platform/sdl/SdlText.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/sdl/SdlShapes.h"

namespace engine::sdl {

// --- fonts --------------------------------------------------------------------

FontCache::FontCache(std::string path) : path_(std::move(path)) {
  if (TTF_Init() != 0) {
    Log::Error(std::string("Text is not drawn: SDL_ttf failed to start: ") + TTF_GetError());
    return;
  }
  ttfInit_ = true;
  TTF_Font* probe = TTF_OpenFont(path_.c_str(), 32);
  if (!probe) {
    Log::Error("Font not found: " + path_ + " (" + TTF_GetError() + "); text is not drawn");
    return;
  }
  available_ = true;
  fonts_.push_back(Entry{32, false, probe, ++clock_});
}

FontCache::~FontCache() {
  for (Entry& e : fonts_) TTF_CloseFont(e.font);
  fonts_.clear();
  if (ttfInit_) TTF_Quit();
}

int FontCache::PixelSize(float fontSize) {
  if (!(fontSize > 0)) return 1;
  return std::clamp(static_cast<int>(std::lround(fontSize)), 1, 512);
}

TTF_Font* FontCache::Get(int pixelSize, bool bold) {
  if (!available_) return nullptr;
  for (Entry& e : fonts_)
    if (e.size == pixelSize && e.bold == bold) {
      e.used = ++clock_;
      return e.font;
    }
  TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
  if (!font) return nullptr;
  if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  // Layouts keep textures, not fonts, so an old size can be closed at any time.
  constexpr size_t kMaxFonts = 24;
  if (fonts_.size() >= kMaxFonts) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                   [](const Entry& a, const Entry& b) { return a.used < b.used; });
    TTF_CloseFont(oldest->font);
    fonts_.erase(oldest);
  }
  fonts_.push_back(Entry{pixelSize, bold, font, ++clock_});
  return font;
}

float TtfMeasurer::MeasureWidth(const std::string& text, float fontSize, bool bold) {
  TTF_Font* font = fonts_.Get(FontCache::PixelSize(fontSize), bold);
  if (!font) return EstimateTextMeasurer().MeasureWidth(text, fontSize, bold);
  if (text.empty()) return 0;
  int w = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, nullptr) != 0) return 0;
  return static_cast<float>(w);
}

float TtfMeasurer::LineHeight(float fontSize) {
  TTF_Font* font = fonts_.Get(FontCache::PixelSize(fontSize), false);
  if (!font) return ITextMeasurer::LineHeight(fontSize);
  return static_cast<float>(TTF_FontLineSkip(font));
}

// --- labels -------------------------------------------------------------------

TextDrawer::TextDrawer(SDL_Renderer* renderer, FontCache& fonts) : renderer_(renderer), fonts_(fonts) {}

TextDrawer::~TextDrawer() { Clear(); }

void TextDrawer::Clear() {
  for (Layout& l : lru_) Release(l);
  lru_.clear();
  index_.clear();
  bytes_ = 0;
}

void TextDrawer::Release(Layout& layout) {
  for (Piece& p : layout.pieces)
    if (p.texture) SDL_DestroyTexture(p.texture);
  layout.pieces.clear();
  bytes_ -= std::min(bytes_, layout.bytes);
  layout.bytes = 0;
}

std::uint64_t TextDrawer::Hash(const TextItem& item, int size, int wrapWidth) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t byte) {
    h ^= byte;
    h *= 1099511628211ull;
  };
  for (const TextRun& run : item.runs) {
    for (unsigned char c : run.text) mix(c);
    mix(0x1ff);
  }
  mix(static_cast<std::uint64_t>(size));
  mix(item.bold ? 1 : 0);
  mix(static_cast<std::uint64_t>(static_cast<std::int64_t>(wrapWidth)));
  return h;
}

bool TextDrawer::Matches(const Layout& layout, const TextItem& item, int size, int wrapWidth) {
  if (layout.size != size || layout.bold != item.bold || layout.wrapWidth != wrapWidth ||
      layout.texts.size() != item.runs.size())
    return false;
  for (size_t k = 0; k < item.runs.size(); ++k)
    if (layout.texts[k] != item.runs[k].text) return false;
  return true;
}

TextDrawer::Layout* TextDrawer::Find(const TextItem& item, int size, int wrapWidth) {
  std::uint64_t hash = Hash(item, size, wrapWidth);
  auto it = index_.find(hash);
  if (it != index_.end()) {
    if (Matches(*it->second, item, size, wrapWidth)) {
      lru_.splice(lru_.begin(), lru_, it->second);
      return &lru_.front();
    }
    Release(*it->second);
    lru_.erase(it->second);
    index_.erase(it);
  }
  TTF_Font* font = fonts_.Get(size, item.bold);
  if (!font) return nullptr;
  lru_.emplace_front();
  Layout& layout = lru_.front();
  layout.hash = hash;
  layout.size = size;
  layout.bold = item.bold;
  layout.wrapWidth = wrapWidth;
  layout.texts.reserve(item.runs.size());
  for (const TextRun& run : item.runs) layout.texts.push_back(run.text);
  Build(layout, font);
  index_[hash] = lru_.begin();
  Trim();
  return &lru_.front();
}

void TextDrawer::Trim() {
  while (lru_.size() > 1 && (lru_.size() > kMaxLayouts || bytes_ > kMaxTextureBytes)) {
    Layout& last = lru_.back();
    index_.erase(last.hash);
    Release(last);
    lru_.pop_back();
  }
}

namespace {
size_t NextCodePoint(const std::string& s, size_t i) {
  ++i;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  return i;
}
}  // namespace

void TextDrawer::Build(Layout& layout, TTF_Font* font) {
  // Byte ranges of the runs, placed on lines by greedy word wrap; a word wider
  // than the whole line is cut between letters (texts without spaces included).
  struct Span {
    int run;
    size_t begin, end;
    int line;
    float x;
  };
  std::vector<Span> spans;
  std::string scratch;
  auto measure = [&](const std::string& text, size_t b, size_t e) -> float {
    if (e <= b) return 0;
    scratch.assign(text, b, e - b);
    int w = 0;
    TTF_SizeUTF8(font, scratch.c_str(), &w, nullptr);
    return static_cast<float>(w);
  };
  const float wrap = static_cast<float>(layout.wrapWidth);
  int line = 0;
  float x = 0;
  auto place = [&](int run, size_t b, size_t e, float advance) {
    if (!spans.empty()) {
      Span& last = spans.back();
      if (last.run == run && last.line == line && last.end == b) {
        last.end = e;
        x += advance;
        return;
      }
    }
    spans.push_back(Span{run, b, e, line, x});
    x += advance;
  };
  auto newLine = [&]() {
    ++line;
    x = 0;
  };

  for (int r = 0; r < static_cast<int>(layout.texts.size()); ++r) {
    const std::string& text = layout.texts[r];
    size_t i = 0;
    while (i < text.size()) {
      if (text[i] == '\n') {
        newLine();
        ++i;
        continue;
      }
      size_t wordEnd = i;
      while (wordEnd < text.size() && text[wordEnd] != ' ' && text[wordEnd] != '\n') ++wordEnd;
      size_t spaceEnd = wordEnd;
      while (spaceEnd < text.size() && text[spaceEnd] == ' ') ++spaceEnd;
      float wordWidth = measure(text, i, wordEnd);
      if (wrap > 0 && x > 0 && wordWidth > 0 && x + wordWidth > wrap) newLine();
      if (wrap > 0 && x == 0 && wordWidth > wrap) {
        size_t start = i;
        while (start < wordEnd) {
          size_t end = NextCodePoint(text, start);
          while (end < wordEnd) {
            size_t next = NextCodePoint(text, end);
            if (measure(text, start, next) > wrap) break;
            end = next;
          }
          place(r, start, end, measure(text, start, end));
          if (end < wordEnd) newLine();
          start = end;
        }
        place(r, wordEnd, spaceEnd, measure(text, wordEnd, spaceEnd));
      } else {
        place(r, i, spaceEnd, measure(text, i, spaceEnd));
      }
      i = spaceEnd;
    }
  }

  const int lineSkip = TTF_FontLineSkip(font);
  const int lines = line + 1;
  layout.lineWidths.assign(static_cast<size_t>(lines), 0.0f);
  layout.height = static_cast<float>((lines - 1) * lineSkip + TTF_FontHeight(font));
  const SDL_Color white{255, 255, 255, 255};
  for (const Span& s : spans) {
    const std::string& text = layout.texts[s.run];
    size_t end = s.end;
    // Trailing spaces only widen the texture; the next span's x already holds them.
    while (end > s.begin && text[end - 1] == ' ') --end;
    if (end <= s.begin) continue;
    scratch.assign(text, s.begin, end - s.begin);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, scratch.c_str(), white);
    if (!surface) continue;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!texture) {
      Log::Error(std::string("Text texture not created: ") + SDL_GetError());
      SDL_FreeSurface(surface);
      continue;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    Piece piece{s.run, texture, s.line, s.x, static_cast<float>(s.line * lineSkip), static_cast<float>(surface->w),
                static_cast<float>(surface->h)};
    layout.bytes += static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4u;
    SDL_FreeSurface(surface);
    layout.pieces.push_back(piece);
    float right = piece.x + piece.w;
    if (right > layout.lineWidths[piece.line]) layout.lineWidths[piece.line] = right;
  }
  bytes_ += layout.bytes;
}

void TextDrawer::Draw(const TextItem& item, glm::vec2 scale) {
  if (!fonts_.Available() || item.runs.empty() || !(item.opacity > 0)) return;
  const int size = FontCache::PixelSize(item.fontSize * std::min(scale.x, scale.y));
  const float left = item.rect.x * scale.x, top = item.rect.y * scale.y;
  const float width = item.rect.z * scale.x, height = item.rect.w * scale.y;
  const int wrapWidth = item.wrap && width >= 1.0f ? static_cast<int>(std::lround(width)) : -1;
  Layout* layout = Find(item, size, wrapWidth);
  if (!layout || layout->pieces.empty()) return;

  float y0 = top;
  if (item.valign == TextVAlign::Middle) y0 = top + (height - layout->height) * 0.5f;
  if (item.valign == TextVAlign::Bottom) y0 = top + height - layout->height;
  const float opacity = std::min(item.opacity, 1.0f);
  static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
  for (const Piece& p : layout->pieces) {
    float lineWidth = layout->lineWidths[p.line];
    float x0 = left;
    if (item.align == TextAlign::Center) x0 = left + (width - lineWidth) * 0.5f;
    if (item.align == TextAlign::Right) x0 = left + width - lineWidth;
    // Whole pixels keep the glyphs as sharp as they were rendered.
    float x = std::round(x0 + p.x), y = std::round(y0 + p.y);
    Color c = item.runs[p.run].color;
    c.a *= opacity;
    if (c.a <= 0) continue;
    SDL_Color col = ToSdlColor(c);
    SDL_Vertex v[4] = {
        {{x, y}, col, {0, 0}},
        {{x + p.w, y}, col, {1, 0}},
        {{x + p.w, y + p.h}, col, {1, 1}},
        {{x, y + p.h}, col, {0, 1}},
    };
    SDL_RenderGeometry(renderer_, p.texture, v, 4, kIndices, 6);
  }
}

}  // namespace engine::sdl
