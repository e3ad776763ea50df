/*
 * Draws render lists with the SDL backend, saves them as PNG files and reads the pixels back, so
 * that shapes and text are judged by what reaches the picture. Most checks compare a colour at a
 * known point, or a number of matching pixels in a box, with the place where the item was put.
 * Other tests cover text measuring, the missing font, the missing display, asset reading and the
 * clock. The fixture picks the dummy video driver before the first backend is made and gives each
 * test a folder of its own. Log captures are opened before the backend where its startup lines
 * count.
 */
#include "platform/sdl/SdlBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "game/ColourSymbols.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/ui/TextLayout.h"
#include "support/TestWorld.h"

namespace {

using engine::Color;
using engine::Quad;
using engine::RenderList;
using engine::ShapeItem;
using engine::ShapeKind;
using engine::TextItem;

// An axis-aligned quad for a screen rectangle (y down), corners in the order
// of the shape's own space, which has y up.
Quad ScreenBox(float x, float y, float w, float h) { return Quad{{{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}}}; }

ShapeItem Shape(ShapeKind kind, Quad quad, Color color) {
  ShapeItem s;
  s.kind = kind;
  s.quad = quad;
  s.color = color;
  return s;
}

// The rectangle is x, y, width and height with y down, unlike the corner order ScreenBox has to
// produce for shapes. The text is white, so its ink counts as bright in whichever channel is
// looked at.
TextItem Label(glm::vec4 rect, const std::string& text, float size) {
  TextItem t;
  t.rect = rect;
  t.fontSize = size;
  t.runs.push_back({text, Color(1, 1, 1, 1), ""});
  return t;
}

// A PNG read back as 32-bit pixels.
class Image {
 public:
  explicit Image(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded) {
      // The conversion fixes the byte order in memory as red, green, blue, alpha, whatever the
      // file held; At relies on it. When loading fails the surface stays null, so Loaded has to be
      // asked before the size or the pixels.
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Image() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  bool Loaded() const { return surface_ != nullptr; }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  SDL_Color At(int x, int y) const {
    // Rows are found by the pitch, which can be more than four bytes times the width. The caller
    // keeps x and y inside the picture.
    const Uint8* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return SDL_Color{p[0], p[1], p[2], p[3]};
  }
  // Pixels in a rectangle whose brightest channel exceeds `level`.
  template <class Pred>
  int Count(SDL_Rect r, Pred pred) const {
    // The right and bottom edges are left out, so a box of 60 by 60 visits 3600 pixels and boxes
    // side by side share none.
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) n += pred(At(x, y)) ? 1 : 0;
    return n;
  }
  // Takes the brightest of the three channels, so pure red is as bright as white here. That lets
  // the checks for empty areas catch stray ink of any colour.
  int CountBrighter(SDL_Rect r, int level) const {
    int n = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
      for (int x = r.x; x < r.x + r.w; ++x) {
        SDL_Color c = At(x, y);
        if (std::max({c.r, c.g, c.b}) > level) ++n;
      }
    return n;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

class SdlBackendTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. The variable has to be set before a backend
  // starts SDL's video, and it replaces a value already in the environment.
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 1); }

