#pragma once
// Shortens a panel stretched over its parent by the banner's room, so nothing
// of the interface lies under the banner.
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
  void OnDestroy() override;

  // `f`: the announced banner height in pixels.
  void SetImageSize(float f);

 private:
  engine::Ref<engine::Canvas> _canvas;  // the root canvas, found at start
  engine::Connection _controllerConnection;
};

}  // namespace kelvano
