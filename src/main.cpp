#include <memory>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "launcher/Launcher.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlMemory.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // The desktop game is held to 24 MiB resident. Large blocks (textures, the
  // software renderer's blend surfaces) go straight back to the system when
  // freed instead of raising the heap's high-water mark, and the few worker
  // threads share arenas instead of each keeping one.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  mallopt(M_ARENA_MAX, 2);
#endif
  engine::sdl::KeepLargeBlocksForReuse();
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
