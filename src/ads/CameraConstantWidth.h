#pragma once
// Keeps the play camera's view as wide as the design screen on every screen
// shape, and widens it further by the banner's room so no column of the board
// disappears under the banner.
#include <glm/glm.hpp>

#include "platform/Object.h"
#include "platform/Signal.h"
#include "platform/World.h"

namespace kelvano {

class CameraConstantWidth : public engine::Component {
 public:
  // Scene data.
  float _backHeightMultiplier = 1.15f;
  glm::vec2 DefaultResolution{720.0f, 1280.0f};
  // 0 keeps the width, 1 keeps the start-up height or field of view.
  float WidthOrHeight = 0.0f;
  float WidthOrHeightIOs = 1.0f;  // not read on Android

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

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnBannerHeight(float s);
  engine::Connection _zoneConnection;
};

}  // namespace kelvano
