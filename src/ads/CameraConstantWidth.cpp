#include "ads/CameraConstantWidth.h"

#include <algorithm>
#include <cmath>

#include "ads/UpdateBannerZone.h"
#include "platform/Engine.h"

namespace kelvano {
namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

float CameraConstantWidth::CalcVerticalFov(float hFovInDeg, float aspectRatio) {
  const float hFovInRads = hFovInDeg * 0.017453292f;
  const float vFovInRads = 2.0f * std::atan(std::tan(hFovInRads / 2.0f) / aspectRatio);
  return vFovInRads * 57.29578f;
}

void CameraConstantWidth::OnEnable() {
  const float height = UpdateBannerZone::Instance().AdBannerHeight();
  minHeight = height > 0 ? height * _backHeightMultiplier : 0.0f;
}

void CameraConstantWidth::Start() {
  componentCamera = gameObject().GetComponent<engine::Camera>();
  _oldMinHeight = 0.0f;
  engine::Camera* cam = componentCamera.get();
  if (cam) {
    initialSize = cam->orthographicSize;
    initialFov = cam->fieldOfView;
  }
  targetAspect = DefaultResolution.y != 0 ? DefaultResolution.x / DefaultResolution.y : 1.0f;
  horizontalFov = CalcVerticalFov(initialFov, 1.0f / targetAspect);
  _zoneConnection = UpdateBannerZone::Instance().OnSetAdBannerHeight.Connect([this](float s) { OnBannerHeight(s); });
}

void CameraConstantWidth::OnDestroy() { _zoneConnection.Disconnect(); }

void CameraConstantWidth::OnBannerHeight(float s) { minHeight = s > 0 ? _backHeightMultiplier * s : 0.0f; }

void CameraConstantWidth::Update() {
  engine::Camera* cam = componentCamera.get();
  if (!cam) return;
  // The engine refreshes the camera's screen size only when it draws or casts a
  // ray; take it from the screen so the view is right in the same frame.
  if (engine::Engine* e = engine::Engine::Current()) {
    const glm::vec2 screen = e->ScreenSize();
    cam->pixelSize = screen;
    cam->aspect = screen.y > 0 ? screen.x / screen.y : 1.0f;
  }
  if (cam->orthographic) {
    const float constantWidthSize = initialSize * (targetAspect / cam->aspect);
    cam->orthographicSize = Lerp(constantWidthSize, initialSize, WidthOrHeight);
  } else {
    const float width = cam->pixelSize.x;
    const float height = cam->pixelSize.y + _oldMinHeight;
    const float constantWidthFov = CalcVerticalFov(horizontalFov, width / height);
    cam->fieldOfView = Lerp(constantWidthFov, initialFov, WidthOrHeight);
  }
  _oldMinHeight = minHeight;
}

}  // namespace kelvano
