// The browser's entry point. The page's "?args=" are the command line; the
// profile and preferences live in IndexedDB; the frame loop runs on the
// browser's animation frames and outlives main().
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "launcher/Launcher.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/services/Services.h"
#include "platform/web/WebPlatform.h"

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
};

Page& ThePage() {
  static Page* page = new Page;  // lives as long as the page; never torn down
  return *page;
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
  p.session->Engine().NotifyQuit();
  const int status = p.session->Finish(std::cout);
  std::cout.flush();
  p.session.reset();
  engine::web::RequestSync();
  engine::web::ReportQuit(status);
}

void Start() {
  Page& p = ThePage();
  engine::FileSystem::Set(&p.files);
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
  engine::Services::SetUrlOpener(&p.links);
  if (!p.options.screens.empty()) {
    std::cerr << "--screens is not available in the browser\n";
    engine::web::ReportQuit(2);
    return;
  }
  p.session->Begin();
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
EMSCRIPTEN_KEEPALIVE double kelvano_web_draw_ms(int i) {
  const auto& ms = ThePage().backend->presentMs;
  return i >= 0 && static_cast<size_t>(i) < ms.size() ? ms[static_cast<size_t>(i)] : -1;
}
}

int main() {
  std::vector<std::string> args = engine::web::PageArguments();
  std::vector<char*> argv{const_cast<char*>("kelvano")};
  for (std::string& a : args) argv.push_back(a.data());
  Page& p = ThePage();
  if (int rc = kelvano::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), p.options); rc >= 0) {
    engine::web::ReportQuit(rc);
    return rc;
  }
  if (p.options.dataDir.empty()) p.options.dataDir = kDataFolder;
  engine::web::MountStorage(p.options.dataDir, Start);
  return 0;
}
