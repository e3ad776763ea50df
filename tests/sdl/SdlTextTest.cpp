// Text through the real fonts: the fallback for Chinese and Japanese opened
// only when a text needs it, bold spans drawn bold, and taps on a link hitting
// exactly the words as they are drawn, up to the last pixel of a wrapped line.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlText.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"
#include "support/TestWorld.h"
#include "ui/UiTestSupport.h"

namespace {

using engine::Color;
using engine::RenderList;
using engine::TextItem;

// A PNG as RGBA pixels.
struct Pixels {
  int w = 0, h = 0;
  std::vector<SDL_Color> data;
  explicit Pixels(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    w = s->w;
    h = s->h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        data.push_back({p[0], p[1], p[2], p[3]});
      }
    SDL_FreeSurface(s);
  }
  SDL_Color At(int x, int y) const { return data[static_cast<size_t>(y) * w + x]; }
  // Pixels brighter than `level` in a box.
  int Ink(int x0, int y0, int x1, int y1, int level = 100) const {
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) {
        SDL_Color c = At(x, y);
        n += std::max({c.r, c.g, c.b}) > level ? 1 : 0;
      }
    return n;
  }
};

TEST(FontFallbackTest, OpensTheFallbackOnlyForCharactersTheMainFontLacks) {
  auto fonts = engine::sdl::FontCache::OpenGameFonts();
  ASSERT_TRUE(fonts->Available());
  engine::sdl::TtfMeasurer measurer(*fonts);
  EXPECT_GT(measurer.MeasureWidth("Play Играть Spielen Nível", 40, false), 0);
  EXPECT_TRUE(fonts->Provides(U'ß') && fonts->Provides(U'Ж'));
  EXPECT_EQ(fonts->OpenedFallbacks(), 0) << "Latin and Cyrillic need no second font";

  const float cjk = measurer.MeasureWidth("隐私政策", 40, false);
  EXPECT_EQ(fonts->OpenedFallbacks(), 1);
  // Full-width characters: about a font size each, not the main font's narrow boxes.
  EXPECT_NEAR(cjk, 4 * 40, 4 * 40 * 0.15f);
  for (char32_t cp : {U'隐', U'プ', U'ー', U'。', U'！', U'確', U'한'}) EXPECT_TRUE(fonts->Provides(cp)) << static_cast<unsigned>(cp);
  EXPECT_FALSE(fonts->Provides(0x10FFFD)) << "a private-use character no font has";

  // Spans: mixed text is cut where the font changes; spaces go with their neighbours.
  std::vector<engine::sdl::FontCache::Span> spans;
  fonts->Spans("OK 确定 OK", spans);
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].face, 0);
  EXPECT_EQ(spans[1].face, 1);
  EXPECT_EQ(spans[2].face, 0);
  EXPECT_EQ(spans[2].end, std::string("OK 确定 OK").size());
}

class SdlTextTest : public ::testing::Test {
 protected:
  SdlTextTest() {
    engine::SdlBackendOptions o;
    o.offscreen = true;
    backend_ = std::make_unique<engine::SdlBackend>(o);
  }
  std::string Png(const RenderList& list, const std::string& name) {
    const std::string path = dir_.File(name);
    EXPECT_TRUE(backend_->SavePng(list, path));
    return path;
  }
  testing_support::TempDir dir_;
  std::unique_ptr<engine::SdlBackend> backend_;
};

TEST_F(SdlTextTest, ChineseAndJapaneseAreDrawnAsGlyphsOnTheMainFontsBaseline) {
  // The same word drawn twice, once beside Latin letters: the CJK glyphs land
  // at the same height, inside the line, and show real strokes (a box is a
  // thin outline, far less ink).
  TextItem item;
  item.rect = {0, 0, 720, 100};
  item.fontSize = 60;
  item.align = engine::TextAlign::Left;
  item.valign = engine::TextVAlign::Top;
  item.runs.push_back({"确定 Hg确定", Color(1, 1, 1, 1), ""});
  engine::TextLayout layout;
  engine::LayoutText(item, backend_->Text(), layout);
  RenderList list;
  list.clear = Color(0, 0, 0, 1);
  list.ui.emplace_back(std::in_place_type<TextItem>, item);
  Pixels px(Png(list, "cjk.png"));
  ASSERT_GT(px.w, 0);
  const float lineHeight = layout.lines.at(0).height;
  const int first = static_cast<int>(backend_->Text().MeasureWidth("确定", 60, false));
  const int start = static_cast<int>(backend_->Text().MeasureWidth("确定 Hg", 60, false));
  auto rows = [&](int x0, int x1) {
    int top = 1 << 20, bottom = -1;
    for (int y = 0; y < 200; ++y)
      if (px.Ink(x0, y, x1, y + 1) > 0) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    return std::pair<int, int>(top, bottom);
  };
  const auto alone = rows(0, first), beside = rows(start, start + first);
  EXPECT_EQ(alone, beside);
  EXPECT_GE(alone.first, 0);
  EXPECT_LE(alone.second, lineHeight);
  EXPECT_GT(px.Ink(0, 0, first, static_cast<int>(lineHeight)), first * 60 / 10);
}

