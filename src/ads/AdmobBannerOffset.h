#pragma once
// Shortens a panel stretched over its parent by the banner's room, so nothing
// of the interface lies under the banner, and keeps it inside the screen's
// safe area.
#include "platform/Application.h"
#include "platform/Object.h"
#include "platform/Signal.h"
#include "platform/ui/Canvas.h"

namespace kelvano {

class AdmobBannerOffset : public engine::Component {
 public:
  // Scene data.
  float _defaultBannerDpi = 50.0f;
  float _backHeightMultiplier = 1.15f;

  void Start() override;
  // The banner keeps its pixels when the window is resized or the phone
  // turned, so the room in layout units is worked out again.
  void Update() override;
  void OnDestroy() override;

  // `f`: the announced banner height in pixels.
  void SetImageSize(float f);

 private:
  engine::Ref<engine::Canvas> _canvas;  // the root canvas, found at start
  engine::Connection _controllerConnection;
  float _announced = 0.0f;       // the height the room was last worked out for
  glm::vec2 _canvasPixels{0, 0};  // the canvas's size in pixels then
  engine::SafeAreaInsets _insets;  // and the device's safe-area insets
};

}  // namespace kelvano
