// The browser's entry point. The page's "?args=" are the command line; the
// profile and preferences live in IndexedDB; the frame loop runs on the
// browser's animation frames and outlives main().
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Launcher.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/services/Services.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/web/WebPlatform.h"

namespace {

constexpr const char* kDataFolder = "/persistent";

struct Page {
  kelvano::LaunchOptions options;
  std::unique_ptr<engine::SdlBackend> backend;
  std::unique_ptr<kelvano::GameSession> session;
  engine::web::SyncingFileSystem files;
  engine::web::WebUrlOpener links;
};

Page& ThePage() {
  static Page* page = new Page;  // lives as long as the page; never torn down
  return *page;
}

bool Frame() {
  Page& p = ThePage();
  return p.session->Engine().Tick([&p] { return p.session->AfterFrame(); });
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
  p.backend = std::make_unique<engine::SdlBackend>(b);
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
}

}  // namespace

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
