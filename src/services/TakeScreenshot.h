#pragma once
// Development capture key: F renders the camera it sits on (the main camera)
// into a square image and writes it to "Assets/TakeScreenshot/screenshot_<n>"
// under the working folder (n from 1 in every run, earlier captures replaced).
// The camera is made afresh with every level, so the count is kept for the
// whole run, not by the tool: the second level's first capture is the next
// number, not 1 again.
// The folder is not created: a developer makes it where captures should land,
// and without it a press writes nothing but the backend's error line.
#include <functional>

#include "platform/Backend.h"
#include "platform/Object.h"
#include "platform/World.h"

namespace kelvano {

class TakeScreenshot : public engine::Component {
 public:
  // Where a run without a renderer of its own draws its captures. The caller
  // owns what the factory returns and keeps it alive while the factory is set;
  // an empty factory (the default) leaves such a run without captures.
  using OffscreenBackendFactory = std::function<engine::IBackend*()>;
  static void SetOffscreenBackendFactory(OffscreenBackendFactory factory);

  static constexpr const char* kFolder = "Assets/TakeScreenshot/";

  void Awake() override;
  void Update() override;

  // Captures of this run so far, the current one included.
  int countScreenShot = 0;

 private:
  void Capture();

  int textureWidth = 512;
  int textureHeight = 512;
  engine::Ref<engine::Camera> camera;
  bool _warned = false;
};

}  // namespace kelvano
