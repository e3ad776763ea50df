#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <png.h>

#if defined(__unix__)
#include <poll.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <variant>

#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlShapes.h"
#include "platform/sdl/SdlSprites.h"
#include "platform/sdl/SdlText.h"
#include "platform/sdl/SdlX11.h"

namespace engine {
namespace {

std::optional<std::string> ReadThroughSdl(const std::string& path) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) return std::nullopt;
  std::string data;
  Sint64 size = SDL_RWsize(rw);
  bool ok = true;
  if (size > 0) {
    data.resize(static_cast<size_t>(size));
    ok = SDL_RWread(rw, data.data(), 1, data.size()) == data.size();
  } else if (size < 0) {
    // Streams without a known size (some package readers) are read to the end.
    char chunk[4096];
    size_t got;
    while ((got = SDL_RWread(rw, chunk, 1, sizeof chunk)) > 0) data.append(chunk, got);
  }
  SDL_RWclose(rw);
  if (!ok) return std::nullopt;
  return data;
}

// Empty on success, else why not. The surface is 32-bit ARGB.
std::string WritePng(SDL_Surface* surface, const std::string& path) {
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return SDL_GetError();
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(surface->w);
  image.height = static_cast<png_uint_32>(surface->h);
  // ARGB8888 as it lies in memory; a row's stride is counted in 8-bit samples.
  image.format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, surface->pixels, surface->pitch, nullptr) != 0;
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  std::string why = ok ? std::string() : std::string(image.message);
  png_image_free(&image);
  if (!ok && why.empty()) why = "could not write the file";
  return why;
}

// In a browser every triangle is made by WebAssembly and handed through
// WebGL: copying ready-drawn shapes costs a fraction of tessellating them
// again each frame, on a phone's slower CPU too.
#ifdef __EMSCRIPTEN__
constexpr bool kSpritesOnGpu = true;
#else
constexpr bool kSpritesOnGpu = false;
#endif

// The caches of ready-drawn shapes and words are bounded for the desktop's
// window. A GPU keeps their textures in its own memory, and a phone's screen
// at its pixel ratio has eight times that window's pixels: bounded the same,
// its caches dropped and redrew most of a screen's shapes every frame. On a
// GPU renderer the bounds grow with the target's pixels.
size_t GpuCacheBound(size_t desktop, glm::ivec2 target) {
  const SdlBackendOptions window;
  const double reference = static_cast<double>(window.windowSize.x) * window.windowSize.y;
  const double pixels = static_cast<double>(std::max(target.x, 0)) * std::max(target.y, 0);
  return pixels > reference ? static_cast<size_t>(static_cast<double>(desktop) * pixels / reference) : desktop;
}