TEST_F(SdlTextTest, BoldSpansAreMeasuredAndDrawnBold) {
  TextItem item;
  item.rect = {20, 20, 700, 100};
  item.fontSize = 48;
  item.align = engine::TextAlign::Left;
  item.valign = engine::TextVAlign::Top;
  item.runs.push_back({"Word", Color(1, 1, 1, 1), "", true});
  item.runs.push_back({" ", Color(1, 1, 1, 1), ""});
  item.runs.push_back({"Word", Color(1, 1, 1, 1), ""});
  engine::TextLayout layout;
  engine::LayoutText(item, backend_->Text(), layout);
  ASSERT_EQ(layout.fragments.size(), 3u);
  const engine::TextFragment& bold = layout.fragments[0];
  const engine::TextFragment& plain = layout.fragments[2];
  EXPECT_GT(bold.width, plain.width);

  RenderList list;
  list.clear = Color(0, 0, 0, 1);
  list.ui.emplace_back(std::in_place_type<TextItem>, item);
  Pixels px(Png(list, "bold.png"));
  auto ink = [&](const engine::TextFragment& f) {
    return px.Ink(static_cast<int>(f.x), static_cast<int>(f.y), static_cast<int>(f.x + f.width),
                  static_cast<int>(f.y + f.height));
  };
  EXPECT_GT(ink(bold), ink(plain) * 6 / 5) << "the bold word carries clearly more ink";
}

// A policy-like label with a link that wraps over two lines, drawn by the
// real backend at the screen's size and scaled: every pixel of the link's ink
// answers a tap with the link, to the last pixel of each line, and no pixel
// of the other words does.
class LinkEdgeTest : public ui_test::UiWorld {};

TEST_F(LinkEdgeTest, EveryPixelOfTheLinkAsDrawnIsTappable) {
  engine::GameObject& o = engine::UiNode(canvasObject(), "main", {.size = {430, 300}});
  auto& label = o.AddComponent<engine::RichText>();
  label.fontSize = 40;
  label.color = Color(1, 1, 1, 1);
  label.SetText("Before you start, please read and accept our <link=policy><#0099ff>Privacy Policy and "
                "Terms</color></link> now");
  testing_support::TempDir dir;
  for (glm::ivec2 size : {glm::ivec2(720, 1280), glm::ivec2(540, 960), glm::ivec2(1080, 1920), glm::ivec2(610, 1084), glm::ivec2(333, 592)}) {
    SCOPED_TRACE(size.x);
    const std::string png = dir.File("link" + std::to_string(size.x) + ".png");
    ASSERT_TRUE(world().SavePng(png, size.x, size.y));
    Pixels px(png);
    ASSERT_EQ(px.w, size.x);

    const engine::TextLayout* layout = label.Layout(screen(), world().engine().Text());
    ASSERT_NE(layout, nullptr);
    std::set<int> linkLines;
    for (const auto& f : layout->fragments)
      if (f.run < static_cast<int>(label.Runs().size()) && !label.Runs()[f.run].link.empty()) linkLines.insert(f.line);
    ASSERT_GE(linkLines.size(), 2u) << "the link must wrap for this test";

    // A picture pixel's centre as a tap on the screen (y up).
    const float k = screen().x / static_cast<float>(size.x);
    auto tapAt = [&](float x, float y) { return glm::vec2{(x + 0.5f) * k, screen().y - (y + 0.5f) * k}; };
    int linkPixels = 0, missed = 0, wrong = 0;
    std::map<int, int> rightmost;  // picture row → last link pixel column
    for (int y = 0; y < px.h; ++y)
      for (int x = 0; x < px.w; ++x) {
        SDL_Color c = px.At(x, y);
        const bool blue = c.b > 200 && c.r < 120 && c.g > 100 && c.g < 200;
        const bool white = std::min({c.r, c.g, c.b}) > 150 && c.b - c.r < 40;
        if (blue) {
          ++linkPixels;
          if (label.FindLinkAt(tapAt(x, y)) != "policy") ++missed;
          int& r = rightmost[y];
          r = std::max(r, x);
        } else if (white && !label.FindLinkAt(tapAt(x, y)).empty()) {
          ++wrong;
        }
      }
    EXPECT_GT(linkPixels, 500 / (k * k));
    EXPECT_EQ(missed, 0) << "link pixels that a tap misses";
    EXPECT_EQ(wrong, 0) << "pixels of other words that a tap takes for the link";
    // Just past the end of a line the link ends on, a tap finds nothing.
    for (const auto& [y, x] : rightmost) {
      const glm::vec2 past = tapAt(static_cast<float>(x) + 6.0f / k, static_cast<float>(y));
      if (!engine::FragmentAt(*layout, {past.x, screen().y - past.y})) {
        EXPECT_EQ(label.FindLinkAt(past), "") << y;
      }
    }
  }
}

}  // namespace
