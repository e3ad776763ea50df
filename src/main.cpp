#include <memory>

#include "app/Launcher.h"
#include "platform/sdl/SdlBackend.h"

int main(int argc, char** argv) {
  kelvano::LaunchOptions options;
  if (int rc = kelvano::ParseCommandLine(argc, argv, options); rc >= 0) return rc;
  std::unique_ptr<engine::SdlBackend> backend;
  if (!options.headless || !options.capture.empty()) {
    engine::SdlBackendOptions b;
    b.offscreen = options.headless;
    b.fullscreen = options.fullscreen;
    backend = std::make_unique<engine::SdlBackend>(b);
  }
  return kelvano::RunGame(options, backend.get());
}
