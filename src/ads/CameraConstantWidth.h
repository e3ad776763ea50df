#pragma once
// Keeps the play camera's designed view whole on every screen shape and size,
// clear of the banner's room: the view keeps the design width on a screen
// narrower than the design and the design height on a wider one, so the extra
// room is more sky along the long sides, as the interface canvas keeps its
// reference area whole. The picture is centred in the part of the screen above
// the banner.
#include <glm/glm.hpp>

#include "platform/Object.h"
#include "platform/Signal.h"
#include "platform/World.h"

namespace kelvano {

class AdmobBannerBack;

class CameraConstantWidth : public engine::Component {
 public:
  // Scene data.
  float _backHeightMultiplier = 1.15f;
  glm::vec2 DefaultResolution{720.0f, 1280.0f};
  // 0 keeps the width, 1 keeps the start-up height or field of view; whichever
  // it is, the view never shows less height than it was designed with.
  float WidthOrHeight = 0.0f;
  float WidthOrHeightIOs = 1.0f;  // not read on Android
  // The backing drawn under the banner, when the scene has one: it covers the
  // bottom of the screen from the first frame, before any banner has loaded.
  engine::Ref<AdmobBannerBack> _bannerBack;

  engine::Ref<engine::Camera> componentCamera;
  float minHeight = 0.0f;  // banner room, layout units x _backHeightMultiplier
  float _oldMinHeight = 0.0f;
  float initialSize = 0.0f;
  float targetAspect = 0.0f;
  float initialFov = 0.0f;
  float horizontalFov = 120.0f;

  // The vertical field of view (degrees) that gives `hFovInDeg` across a view
  // of `aspectRatio` (width / height).
  static float CalcVerticalFov(float hFovInDeg, float aspectRatio);

  // The strip at the bottom of a `screen`-sized target kept for the banner,
  // in pixels, for a room of `roomUnits` interface layout units.
  static float BannerPixels(float roomUnits, glm::vec2 screen);

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnBannerHeight(float s);
  float RoomUnits() const;
  engine::Connection _zoneConnection;
};

}  // namespace kelvano