  void SetUp() override {
    // The running test's name is part of the folder, so different tests do not overwrite each
    // other's pictures.
    dir_ = std::filesystem::temp_directory_path() /
           ("kelvano_sdl_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // With an error code the removal reports failure without throwing, so a leftover file does not
    // fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string PathFor(const std::string& name) const { return (dir_ / name).string(); }

  static engine::SdlBackendOptions Offscreen() {
    engine::SdlBackendOptions o;
    o.offscreen = true;
    return o;
  }

  std::filesystem::path dir_;
  // The run whose asset root, reader and log switches a test may change.
  testing_support::TestWorld world_;
};

// A dark scene with a red square, a few shaded shapes and a Cyrillic label in
// a known place, on the 720 x 1280 canvas.
RenderList Scene() {
  RenderList list;
  // On the scale to 255 this is about 13, 13 and 26, which stays below the limits of 30 and 60
  // that the checks of empty areas use.
  list.clear = Color(0.05f, 0.05f, 0.1f, 1);
  list.world.push_back(Shape(ShapeKind::Block, ScreenBox(400, 100, 120, 120), Color(0.2f, 0.5f, 0.9f, 1)));
  list.world.push_back(Shape(ShapeKind::Bubble, ScreenBox(550, 100, 120, 120), Color(0.9f, 0.3f, 0.5f, 1)));
  list.world.push_back(Shape(ShapeKind::Rect, ScreenBox(100, 100, 200, 200), Color(1, 0, 0, 1)));
  ShapeItem rounded = Shape(ShapeKind::RoundedRect, ScreenBox(100, 400, 300, 120), Color(0.1f, 0.6f, 0.2f, 1));
  rounded.radius = 30;
  list.ui.push_back(rounded);
  list.ui.emplace_back(std::in_place_type<TextItem>, Label({100, 800, 520, 120}, "Привет", 64));
  // The same text in another colour shares the white glyph texture.
  TextItem green = Label({100, 1150, 520, 100}, "Привет", 64);
  green.runs[0].color = Color(0.1f, 0.9f, 0.2f, 1);
  list.ui.push_back(green);
  ShapeItem coin = Shape(ShapeKind::Icon, ScreenBox(100, 1000, 100, 100), Color(1, 1, 1, 1));
  coin.icon = "coin";
  list.ui.push_back(coin);
  return list;
}

TEST_F(SdlBackendTest, OffscreenPngShowsShapesAndTextWhereTheyWereDrawn) {
  // Opened before the backend, so that the last check of the test also covers whatever the backend
  // logs while starting.
  engine::LogCapture log;
  engine::SdlBackend backend(Offscreen());
  ASSERT_TRUE(backend.Offscreen());
  ASSERT_TRUE(backend.HasFont());
  EXPECT_EQ(backend.ScreenSize(), glm::ivec2(720, 1280));
  const RenderList list = Scene();
  backend.Present(list);

  // The list's own size, and a smaller capture that scales the whole picture.
  struct Case {
    int width, height;
  };
  // Zero by zero asks for the list's own size. 360 x 640 halves both sides, and 512 x 512 squeezes
  // the picture unevenly, by about 0.71 across and 0.4 down, so a mix-up of the two factors would
  // show.
  for (Case c : {Case{0, 0}, Case{360, 640}, Case{512, 512}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const std::string path = PathFor("scene.png");
    ASSERT_TRUE(backend.SavePng(list, path, c.width, c.height));
    Image image(path);
    ASSERT_TRUE(image.Loaded());
    const float sx = c.width ? c.width / 720.0f : 1.0f, sy = c.height ? c.height / 1280.0f : 1.0f;
    EXPECT_EQ(image.Width(), static_cast<int>(720 * sx));
    EXPECT_EQ(image.Height(), static_cast<int>(1280 * sy));
    // Takes a point in canvas units to the pixel of this capture: (200, 200) becomes (100, 100) at
    // half size and (142, 80) at 512 x 512.
    auto at = [&](float x, float y) { return image.At(static_cast<int>(x * sx), static_cast<int>(y * sy)); };

    SDL_Color square = at(200, 200);
    EXPECT_EQ(square.r, 255);
    EXPECT_EQ(square.g, 0);
    EXPECT_EQ(square.b, 0);
    SDL_Color outside = at(50, 50);
    EXPECT_LT(outside.r, 30);
    // The middle of the rounded box, well away from its corners. Its green of 0.6 comes to 153 and
    // its red of 0.1 to about 26.
    SDL_Color green = at(250, 460);
    EXPECT_GT(green.g, 120);
    EXPECT_LT(green.r, 60);
    SDL_Color coin = at(150, 1050);
    EXPECT_GT(coin.r, 200);
    EXPECT_GT(coin.g, 150);
    EXPECT_LT(coin.b, 120);

    // The label is centred in its rectangle: its letters light up the middle,
    // and nothing is drawn beside it.
    SDL_Rect labelBox{static_cast<int>(100 * sx), static_cast<int>(800 * sy), static_cast<int>(520 * sx),
                      static_cast<int>(120 * sy)};
    // The least number of bright pixels shrinks with the area: 200 at full size, 50 at half size.
    EXPECT_GT(image.CountBrighter(labelBox, 200), 200 * sx * sy);
    // The strip from y 930 to 990 lies between the label, which ends at 920, and the coin, which
    // starts at 1000.
    SDL_Rect besideLabel{static_cast<int>(100 * sx), static_cast<int>(930 * sy), static_cast<int>(520 * sx),
                         static_cast<int>(60 * sy)};
    EXPECT_EQ(image.CountBrighter(besideLabel, 60), 0);
    SDL_Rect greenBox{labelBox.x, static_cast<int>(1150 * sy), labelBox.w, static_cast<int>(100 * sy)};
    EXPECT_GT(image.Count(greenBox, [](SDL_Color p) { return p.g > 150 && p.r < 100; }), 150 * sx * sy);
    // The glyphs are shared with the white label above. If the tint were not applied the letters
    // would be white, with red at 255.
    EXPECT_EQ(image.Count(greenBox, [](SDL_Color p) { return p.r > 150; }), 0);
  }
  // The empty text matches any line, so the backend must have logged nothing at all.
  EXPECT_EQ(log.Count(""), 0) << (log.Lines().empty() ? "" : log.Lines()[0].text);
}

// Shapes that stay put are drawn from ready-made textures after their first
// frame; the picture must not change when that happens, and moving one of them
// must move it.
TEST_F(SdlBackendTest, LaterFramesLookLikeTheFirst) {
  engine::SdlBackend backend(Offscreen());
  RenderList list = Scene();
  for (int i = 0; i < 8; ++i) {
    ShapeItem bubble = Shape(ShapeKind::Bubble, ScreenBox(40.0f + 80.0f * i, 600, 70, 70), Color(0.9f, 0.5f, 0.2f, 1));
    // Raised and pressed bubbles alternate, as do solid and see-through blocks, so a ready-made
    // texture used for the wrong neighbour would change the picture.
    bubble.pressed = i % 2 ? 1.0f : 0.0f;
    bubble.highlight = Color(1, 0.9f, 0.7f, 1);
    list.world.push_back(bubble);
    list.world.push_back(Shape(ShapeKind::Block, ScreenBox(40.0f + 80.0f * i, 700, 70, 70),
                               Color(0.3f, 0.4f, 0.9f, i % 2 ? 0.4f : 1.0f)));
  }
  ASSERT_TRUE(backend.SavePng(list, PathFor("first.png")));
  // The second picture is not looked at; it gives the backend another frame in which to switch to
  // its textures.
  ASSERT_TRUE(backend.SavePng(list, PathFor("second.png")));
  ASSERT_TRUE(backend.SavePng(list, PathFor("third.png")));
  Image first(PathFor("first.png")), third(PathFor("third.png"));
  ASSERT_TRUE(first.Loaded() && third.Loaded());
  int off = 0;
  for (int y = 0; y < 1280; ++y)
    for (int x = 0; x < 720; ++x) {
      SDL_Color a = first.At(x, y), b = third.At(x, y);
      // Smooth edges may come out a little differently from a texture, so small differences are
      // let through. The limit below allows 230 such pixels out of 921600.
      if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 64) ++off;
    }
  EXPECT_LT(off, 720 * 1280 / 4000);  // a shape one pixel off gives thousands

  // The last item is the see-through block with i = 7, at x 600 to 670. It moves from y 700 to y
  // 900, so its old middle at (635, 735) must go back to the dark background and its new one at
  // (635, 935) must turn blue.
  list.world.back().quad = ScreenBox(40.0f + 80.0f * 7, 900, 70, 70);
  ASSERT_TRUE(backend.SavePng(list, PathFor("moved.png")));
  Image moved(PathFor("moved.png"));
  ASSERT_TRUE(moved.Loaded());
  EXPECT_LT(moved.At(40 + 80 * 7 + 35, 735).b, 60);
  EXPECT_GT(moved.At(40 + 80 * 7 + 35, 935).b, 80);
}

// Labels are drawn where the engine's text layout places them, which is also
// where their links are hit: every laid-out word shows ink, and none lies
// outside the laid-out words.
TEST_F(SdlBackendTest, LabelsAreDrawnWhereTheLayoutPlacesThem) {
  engine::SdlBackend backend(Offscreen());
  struct Case {
    engine::TextAlign align;
    engine::TextVAlign valign;
    bool bold;
  };
  for (Case c : {Case{engine::TextAlign::Left, engine::TextVAlign::Top, false},
                 Case{engine::TextAlign::Right, engine::TextVAlign::Bottom, true},
                 Case{engine::TextAlign::Center, engine::TextVAlign::Middle, false}}) {
    SCOPED_TRACE(static_cast<int>(c.align));
    TextItem label = Label({60, 200, 420, 500}, "Собери игрушку ", 40);
    label.runs.push_back({"и лопай пузыри", Color(1, 0.8f, 0.2f, 1), "shop"});
    label.align = c.align;
    label.valign = c.valign;
    label.bold = c.bold;
    engine::TextLayout layout;
    // The layout is made with the backend's own measurer, so the boxes checked below rest on the
    // same widths as the drawing.
    engine::LayoutText(label, backend.Text(), layout);
    // At least two lines, or the case would say nothing about where wrapped lines go.
    ASSERT_GE(layout.lines.size(), 2u);

    RenderList list;
    list.clear = Color(0, 0, 0, 1);
    list.ui.emplace_back(std::in_place_type<TextItem>, label);
    ASSERT_TRUE(backend.SavePng(list, PathFor("label.png")));
    Image image(PathFor("label.png"));
    ASSERT_TRUE(image.Loaded());
    // Positions are cut to whole pixels, so the search for stray ink widens each box by one pixel
    // on every side. The search for the words uses the box as it is.
    auto box = [](const engine::TextFragment& f, int grow) {
      return SDL_Rect{static_cast<int>(f.x) - grow, static_cast<int>(f.y) - grow,
                      static_cast<int>(f.width) + 2 * grow, static_cast<int>(f.height) + 2 * grow};
    };
    for (const engine::TextFragment& f : layout.fragments) {
      SDL_Rect r = box(f, 0);
      // A fragment of nothing but spaces has a box and no ink.
      if (engine::FragmentText(label, f).find_first_not_of(' ') == std::string::npos) continue;
      EXPECT_GT(image.CountBrighter(r, 100), r.w / 2) << engine::FragmentText(label, f);
    }
    int stray = 0;
    for (int y = 0; y < 1280; ++y)
      for (int x = 0; x < 720; ++x) {
        SDL_Color p = image.At(x, y);
        // Near-black pixels are taken as background, which leaves the words and anything drawn by
        // mistake.
        if (std::max({p.r, p.g, p.b}) <= 20) continue;
        bool inside = false;
        for (const engine::TextFragment& f : layout.fragments) {
          SDL_Rect r = box(f, 1);
          inside = inside || (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h);
        }
        // A pixel is stray when it lies in none of the widened boxes; one is enough to fail the
        // case.
        stray += inside ? 0 : 1;
      }
    EXPECT_EQ(stray, 0);
  }
}

TEST_F(SdlBackendTest, PngToAMissingFolderFailsWithAnErrorLine) {
  engine::LogCapture log;
  engine::SdlBackend backend(Offscreen());
  // SavePng does not create folders, so a path through missing ones has to fail, with an error
  // line and no file.
  EXPECT_FALSE(backend.SavePng(Scene(), PathFor("no/such/folder/x.png")));
  EXPECT_TRUE(log.Contains("PNG not saved: ", engine::LogLevel::Error));
  EXPECT_FALSE(std::filesystem::exists(PathFor("no/such/folder/x.png")));
}

TEST_F(SdlBackendTest, RaisedAndPressedBubblesLookClearlyDifferent) {
  engine::SdlBackend backend(Offscreen());
  auto render = [&](float pressed, const std::string& name) {
    RenderList list;
    // The list sets its own size, so the saved picture is 200 x 200 and the loops below fit it.
    list.size = {200, 200};
    ShapeItem bubble = Shape(ShapeKind::Bubble, ScreenBox(20, 20, 160, 160), Color(0.2f, 0.7f, 0.4f, 1));
    bubble.highlight = Color(0.9f, 1.0f, 0.9f, 1);
    bubble.shadow = Color(0.05f, 0.3f, 0.15f, 1);
    bubble.pressed = pressed;
    list.world.push_back(bubble);
    EXPECT_TRUE(backend.SavePng(list, PathFor(name)));
    return std::make_unique<Image>(PathFor(name));
  };
  auto raised = render(0.0f, "raised.png");
  auto flat = render(1.0f, "flat.png");
  ASSERT_TRUE(raised->Loaded() && flat->Loaded());

  int differing = 0;
  int raisedBright = 0, flatBright = 0;
  long raisedRing = 0, flatRing = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      SDL_Color a = raised->At(x, y), b = flat->At(x, y);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) ++differing;
      // Picks out the shine. The highlight comes to about (230, 255, 230), while the bubble's own
      // colour has a red of 51 and is not counted.
      if (a.r > 180 && a.g > 220) ++raisedBright;
      if (b.r > 180 && b.g > 220) ++flatBright;
    }
  // The ring, just inside the outline on the horizontal through the middle.
  for (int x = 24; x < 30; ++x) {
    // The bubble spans x 20 to 180, so columns 24 to 29 lie 4 to 9 pixels inside its left edge.
    // The green is summed because one pixel could fall on a smoothed edge.
    raisedRing += raised->At(x, 100).g;
    flatRing += flat->At(x, 100).g;
  }
  // A quarter of the bubble's square, 6400 pixels, has to change.
  EXPECT_GT(differing, 160 * 160 / 4);
  // The lower bound of 1 keeps the check meaningful when the pressed bubble has no shine at all:
  // the raised one still needs more than 4 bright pixels.
  EXPECT_GT(raisedBright, 4 * std::max(flatBright, 1));  // the shine shrinks
  EXPECT_LT(flatRing, raisedRing);                       // the ring darkens
}