// The target-pixel rectangle of an upright quad; false for a turned one.
bool UprightRect(const Quad& quad, glm::vec2 scale, SDL_FRect& out) {
  glm::vec2 lo = quad.p[0] * scale, hi = lo;
  for (const glm::vec2& p : quad.p) {
    lo = glm::min(lo, p * scale);
    hi = glm::max(hi, p * scale);
  }
  constexpr float eps = 0.01f;
  for (const glm::vec2& p : quad.p) {
    const glm::vec2 q = p * scale;
    if ((std::abs(q.x - lo.x) > eps && std::abs(q.x - hi.x) > eps) ||
        (std::abs(q.y - lo.y) > eps && std::abs(q.y - hi.y) > eps))
      return false;
  }
  out = SDL_FRect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

// Where a shape may paint, in target pixels: its quad with room for the
// feathered edge, and for a ring's halo, which reaches past its square.
SDL_FRect ShapeReach(const ShapeItem& shape, glm::vec2 scale) {
  glm::vec2 lo = shape.quad.p[0] * scale, hi = lo;
  for (const glm::vec2& p : shape.quad.p) {
    lo = glm::min(lo, p * scale);
    hi = glm::max(hi, p * scale);
  }
  const float side = std::max(hi.x - lo.x, hi.y - lo.y);
  const float margin = 3.0f + side * (shape.kind == ShapeKind::Outline ? 0.25f : 0.05f);
  return {lo.x - margin, lo.y - margin, hi.x - lo.x + 2 * margin, hi.y - lo.y + 2 * margin};
}

// A label's words may reach past its rectangle by about a line.
SDL_FRect TextReach(const TextItem& text, glm::vec2 scale) {
  const float margin = text.fontSize * std::max(scale.x, scale.y);
  return {text.rect.x * scale.x - margin, text.rect.y * scale.y - margin, text.rect.z * scale.x + 2 * margin,
          text.rect.w * scale.y + 2 * margin};
}

SDL_FRect ItemReach(const UiItem& item, glm::vec2 scale) {
  if (const ShapeItem* shape = std::get_if<ShapeItem>(&item)) return ShapeReach(*shape, scale);
  return TextReach(std::get<TextItem>(item), scale);
}

void Include(SDL_FRect& box, const SDL_FRect& r) {
  if (box.w <= 0 || box.h <= 0) {
    box = r;
    return;
  }
  const float x1 = std::max(box.x + box.w, r.x + r.w), y1 = std::max(box.y + box.h, r.y + r.h);
  box.x = std::min(box.x, r.x);
  box.y = std::min(box.y, r.y);
  box.w = x1 - box.x;
  box.h = y1 - box.y;
}

bool Meets(const SDL_FRect& a, const SDL_Rect& b) {
  return a.x < static_cast<float>(b.x + b.w) && static_cast<float>(b.x) < a.x + a.w &&
         a.y < static_cast<float>(b.y + b.h) && static_cast<float>(b.y) < a.y + a.h;
}

// The target pixels where `after` differs from `shown`, item by item; false
// when the two are not the same items in the same order (everything is drawn
// again then). An empty rectangle: nothing to draw.
bool ChangedPart(const RenderList& shown, const RenderList& after, glm::ivec2 target, SDL_Rect& out) {
  if (shown.size != after.size || shown.clear != after.clear || shown.world.size() != after.world.size() ||
      shown.ui.size() != after.ui.size())
    return false;
  const glm::vec2 scale(static_cast<float>(target.x) / static_cast<float>(std::max(after.size.x, 1)),
                        static_cast<float>(target.y) / static_cast<float>(std::max(after.size.y, 1)));
  SDL_FRect box{0, 0, 0, 0};
  for (size_t i = 0; i < after.world.size(); ++i) {
    if (shown.world[i] == after.world[i]) continue;
    Include(box, ShapeReach(shown.world[i], scale));
    Include(box, ShapeReach(after.world[i], scale));
  }
  for (size_t i = 0; i < after.ui.size(); ++i) {
    if (shown.ui[i].index() != after.ui[i].index()) return false;
    if (shown.ui[i] == after.ui[i]) continue;
    Include(box, ItemReach(shown.ui[i], scale));
    Include(box, ItemReach(after.ui[i], scale));
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(box.x)));
  const int y0 = std::max(0, static_cast<int>(std::floor(box.y)));
  const int x1 = std::min(target.x, static_cast<int>(std::ceil(box.x + box.w)));
  const int y1 = std::min(target.y, static_cast<int>(std::ceil(box.y + box.h)));
  out = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  return true;
}

// One renderer with what drawing on it needs: its own text textures and a
// reusable mesh.
struct Canvas {
  SDL_Renderer* renderer = nullptr;
  SDL_Surface* surface = nullptr;  // owned; null for a window's renderer
  std::unique_ptr<sdl::TextDrawer> text;
  std::unique_ptr<sdl::SpriteCache> sprites;  // software renderers only
  sdl::Mesh mesh;
  sdl::Tessellator tessellator{mesh};
  std::vector<glm::vec4> blendedBounds;
  bool software = false;

