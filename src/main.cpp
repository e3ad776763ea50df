#include <memory>

#include "app/Launcher.h"
#include "platform/sdl/SdlBackend.h"

int main(int argc, char** argv) {
  kelvano::LaunchOptions options;
  if (int rc = kelvano::ParseCommandLine(argc, argv, options); rc >= 0) return rc;
  if (options.dataDir.empty()) options.dataDir = engine::SdlBackend::PrefPath("LanternFoxPlay", "Kelvano");
  std::unique_ptr<engine::SdlBackend> backend;
  // Pictures of the screens are drawn offscreen, with or without --headless.
  const bool screens = !options.screens.empty();
  if (!options.headless || !options.capture.empty() || screens) {
    engine::SdlBackendOptions b;
    b.offscreen = options.headless || screens;
    b.fullscreen = options.fullscreen;
    if (options.width > 0 && options.height > 0) {
      b.windowSize = {options.width, options.height};
      b.offscreenSize = b.windowSize;
    }
    // Without a display a windowed run draws offscreen: at the window's size,
    // so it costs what the window would.
    if (!options.headless && !screens) b.offscreenSize = b.windowSize;
    backend = std::make_unique<engine::SdlBackend>(b);
  }
  return kelvano::RunGame(options, backend.get());
}
