/*
 * Draws the world's current state to a PNG through an offscreen SDL backend, which the first call
 * creates at the screen size of that moment and later calls reuse.
 */
#include "platform/sdl/SdlBackend.h"
#include "support/TestWorld.h"

namespace testing_support {

bool TestWorld::SavePng(const std::string& path, int width, int height) {
  if (!backend_) {
    engine::SdlBackendOptions options;
    options.offscreen = true;
    options.offscreenSize = glm::ivec2(engine_->ScreenSize());
    backend_ = std::make_unique<engine::SdlBackend>(options);
    engine_->SetBackend(backend_.get());
  }
  engine::RenderList list;
  engine_->BuildFrame(list);
  return backend_->SavePng(list, path, width, height);
}

}  // namespace testing_support