  explicit Canvas(SDL_Renderer* r) : renderer(r) {
    SDL_RendererInfo info;
    const bool known = renderer && SDL_GetRendererInfo(renderer, &info) == 0;
    software = known && (info.flags & SDL_RENDERER_SOFTWARE);
    if (known && (software || kSpritesOnGpu)) sprites = std::make_unique<sdl::SpriteCache>(renderer);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() {
    text.reset();
    sprites.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }

  glm::ivec2 Size() const {
    if (surface) return {surface->w, surface->h};
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return {w, h};
  }

  void Flush() {
    sdl::DrawMesh(renderer, mesh);
    // Run what is queued now: SDL would otherwise hold a whole frame's
    // vertices (some 2 MiB with the software renderer) until the present.
    // A GPU renderer sends its queue in one go at the present; flushed after
    // every batch, a frame cost it dozens of buffer uploads and draw calls.
    if (software) SDL_RenderFlush(renderer);
    blendedBounds.clear();
  }

  // Opaque triangles of a batch go out before its blended ones, so a shape
  // may join the batch only when it lies clear of every blended part in it.
  void AddShape(const ShapeItem& shape, glm::vec2 scale, bool antialias) {
    // The software renderer blends every see-through triangle through a
    // temporary surface of the triangle's bounds: the dim behind a window
    // would cost a screen-sized allocation per frame. As a rectangle fill it
    // is blended in place.
    SDL_FRect rect;
    if (shape.kind == ShapeKind::Rect && shape.color.a > 0 && shape.color.a < 1 && UprightRect(shape.quad, scale, rect)) {
      Flush();
      SDL_Color c = sdl::ToSdlColor(shape.color);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(renderer, &rect);
      return;
    }
    if (sprites) {
      SDL_Vertex quad[4];
      if (SDL_Texture* texture = sprites->Find(shape, scale, antialias, quad)) {
        Flush();
        static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, texture, quad, 4, kQuad, 6);
        return;
      }
    }
    glm::vec4 box = tessellator.Bounds(shape);
    for (const glm::vec4& b : blendedBounds)
      if (box.x < b.z && b.x < box.z && box.y < b.w && b.y < box.w) {
        Flush();
        break;
      }
    size_t blendedBefore = mesh.blended.size();
    tessellator.Add(shape);
    if (mesh.blended.size() != blendedBefore) blendedBounds.push_back(box);
  }

  // Draws the whole list, or with `part` only what falls in that rectangle of
  // the target, over the picture the renderer keeps.
  void Draw(const RenderList& list, glm::ivec2 target, bool antialias, const SDL_Rect* part = nullptr) {
    SDL_Color clear = sdl::ToSdlColor(list.clear);
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
    if (part) {
      // A clear would ignore the clip.
      SDL_RenderSetClipRect(renderer, part);
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_RenderFillRect(renderer, part);
    } else {
      SDL_RenderClear(renderer);
    }
    glm::vec2 scale(static_cast<float>(target.x) / static_cast<float>(std::max(list.size.x, 1)),
                    static_cast<float>(target.y) / static_cast<float>(std::max(list.size.y, 1)));
    tessellator.SetScale(scale);
    tessellator.SetAntialias(antialias);
    mesh.Clear();
    blendedBounds.clear();
    if (!software) {
      if (sprites) sprites->SetMaxBytes(GpuCacheBound(sdl::SpriteCache::kMaxBytes, target));
      if (text) text->SetMaxTextureBytes(GpuCacheBound(sdl::TextDrawer::kMaxTextureBytes, target));
    }
    if (sprites) sprites->BeginFrame();
    for (const ShapeItem& shape : list.world)
      if (!part || Meets(ShapeReach(shape, scale), *part)) AddShape(shape, scale, antialias);
    glm::vec4 clipNow{0};
    bool clippedAway = false;
    for (const UiItem& item : list.ui) {
      if (part && !Meets(ItemReach(item, scale), *part)) continue;
      const glm::vec4& clip = std::visit([](const auto& i) -> const glm::vec4& { return i.clip; }, item);
      if (clip != clipNow) {
        // What is queued was meant for the old cut.
        Flush();
        clipNow = clip;
        clippedAway = !Cut(clip, scale, part);
      }
      if (clippedAway) continue;
      if (const ShapeItem* shape = std::get_if<ShapeItem>(&item)) {
        AddShape(*shape, scale, antialias);
      } else {
        // Text is textured, so the shapes drawn before it go out first.
        Flush();
        if (text) text->Draw(std::get<TextItem>(item), scale);
      }
    }
    Flush();
    if (part || clipNow.z > 0) SDL_RenderSetClipRect(renderer, nullptr);
  }

