// The browser's entry point. The page's "?args=" are the command line; the
// profile and preferences live in IndexedDB; the frame loop runs on the
// browser's animation frames and outlives main().
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "launcher/Launcher.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/web/WebHaptics.h"
#include "platform/web/WebPlatform.h"
#include "policy/LinkOpener.h"
#include "profile/GameOptions.h"

// The probe's padding is env(safe-area-inset-*), in CSS pixels; the fifth value
// is the canvas' width in CSS pixels.
EM_JS(void, kelvano_page_safe_area, (double* out), {
  var probe = document.getElementById("safe-area");
  var s = probe ? getComputedStyle(probe) : null;
  var v = s ? [ s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft ].map(parseFloat) : [ 0, 0, 0, 0 ];
  for (var i = 0; i < 4; i++) HEAPF64[(out >> 3) + i] = isFinite(v[i]) ? v[i] : 0;
  HEAPF64[(out >> 3) + 4] = Module.canvas.clientWidth;
});

namespace {

constexpr const char* kDataFolder = "/persistent";

// The SDL backend, counting what it draws: how long frames that drew took and
// when the first one was drawn, read by the page's benchmark and tests.
class PageBackend final : public engine::SdlBackend {
 public:
  using SdlBackend::SdlBackend;
  void Present(const engine::RenderList& list) override {
    const double t0 = emscripten_get_now();
    SdlBackend::Present(list);
    if (presentMs.size() < 100000) presentMs.push_back(static_cast<float>(emscripten_get_now() - t0));
    if (drawn++ == 0) EM_ASM({ Module.kelvanoFirstFrame = performance.now(); });
  }
  void Poll(engine::InputSnapshot& out) override {
    SdlBackend::Poll(out);
    out.text += engine::web::PageTextInput(engine::Input::TextInputActive());
  }
  long long drawn = 0;
  std::vector<float> presentMs;  // drawing alone, per drawn frame
};

struct FrameStats {
  std::vector<float> drawnMs;  // the whole frame, for frames that drew
};
FrameStats& Stats() {
  static FrameStats s;
  return s;
}

struct Page {
  kelvano::LaunchOptions options;
  std::unique_ptr<PageBackend> backend;
  std::unique_ptr<kelvano::GameSession> session;
  engine::web::SyncingFileSystem files;
  engine::web::WebUrlOpener links;
  engine::web::WebShareService share;
};

Page& ThePage() {
  static Page* page = new Page;  // lives as long as the page; never torn down
  return *page;
}

// The page's safe-area insets (CSS pixels, from env(safe-area-inset-*) on the
// page's probe) in the screen's pixels. Rotating a phone changes them, so they
// are read again twice a second.
void ReadSafeArea(engine::Engine& engine) {
  static long long nextRead = 0;
  if (engine::Time::frameCount() < nextRead) return;
  nextRead = engine::Time::frameCount() + 30;
  double css[5] = {0, 0, 0, 0, 0};
  kelvano_page_safe_area(css);
  const double scale = css[4] > 0 ? engine.ScreenSize().x / css[4] : 1;
  engine::Application::SetSafeArea({static_cast<float>(css[0] * scale), static_cast<float>(css[1] * scale),
                                    static_cast<float>(css[2] * scale), static_cast<float>(css[3] * scale)});
}

// While the picture rests the page asks the browser for no animation frames:
// a timer wakes it at the resting pace, and the player's first touch or key
// brings the screen's rate back at once.
bool resting = false;

void Pace(double period) {
  const bool rest = period >= 0.1;
  if (rest == resting) return;
  resting = rest;
  if (rest)
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, static_cast<int>(period * 1000));
  else
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

bool Frame() {
  Page& p = ThePage();
  // A picture at rest is looked at again only now and then, or at once when
  // the player touches the page: an idle page costs the phone next to nothing.
  if (!p.session->Engine().FrameDue(p.backend->Now()) && !p.backend->EventsWaiting()) return true;
  ReadSafeArea(p.session->Engine());
  const long long drawnBefore = p.backend->drawn;
  const double start = emscripten_get_now();
  const bool go = p.session->Engine().Tick([&p] { return p.session->AfterFrame(); });
  if (go) Pace(p.session->Engine().FramePeriod());
  if (p.backend->drawn != drawnBefore && Stats().drawnMs.size() < 100000)
    Stats().drawnMs.push_back(static_cast<float>(emscripten_get_now() - start));
  return go;
}

void Ended() {
  Page& p = ThePage();
  // The player's Yes to the quit question, not the end of a bot's run.
  const bool playerQuit = engine::Application::QuitRequested();
  p.session->Engine().NotifyQuit();
  const int status = p.session->Finish(std::cout);
  std::cout.flush();
  p.session.reset();
  engine::web::RequestSync();
  engine::web::ReportQuit(status);
  if (playerQuit) engine::web::LeavePage();
}

void Start() {
  Page& p = ThePage();
  engine::FileSystem::Set(&p.files);
  if (!kelvano::PrepareCapture(p.options)) {
    engine::web::ReportQuit(1);
    return;
  }
  engine::SdlBackendOptions b;
  b.offscreen = p.options.headless;
  // The canvas fills the page; WebGL draws it, the software renderer when the
  // browser has no WebGL.
  engine::web::CanvasCssSize(b.windowSize.x, b.windowSize.y);
  b.windowSize = glm::max(b.windowSize, glm::ivec2(1));
  b.accelerated = true;
  b.vsync = false;
  p.backend = std::make_unique<PageBackend>(b);
  p.session = std::make_unique<kelvano::GameSession>(p.options, p.backend.get());
  // Density-independent sizes (the banner's 50 units) are CSS pixels.
  engine::Application::SetScreenDpi(160.0f * static_cast<float>(emscripten_get_device_pixel_ratio()));
  engine::Services::SetUrlOpener(&p.links);
  // The phone's motor through the page, in place of the desktop's log lines.
  static engine::web::WebHaptics haptics;
  engine::Services::SetHaptics(&haptics);
  engine::Services::SetShare(&p.share);
  p.session->Begin();
  // The system's wish for less motion, now and whenever it changes; it rules
  // until the player chooses in the settings.
  EM_ASM({
    if (!window.matchMedia) return;
    var query = window.matchMedia("(prefers-reduced-motion: reduce)");
    Module._kelvano_web_reduced_motion(query.matches ? 1 : 0);
    var changed = function(e) { Module._kelvano_web_reduced_motion(e.matches ? 1 : 0); };
    if (query.addEventListener)
      query.addEventListener("change", changed);
    else if (query.addListener)
      query.addListener(changed);
  });
  engine::web::PageHooks hooks;
  hooks.frame = Frame;
  hooks.ended = Ended;
  hooks.resized = [](int w, int h) {
    if (ThePage().backend) ThePage().backend->SetWindowSize({w, h});
  };
  engine::web::RunPage(std::move(hooks), engine::Application::TargetFrameRate());
  EM_ASM({
    var wake = function() { Module._kelvano_web_wake(); };
    var options = {};
    options.capture = true;
    options.passive = true;
    window.addEventListener("pointerdown", wake, options);
    window.addEventListener("pointermove", wake, options);
    window.addEventListener("touchstart", wake, options);
    window.addEventListener("keydown", wake, options);
    window.addEventListener("wheel", wake, options);
  });
}

}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void kelvano_web_wake() {
  if (resting) Pace(0);
}
EMSCRIPTEN_KEEPALIVE void kelvano_web_reduced_motion(int on) {
  kelvano::GameOptions::SetSystemReducedMotion(on != 0);
  kelvano_web_wake();
}
// What the game does now, for the browser test.
EMSCRIPTEN_KEEPALIVE int kelvano_web_reduces_motion() { return kelvano::GameOptions::ReducedMotion() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE double kelvano_web_drawn_frames() {
  return ThePage().backend ? static_cast<double>(ThePage().backend->drawn) : 0;
}
EMSCRIPTEN_KEEPALIVE int kelvano_web_frame_samples() { return static_cast<int>(Stats().drawnMs.size()); }
EMSCRIPTEN_KEEPALIVE double kelvano_web_frame_ms(int i) {
  return i >= 0 && i < kelvano_web_frame_samples() ? Stats().drawnMs[static_cast<size_t>(i)] : -1;
}
EMSCRIPTEN_KEEPALIVE void kelvano_web_frame_reset() {
  Stats().drawnMs.clear();
  if (ThePage().backend) ThePage().backend->presentMs.clear();
}
// Fingers on the screen as the game read them in its last frame.
EMSCRIPTEN_KEEPALIVE int kelvano_web_fingers() {
  if (!ThePage().session) return 0;
  int n = 0;
  for (const engine::Touch& t : engine::Input::Snapshot().touches) n += t.ended ? 0 : 1;
  return n;
}
// What the page's tests look at on the screen as it is now: every shown thing
// that takes taps (buttons, switches, the boxes of links) and the pieces of
// the frame the safe area must hold, as JSON: [{"name", "tap", "x", "y", "w",
// "h"}] in screen pixels from the top left.
EMSCRIPTEN_KEEPALIVE const char* kelvano_web_ui() {
  static std::string json;
  json = "[";
  Page& p = ThePage();
  if (!p.session) return (json += "]").c_str();
  engine::Engine& engine = p.session->Engine();
  const glm::vec2 screen = engine.ScreenSize();
  auto add = [&](const std::string& name, bool tap, const engine::UiRect& r) {
    char box[160];
    std::snprintf(box, sizeof box, "\"tap\":%s,\"x\":%.2f,\"y\":%.2f,\"w\":%.2f,\"h\":%.2f}", tap ? "true" : "false",
                  r.min.x, screen.y - r.max().y, r.size.x, r.size.y);
    if (json.size() > 1) json += ",";
    json += "{\"name\":\"" + name + "\"," + box;
  };
  engine.ForEachObject([&](engine::GameObject& o) {
    if (!o.activeInHierarchy()) return;
    auto* rect = o.GetComponent<engine::RectTransform>();
    if (!rect) return;
    if (auto* links = o.GetComponent<kelvano::LinkOpener>()) {
      if (auto* text = o.GetComponent<engine::RichText>())
        for (const engine::UiRect& box : text->LinkTapBoxes(screen, engine.Text())) add(o.name + " link", true, box);
      (void)links;
    }
    const bool tap =
        o.GetComponent<engine::Button>() || o.GetComponent<engine::Toggle>() || o.GetComponent<engine::Slider>();
    if (tap || o.name == "MoneyPanel" || o.name == "Strip") add(o.name, tap, rect->GetScreenRect(screen));
  });
  return (json += "]").c_str();
}
EMSCRIPTEN_KEEPALIVE double kelvano_web_draw_ms(int i) {
  const auto& ms = ThePage().backend->presentMs;
  return i >= 0 && static_cast<size_t>(i) < ms.size() ? ms[static_cast<size_t>(i)] : -1;
}
}

int main() {
  Page& p = ThePage();
  if (int rc = kelvano::ParsePageCommandLine(engine::web::PageArguments(), p.options); rc >= 0) {
    engine::web::ReportQuit(rc);
    return rc;
  }
  if (p.options.dataDir.empty()) p.options.dataDir = kDataFolder;
  // A shared link opens its level at once: "?level=CODE", the share button's link.
  if (p.options.level.empty()) p.options.level = engine::web::PageLevelCode();
  engine::web::MountStorage(p.options.dataDir, Start);
  return 0;
}
