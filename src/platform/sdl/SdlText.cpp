#include "platform/sdl/SdlText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

std::uint64_t TextDrawer::Hash(const TextItem& item, int size, float wrapWidth) {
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
  std::uint32_t wrapBits;
  std::memcpy(&wrapBits, &wrapWidth, sizeof wrapBits);
  mix(wrapBits);
  return h;
}

bool TextDrawer::Matches(const Layout& layout, const TextItem& item, int size, float wrapWidth) {
  if (layout.size != size || layout.bold != item.bold || layout.wrapWidth != wrapWidth ||
      layout.texts.size() != item.runs.size())
    return false;
  for (size_t k = 0; k < item.runs.size(); ++k)
    if (layout.texts[k] != item.runs[k].text) return false;
  return true;
}

TextDrawer::Layout* TextDrawer::Find(const TextItem& item, int size, float wrapWidth) {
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

void TextDrawer::Build(Layout& layout, TTF_Font* font) {
  // Laid out at the origin, left and top aligned: alignment and position are
  // applied when drawing, as the engine's layout would place them.
  TextItem probe;
  probe.rect = glm::vec4(0, 0, layout.wrapWidth > 0 ? layout.wrapWidth : 0, 0);
  probe.wrap = layout.wrapWidth > 0;
  probe.fontSize = static_cast<float>(layout.size);
  probe.bold = layout.bold;
  probe.align = TextAlign::Left;
  probe.valign = TextVAlign::Top;
  probe.runs.resize(layout.texts.size());
  for (size_t k = 0; k < layout.texts.size(); ++k) probe.runs[k].text = layout.texts[k];
  TtfMeasurer measurer(fonts_);
  LayoutText(probe, measurer, scratch_);

  layout.height = scratch_.height;
  layout.lineWidths.clear();
  for (const TextLine& line : scratch_.lines) layout.lineWidths.push_back(line.width);
  std::string text;
  const SDL_Color white{255, 255, 255, 255};
  for (const TextFragment& f : scratch_.fragments) {
    text.assign(FragmentText(probe, f));
    if (text.find_first_not_of(" \t") == std::string::npos) continue;  // nothing to see
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    if (!surface) continue;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!texture) {
      Log::Error(std::string("Text texture not created: ") + SDL_GetError());
      SDL_FreeSurface(surface);
      continue;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    layout.pieces.push_back(Piece{f.run, texture, f.line, f.x, f.y, static_cast<float>(surface->w),
                                  static_cast<float>(surface->h)});
    layout.bytes += static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4u;
    SDL_FreeSurface(surface);
  }
  bytes_ += layout.bytes;
}

void TextDrawer::Draw(const TextItem& item, glm::vec2 scale) {
  if (!fonts_.Available() || item.runs.empty() || !(item.opacity > 0)) return;
  const int size = FontCache::PixelSize(item.fontSize * std::min(scale.x, scale.y));
  const float left = item.rect.x * scale.x, top = item.rect.y * scale.y;
  const float width = item.rect.z * scale.x, height = item.rect.w * scale.y;
  const float wrapWidth = item.wrap && width >= 1.0f ? width : -1.0f;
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