  // Cuts what is drawn next to `clip` (list pixels; none without a width)
  // within `part`; false when nothing of it would show.
  bool Cut(const glm::vec4& clip, glm::vec2 scale, const SDL_Rect* part) {
    if (clip.z <= 0 || clip.w <= 0) {
      SDL_RenderSetClipRect(renderer, part);
      return true;
    }
    const int x0 = static_cast<int>(std::floor(clip.x * scale.x)), y0 = static_cast<int>(std::floor(clip.y * scale.y));
    const int x1 = static_cast<int>(std::ceil((clip.x + clip.z) * scale.x));
    const int y1 = static_cast<int>(std::ceil((clip.y + clip.w) * scale.y));
    SDL_Rect cut{x0, y0, x1 - x0, y1 - y0};
    if (part && !SDL_IntersectRect(&cut, part, &cut)) return false;
    if (cut.w <= 0 || cut.h <= 0) return false;
    SDL_RenderSetClipRect(renderer, &cut);
    return true;
  }
};

std::unique_ptr<Canvas> MakeSurfaceCanvas(glm::ivec2 size, sdl::FontCache* fonts) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  auto canvas = std::make_unique<Canvas>(renderer);
  canvas->surface = surface;
  if (fonts) canvas->text = std::make_unique<sdl::TextDrawer>(canvas->renderer, *fonts);
  return canvas;
}

}  // namespace

// SDL opens the X input method in the user's locale as the video starts: its
// compose tables cost a sixth of the start-up and 0.6 MiB for typed text the
// game never takes (keys are read as scancodes). The input method is opened in
// the C locale instead; SDL puts the process's locale back itself.
int StartVideo() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  const char* was = std::getenv("LC_ALL");
  const std::string previous = was ? was : "";
  setenv("LC_ALL", "C", 1);
  const int status = SDL_InitSubSystem(SDL_INIT_VIDEO);
  if (was)
    setenv("LC_ALL", previous.c_str(), 1);
  else
    unsetenv("LC_ALL");
  return status;
#else
  return SDL_InitSubSystem(SDL_INIT_VIDEO);
#endif
}

struct SdlBackend::Impl {
  SdlBackendOptions options;
  bool offscreen = false;
  bool videoStarted = false;
  bool eventsStarted = false;
  SDL_Window* window = nullptr;
  std::unique_ptr<sdl::X11WindowWatch> windowWatch;
  bool windowLost = false;
  std::unique_ptr<sdl::FontCache> fonts;
  std::unique_ptr<sdl::TtfMeasurer> measurer;
  EstimateTextMeasurer estimate;
  std::unique_ptr<Canvas> main;
  std::unique_ptr<Canvas> capture;
  sdl::InputMapper input;
  Uint64 start = 0;
  double frequency = 1;
  bool screenSaverOff = false;
  // The size the last whole picture was drawn at, and whether the window's
  // picture has to be drawn whole again (it was resized or uncovered).
  glm::ivec2 drawnSize{0, 0};
  bool redrawAll = true;

  // Empty on success, else why no window could be had.
  std::string OpenWindow() {
    if (StartVideo() != 0) return SDL_GetError();
    videoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
      return std::string("video driver ") + driver;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int w = std::max(options.windowSize.x, 1), h = std::max(options.windowSize.y, 1);
    if (options.fullscreen) {
      flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
      // Fullscreen is asked of the window manager; with none (a bare X server,
      // a kiosk) the window keeps the size it was made with, so it is made as
      // large as the screen to begin with.
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0) {
        x = bounds.x;
        y = bounds.y;
        w = bounds.w;
        h = bounds.h;
      }
    }
    window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
    if (!window) return SDL_GetError();
    // The software renderer draws a frame in about a millisecond and keeps the
    // process small; a GPU driver alone maps some 100 MiB. Accelerated is opt-in.
    SDL_Renderer* renderer = nullptr;
    // Without this SDL backs the window surface with a GL texture after all.
    if (!options.accelerated) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (options.accelerated)
      renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
      std::string why = SDL_GetError();
      SDL_DestroyWindow(window);
      window = nullptr;
      return why;
    }
    main = std::make_unique<Canvas>(renderer);
    windowWatch = std::make_unique<sdl::X11WindowWatch>(window);
    SDL_StopTextInput();
    float dpi = 0;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0)
      Application::SetScreenDpi(dpi);
    return {};
  }

  void CloseVideo() {
    main.reset();
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    // A lost window's last requests fail; the watch takes those errors first.
    windowWatch.reset();
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoStarted = false;
  }

  glm::ivec2 Size() const { return main ? main->Size() : glm::ivec2(0); }

  glm::ivec2 WindowSize() const {
    if (!window) return Size();
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {w, h};
  }
};

