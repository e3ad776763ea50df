#pragma once
// The backing image behind the banner: as high as the banner's room (a little
// more, so no game shows through at its edges), full width, zero while ads are
// off.
#include "platform/Application.h"
#include "platform/Object.h"
#include "platform/Signal.h"
#include "platform/ui/Image.h"

namespace kelvano {

class AdmobBannerBack : public engine::Component {
 public:
  // Scene data.
  float _defaultBannerDpi = 50.0f;  // banner height before one has loaded, density-independent units
  float _backHeightMultiplier = 1.15f;
  engine::Ref<engine::Image> _bannerBack;

  // The backing image's current height in layout units.
  float BannerHeight() const;

  void Start() override;
  // The banner keeps its pixels when the window is resized or the phone
  // turned, so the room in layout units is worked out again.
  void Update() override;
  void OnDestroy() override;

  // `f`: the announced banner height in pixels.
  void SetImageSize(float f);

 private:
  engine::Connection _controllerConnection;
  float _announced = 0.0f;       // the height the room was last worked out for
  glm::vec2 _canvasPixels{0, 0};  // the canvas's size in pixels then
  engine::SafeAreaInsets _insets;  // and the device's safe-area insets
};

}  // namespace kelvano