TEST_F(SdlBackendTest, MeasuresCyrillicWithTheFont) {
  engine::SdlBackend backend(Offscreen());
  ASSERT_TRUE(backend.HasFont());
  engine::ITextMeasurer& m = backend.Text();
  struct Case {
    float size;
    bool bold;
  };
  for (Case c : {Case{24, false}, Case{48, false}, Case{48, true}}) {
    SCOPED_TRACE(c.size);
    float word = m.MeasureWidth("Привет", c.size, c.bold);
    float part = m.MeasureWidth("Пр", c.size, c.bold);
    EXPECT_GT(part, 0);
    EXPECT_GT(word, part);
    EXPECT_EQ(m.MeasureWidth("", c.size, c.bold), 0);
    EXPECT_GT(m.LineHeight(c.size), c.size * 0.9f);
  }
  // Twice the size should give about twice the width. Glyph widths may be rounded at each size, so
  // 8 pixels of difference over the word are allowed.
  EXPECT_NEAR(m.MeasureWidth("Привет", 48, false), 2 * m.MeasureWidth("Привет", 24, false), 8);
  EXPECT_GT(m.MeasureWidth("Привет", 48, true), m.MeasureWidth("Привет", 48, false));
}

TEST_F(SdlBackendTest, WithoutTheFontTextIsEstimatedAndNotDrawn) {
  // The root has to change before the backend is made, because the font has been looked for by the
  // time the constructor returns.
  engine::Assets::SetRoot(PathFor("empty_assets"));
  {
    engine::LogCapture log;
    engine::SdlBackend backend(Offscreen());
    EXPECT_FALSE(backend.HasFont());
    EXPECT_EQ(log.Count("Font not found: "), 1);
    engine::EstimateTextMeasurer estimate;
    // Widths still come back without a font. They must equal the estimator's exactly, so layout
    // made with either one agrees.
    EXPECT_EQ(backend.Text().MeasureWidth("Привет", 40, false), estimate.MeasureWidth("Привет", 40, false));

    RenderList list;
    list.clear = Color(0, 0, 0, 1);
    // White text of size 200 over the whole canvas: if any of it were drawn, the count of bright
    // pixels below could not be zero.
    list.ui.emplace_back(std::in_place_type<TextItem>, Label({0, 0, 720, 1280}, "Привет", 200));
    ASSERT_TRUE(backend.SavePng(list, PathFor("blank.png")));
    Image image(PathFor("blank.png"));
    ASSERT_TRUE(image.Loaded());
    EXPECT_EQ(image.CountBrighter({0, 0, 720, 1280}, 10), 0);
    // Still one line after drawing text, so the warning is not repeated with each frame.
    EXPECT_EQ(log.Count("Font not found: "), 1);
  }
}

