#include "services/TakeScreenshot.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/RunContext.h"
#include "platform/World.h"

namespace kelvano {
namespace {

TakeScreenshot::OffscreenBackendFactory& Factory() {
  static TakeScreenshot::OffscreenBackendFactory factory;
  return factory;
}

// Puts the camera's projection back after a capture at another size, so the
// next pointer ray and frame see the screen's own.
class CameraViewGuard {
 public:
  explicit CameraViewGuard(engine::Camera* cam)
      : cam_(cam), aspect_(cam ? cam->aspect : 1), pixelSize_(cam ? cam->pixelSize : glm::vec2(0)) {}
  ~CameraViewGuard() {
    if (!cam_) return;
    cam_->aspect = aspect_;
    cam_->pixelSize = pixelSize_;
  }
  CameraViewGuard(const CameraViewGuard&) = delete;
  CameraViewGuard& operator=(const CameraViewGuard&) = delete;

 private:
  engine::Camera* cam_;
  float aspect_;
  glm::vec2 pixelSize_;
};

// The run's capture count: kept by the run, so a new engine (a new run) counts from 1.
struct ScreenshotRunCount {
  int count = 0;

  static ScreenshotRunCount& Get() { return engine::RunContext::Current().Keep<ScreenshotRunCount>(); }
};

}  // namespace

void TakeScreenshot::SetOffscreenBackendFactory(OffscreenBackendFactory factory) { Factory() = std::move(factory); }

void TakeScreenshot::Awake() {
  camera = engine::Ref<engine::Camera>(gameObject().GetComponent<engine::Camera>());
  countScreenShot = ScreenshotRunCount::Get().count;
}

void TakeScreenshot::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::F)) return;
  ScreenshotRunCount& run = ScreenshotRunCount::Get();
  // A count set by hand on this tool goes on from there.
  run.count = std::max(run.count, countScreenShot) + 1;
  countScreenShot = run.count;
  Capture();
}

void TakeScreenshot::Capture() {
  engine::Engine* e = engine::Engine::Current();
  engine::IBackend* backend = e ? e->Backend() : nullptr;
  if (!backend && Factory()) backend = Factory()();
  if (!backend) {
    if (!_warned) engine::Log::Warning("Screenshots need a renderer; this run has none");
    _warned = true;
    return;
  }

  // The world as the camera sees it on a square target: the projection follows
  // the target's shape, not the screen's, and the screen's interface is not part
  // of a camera's picture.
  // The engine draws the world through the main camera only, so a tool on any
  // other camera has nothing of its own to show.
  if (!camera || camera.get() != engine::Camera::main()) return;
  engine::RenderList list;
  list.size = {textureWidth, textureHeight};
  {
    CameraViewGuard guard(camera.get());
    engine::RenderWorld(list);
  }
  // The first capture of a fresh checkout finds no folder yet.
  std::error_code ec;
  std::filesystem::create_directories(kFolder, ec);
  if (!std::filesystem::is_directory(kFolder, ec)) {
    engine::Log::Error(std::string("Cannot make the screenshot folder \"") + kFolder + "\"");
    return;
  }
  const std::string path = std::string(kFolder) + "screenshot_" + std::to_string(countScreenShot);
  if (!backend->SavePng(list, path, textureWidth, textureHeight)) return;
  engine::Log::Info("Took screenshot to: " + path);
}

}  // namespace kelvano