Assets::Reader SdlBackend::AssetReader() const { return ReadThroughSdl; }

SdlBackend::SdlBackend(const SdlBackendOptions& options) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.options = options;
  // The primary pointer is read from both mouse and touch events, so neither
  // may be faked from the other; the back key must reach the game on Android.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS) == 0)
    s.eventsStarted = true;
  else
    Log::Error(std::string("SDL events are not available: ") + SDL_GetError());
  s.start = SDL_GetPerformanceCounter();
  s.frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  // Whatever reads assets before an engine takes this backend (its own
  // fonts, start-up configuration) reads them as the engine will.
  Assets::SetReader(ReadThroughSdl);

  s.offscreen = options.offscreen;
  if (!s.offscreen) {
    std::string why = s.OpenWindow();
    if (!why.empty()) {
      Log::Warning("No display available (" + why + "); drawing offscreen");
      s.CloseVideo();
      s.offscreen = true;
    }
  }
  if (s.offscreen) {
    glm::ivec2 size = glm::max(options.offscreenSize, glm::ivec2(1));
    s.main = MakeSurfaceCanvas(size, nullptr);
    if (!s.main) Log::Error(std::string("Offscreen surface not created: ") + SDL_GetError());
  }

  s.fonts = sdl::FontCache::OpenGameFonts();
  s.measurer = std::make_unique<sdl::TtfMeasurer>(*s.fonts);
  if (s.main) s.main->text = std::make_unique<sdl::TextDrawer>(s.main->renderer, *s.fonts);
  s.input.SetGeometry(s.Size(), s.WindowSize());
}

SdlBackend::~SdlBackend() {
  Impl& s = *impl_;
  s.capture.reset();
  s.main.reset();
  s.fonts.reset();
  s.CloseVideo();
  if (s.eventsStarted) SDL_QuitSubSystem(SDL_INIT_TIMER | SDL_INIT_EVENTS);
}

glm::ivec2 SdlBackend::ScreenSize() const { return impl_->Size(); }

bool SdlBackend::Offscreen() const { return impl_->offscreen; }

void SdlBackend::SetWindowSize(glm::ivec2 size) {
  Impl& s = *impl_;
  if (!s.window || size.x <= 0 || size.y <= 0 || s.WindowSize() == size) return;
  SDL_SetWindowSize(s.window, size.x, size.y);
}

bool SdlBackend::HasFont() const { return impl_->fonts && impl_->fonts->Available(); }

ITextMeasurer& SdlBackend::Text() {
  if (HasFont()) return *impl_->measurer;
  return impl_->estimate;
}

void SdlBackend::Present(const RenderList& list) {
  Impl& s = *impl_;
  if (!s.main || s.windowLost) return;
  if (s.window && Application::NeverSleep() != s.screenSaverOff) {
    s.screenSaverOff = Application::NeverSleep();
    if (s.screenSaverOff)
      SDL_DisableScreenSaver();
    else
      SDL_EnableScreenSaver();
  }
  s.drawnSize = s.main->Size();
  s.main->Draw(list, s.drawnSize, s.options.antialias);
  SDL_RenderPresent(s.main->renderer);
  s.redrawAll = false;
}

void SdlBackend::PresentOver(const RenderList& list, const RenderList& shown) {
  Impl& s = *impl_;
  // Only a software renderer on a window keeps its picture between frames (a
  // GPU's back buffer is undefined after a present).
  const bool keeps = s.window && s.main && s.main->software && !s.windowLost && !s.redrawAll;
  const glm::ivec2 target = keeps ? s.main->Size() : glm::ivec2(0);
  SDL_Rect part;
  if (!keeps || target != s.drawnSize || !ChangedPart(shown, list, target, part) ||
      static_cast<long long>(part.w) * part.h * 2 > static_cast<long long>(target.x) * target.y)
    return Present(list);
  if (part.w <= 0 || part.h <= 0) return;
  s.main->Draw(list, target, s.options.antialias, &part);
  SDL_RenderFlush(s.main->renderer);
  SDL_UpdateWindowSurfaceRects(s.window, &part, 1);
}