TEST_F(SdlBackendTest, WindowWithoutDisplayFallsBackOffscreenWithOneWarning) {
  engine::LogCapture log;
  engine::SdlBackendOptions options;
  // Offscreen is not asked for here. The size is set for the case where no window can be had, and
  // the fallback has to take it.
  options.offscreenSize = {450, 800};
  engine::SdlBackend backend(options);
  EXPECT_TRUE(backend.Offscreen());
  EXPECT_EQ(backend.ScreenSize(), glm::ivec2(450, 800));
  EXPECT_EQ(log.Count("No display available"), 1);
  backend.Present(Scene());
  // The warning is the one line in the log even after a frame has been presented.
  EXPECT_EQ(log.Count(""), 1);
}

TEST_F(SdlBackendTest, AssetsAreReadThroughSdl) {
  engine::SdlBackend backend(Offscreen());
  std::filesystem::create_directories(PathFor("assets"));
  {
    std::FILE* f = std::fopen(PathFor("assets/note.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("строка\n", f);
    std::fclose(f);
  }
  engine::Assets::SetRoot(PathFor("assets"));
  engine::LogCapture log;
  // The text has letters outside ASCII, so the bytes have to come through unchanged. A failed read
  // gives an empty string, which fails the comparison without throwing.
  EXPECT_EQ(engine::Assets::ReadText("note.txt").value_or(""), "строка\n");
  EXPECT_FALSE(engine::Assets::ReadText("missing.txt").has_value());
  EXPECT_TRUE(log.Contains("Asset not found: missing.txt", engine::LogLevel::Error));
}

TEST_F(SdlBackendTest, ClockIsMonotonicAndWaitsWithoutReturningEarly) {
  engine::SdlBackend backend(Offscreen());
  double t0 = backend.Now();
  // Waits from half a millisecond to 12 milliseconds. Coming back early is never allowed, while a
  // quarter of a second late is, since a busy machine may not run the test at once.
  for (double wait : {0.0005, 0.004, 0.012}) {
    double until = backend.Now() + wait;
    backend.WaitUntil(until);
    double now = backend.Now();
    EXPECT_GE(now, until);
    EXPECT_LT(now - until, 0.25);
  }
  EXPECT_GT(backend.Now(), t0);
  double before = backend.Now();
  // A time already past must return at once; a wait computed from it would be negative.
  backend.WaitUntil(before - 1.0);
  EXPECT_LT(backend.Now() - before, 0.25);
}

// A scroll view's rows are cut to its window: a shape and a label that reach
// past the cut paint only inside it, at every capture size, and an item with
// no cut is drawn whole after them.
TEST_F(SdlBackendTest, ItemsAreCutToTheirClipAndOnlyThere) {
  engine::SdlBackend backend(Offscreen());
  ASSERT_TRUE(backend.HasFont());
  RenderList list;
  list.clear = {0, 0, 0, 1};
  const glm::vec4 cut{100, 300, 400, 200};  // x 100..500, y 300..500
  // Reaches past the cut on all four sides: x 50 to 650 against 100 to 500, and y 250 to 550
  // against 300 to 500.
  ShapeItem row = Shape(ShapeKind::Rect, ScreenBox(50, 250, 600, 300), {1, 0, 0, 1});
  row.clip = cut;
  list.ui.push_back(row);
  // The label's box runs from y 440 to 560, so the cut at 500 goes through it and part of the
  // letters has to be missing.
  TextItem words = Label({100, 440, 400, 120}, "WWWWWWWW", 90);
  words.clip = cut;
  list.ui.push_back(words);
  // Lies outside the cut and has none of its own, so it would vanish if the cut of the item before
  // it stayed in force.
  list.ui.push_back(Shape(ShapeKind::Rect, ScreenBox(600, 300, 80, 80), {0, 0, 1, 1}));
  for (int width : {0, 360}) {
    SCOPED_TRACE(width);
    const std::string path = PathFor("cut.png");
    ASSERT_TRUE(backend.SavePng(list, path, width, width ? 640 : 0));
    Image image(path);
    ASSERT_TRUE(image.Loaded());
    const float k = width ? 0.5f : 1.0f;
    // Takes a box in canvas units to this capture's pixels. The boxes checked below keep 10 units
    // away from the cut, so rounding at half size cannot bring its edge into them.
    auto box = [&](int x, int y, int w, int h) {
      return SDL_Rect{static_cast<int>(x * k), static_cast<int>(y * k), static_cast<int>(w * k), static_cast<int>(h * k)};
    };
    EXPECT_EQ(image.At(static_cast<int>(300 * k), static_cast<int>(400 * k)).r, 255) << "inside the cut";
    // Outside it, left and right, above and below: nothing of the red row nor of the white words.
    for (const SDL_Rect& r : {box(50, 250, 40, 300), box(510, 250, 80, 300), box(50, 250, 600, 40), box(50, 510, 600, 80)})
      EXPECT_EQ(image.CountBrighter(r, 60), 0) << r.x << "," << r.y;
    // The red row under the words has no green or blue, so asking for both leaves just the
    // letters.
    const int white = image.Count(box(110, 445, 380, 50), [](SDL_Color c) { return c.g > 200 && c.b > 200; });
    EXPECT_GT(white, 0) << "the words' top half is drawn";
    EXPECT_EQ(image.At(static_cast<int>(640 * k), static_cast<int>(340 * k)).b, 255) << "an uncut item after them";
  }
}

}  // namespace

// Every symbol a bubble can carry is drawn on it, in an ink that stands out:
// dark on a light bubble, light on a dark one, inside the bubble, the same
// in a mirror, and each symbol a picture of its own.
TEST_F(SdlBackendTest, EveryBubbleSymbolIsDrawnInAContrastingInkInsideItsBubble) {
  engine::SdlBackend backend(Offscreen());
  struct Look {
    const char* name;
    Color colour;
    bool darkInk;
  };
  // The sums of the channels show why the limits below work: the yellow comes to about 528 and the
  // navy to about 170. The grey background is near 384, so neither bubble nor background passes
  // for ink.
  const Look looks[] = {{"yellow", Color(1.0f, 0.82f, 0.25f, 1), true}, {"navy", Color(0.15f, 0.17f, 0.35f, 1), false}};
  const SDL_Rect bubbleBox{300, 580, 120, 120};
  for (const Look& look : looks) {
    // A new set for each colour, holding one sampled picture per symbol; equal pictures fall
    // together in it.
    std::set<std::vector<bool>> pictures;
    for (std::string_view symbol : kelvano::BubbleSymbolNames()) {
      SCOPED_TRACE(std::string(look.name) + " " + std::string(symbol));
      RenderList list;
      list.clear = Color(0.5f, 0.5f, 0.5f, 1);
      ShapeItem bubble = Shape(ShapeKind::Bubble, ScreenBox(300, 580, 120, 120), look.colour);
      bubble.icon = std::string(symbol);
      list.world.push_back(bubble);
      const std::string path = PathFor("symbol.png");
      ASSERT_TRUE(backend.SavePng(list, path));
      Image image(path);
      ASSERT_TRUE(image.Loaded());
      auto ink = [&](SDL_Color p) {
        const int sum = p.r + p.g + p.b;
        return look.darkInk ? sum < 200 : sum > 600;
      };
      // The middle 60 x 60 of the bubble, kept 30 pixels from its edges so that the rim is not
      // taken for ink.
      const SDL_Rect inner{bubbleBox.x + 30, bubbleBox.y + 30, 60, 60};
      EXPECT_GT(image.Count(inner, ink), 150) << "the symbol is there, in its ink";
      // The box ends at y 560 and the bubble starts at 580, so ink found here was drawn outside
      // it.
      EXPECT_EQ(image.Count(SDL_Rect{0, 0, 720, 560}, ink), 0) << "and nothing outside its bubble";
      std::vector<bool> picture;
      // Every third pixel in both directions, 20 by 20 samples, is enough to tell the symbols
      // apart.
      for (int y = inner.y; y < inner.y + inner.h; y += 3)
        for (int x = inner.x; x < inner.x + inner.w; x += 3) picture.push_back(ink(image.At(x, y)));
      pictures.insert(picture);
      // The same seen in a mirror, as on the toy turned over.
      int unlike = 0;
      // Each pixel of the left half is compared with its mirror image about the bubble's middle,
      // at 719 - x: column 330 goes with 389. That makes 1800 pairs, of which fewer than 150 may
      // differ.
      for (int y = inner.y; y < inner.y + inner.h; ++y)
        for (int x = inner.x; x < inner.x + inner.w / 2; ++x)
          unlike += ink(image.At(x, y)) != ink(image.At(2 * bubbleBox.x + bubbleBox.w - 1 - x, y));
      EXPECT_LT(unlike, 150) << "the symbol reads the same mirrored";  // edges may differ by a pixel
    }
    // Two symbols with the same samples would leave the set smaller than the list of names.
    EXPECT_EQ(pictures.size(), kelvano::BubbleSymbolNames().size()) << "no two symbols look alike";
  }
}