bool SdlBackend::SavePng(const RenderList& list, const std::string& path, int width, int height) {
  Impl& s = *impl_;
  glm::ivec2 size = list.size;
  if (width > 0 && height > 0) {
    size = {width, height};
  } else if (width > 0 && list.size.x > 0) {
    size = {width, width * list.size.y / list.size.x};
  } else if (height > 0 && list.size.y > 0) {
    size = {height * list.size.x / list.size.y, height};
  }
  if (size.x <= 0 || size.y <= 0) {
    Log::Error("PNG not saved: " + path + ": empty image size");
    return false;
  }
  Canvas* canvas = nullptr;
  if (s.offscreen && s.main && s.main->Size() == size) {
    canvas = s.main.get();
  } else {
    if (!s.capture || s.capture->Size() != size) {
      s.capture.reset();
      s.capture = MakeSurfaceCanvas(size, s.fonts.get());
    }
    canvas = s.capture.get();
  }
  if (!canvas) {
    Log::Error("PNG not saved: " + path + ": " + SDL_GetError());
    return false;
  }
  canvas->Draw(list, size, s.options.antialias);
  SDL_RenderFlush(canvas->renderer);
  if (std::string why = WritePng(canvas->surface, path); !why.empty()) {
    Log::Error("PNG not saved: " + path + ": " + why);
    return false;
  }
  return true;
}

void SdlBackend::Poll(InputSnapshot& out) {
  Impl& s = *impl_;
  s.input.SetGeometry(s.Size(), s.WindowSize());
  // A text field of the game asks for typed text (a phone brings up its keyboard).
  if (s.window && Input::TextInputActive() != static_cast<bool>(SDL_IsTextInputActive())) {
    if (Input::TextInputActive())
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    s.input.Handle(event);
    if (event.type != SDL_WINDOWEVENT) continue;
    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) s.redrawAll = true;
    // An uncovered window shows again what was drawn last: a still picture is
    // drawn no more, and the software renderer keeps it.
    if (event.window.event == SDL_WINDOWEVENT_EXPOSED && s.window && s.main && s.main->software && !s.redrawAll &&
        s.drawnSize == s.main->Size())
      SDL_UpdateWindowSurface(s.window);
  }
  if (!s.windowLost && s.windowWatch && s.windowWatch->Lost()) {
    s.windowLost = true;
    Log::Info("The window was closed from outside; quitting");
    s.input.Quit();
  }
  s.input.Fill(out);
}

double SdlBackend::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - impl_->start) / impl_->frequency;
}

void SdlBackend::WaitUntil(double seconds) {
  for (;;) {
    double remaining = seconds - Now();
    if (remaining <= 0) return;
    if (remaining > 0.002) {
      // SDL_Delay may oversleep by a millisecond; leave that for the fine sleep.
      SDL_Delay(static_cast<Uint32>((remaining - 0.001) * 1000.0));
    } else {
      std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
      return;
    }
  }
}

bool SdlBackend::EventsWaiting() const {
  if (!impl_->eventsStarted) return false;
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

void SdlBackend::WaitForInputUntil(double seconds) {
  Impl& s = *impl_;
  // Without a window SDL would wait by polling every millisecond.
  if (!s.eventsStarted || !s.window || s.windowLost) return WaitUntil(seconds);
  // On X the wait sleeps on the display's connection itself: SDL's own wait
  // wakes through an event sent to the window, which fails once another
  // client has destroyed it.
  const int fd = s.windowWatch ? s.windowWatch->ConnectionFd() : -1;
  for (;;) {
    const double remaining = seconds - Now();
    if (remaining <= 0) return;
    const int ms = std::max(1, static_cast<int>(std::ceil(remaining * 1000.0)));
#if defined(__unix__)
    if (fd >= 0) {
      if (EventsWaiting()) return;
      pollfd connection{fd, POLLIN, 0};
      if (poll(&connection, 1, ms) != 0) return;
      continue;
    }
#endif
    // With no event to fill in, SDL leaves what came in the queue for the
    // next frame's poll.
    if (SDL_WaitEventTimeout(nullptr, ms) == 1) return;
  }
}

std::string SdlBackend::PrefPath(const std::string& organisation, const std::string& application) {
  char* path = SDL_GetPrefPath(organisation.c_str(), application.c_str());
  if (!path) return {};
  std::string out(path);
  SDL_free(path);
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

}  // namespace engine
