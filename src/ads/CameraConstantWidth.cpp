#include "ads/CameraConstantWidth.h"

#include <algorithm>
#include <cmath>

#include "ads/AdmobBannerBack.h"
#include "ads/UpdateBannerZone.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/ui/Canvas.h"

namespace kelvano {
namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

// However tall a banner claims to be, half the screen stays for the game.
constexpr float kMaxBannerShare = 0.5f;

}  // namespace

float CameraConstantWidth::CalcVerticalFov(float hFovInDeg, float aspectRatio) {
  const float hFovInRads = hFovInDeg * kDegToRad;
  const float vFovInRads = 2.0f * std::atan(std::tan(hFovInRads / 2.0f) / aspectRatio);
  return vFovInRads * kRadToDeg;
}

float CameraConstantWidth::BannerPixels(float roomUnits, glm::vec2 screen) {
  if (roomUnits <= 0 || screen.y <= 0) return 0.0f;
  // The interface's root canvas scales its layout units by this factor.
  const float pixels = roomUnits * engine::Canvas::ScaleFactorFor(screen);
  return std::min(pixels, screen.y * kMaxBannerShare);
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

float CameraConstantWidth::RoomUnits() const {
  // The backing is never lower than the room the zone announces, and it is what
  // hides the world.
  if (const AdmobBannerBack* back = _bannerBack.get()) return back->BannerHeight();
  return _oldMinHeight;
}

CameraConstantWidth::Placement CameraConstantWidth::Fit(glm::vec2 screen, glm::vec2 design, float banner,
                                                     float allowance, float keepHeight) {
  Placement p;
  if (screen.x <= 0 || screen.y <= 0 || design.x <= 0 || design.y <= 0) return p;
  allowance = std::clamp(allowance, 0.0f, design.y * 0.5f);
  // By height: the whole view on the screen, and its part above the allowance
  // above the banner.
  const float byHeight = std::min(screen.y / design.y, (screen.y - banner) / (design.y - allowance));
  const float byWidth = screen.x / design.x;
  // Blending sizes (not scales), as a camera's size or field of view blends.
  const float fitted = std::min(byWidth, byHeight);
  const float size = Lerp(1.0f / fitted, 1.0f / byHeight, keepHeight);
  p.scale = 1.0f / size;
  const float lowest = std::max(0.0f, banner - p.scale * allowance);
  const float highest = screen.y - p.scale * design.y;
  p.bottom = (lowest + std::max(lowest, highest)) * 0.5f;
  return p;
}

void CameraConstantWidth::Update() {
  engine::Camera* cam = componentCamera.get();
  if (!cam) return;
  // The engine refreshes the camera's screen size only when it draws or casts a
  // ray; take it from the screen so the view is right in the same frame.
  if (engine::Engine* e = engine::Engine::Current()) cam->SetTarget(e->ScreenSize());
  const glm::vec2 screen = cam->pixelSize;
  // A minimised window has no size; the view waits for one.
  if (screen.x <= 0 || screen.y <= 0 || DefaultResolution.x <= 0 || DefaultResolution.y <= 0) {
    _oldMinHeight = minHeight;
    return;
  }
  // The board keeps clear of the status bar and the home indicator as of the banner.
  const engine::SafeAreaInsets in = engine::Application::SafeArea();
  const float top = std::min(in.top, screen.y * 0.5f);
  const float banner = std::max({BannerPixels(RoomUnits(), screen), std::min(in.bottom, screen.y * 0.25f),
                                 std::min(_controlsTop, screen.y * kMaxBannerShare)});
  const Placement p = Fit({screen.x, screen.y - top}, DefaultResolution, banner, _designBannerRoom, WidthOrHeight);
  // The whole screen shows this many times the designed view's height.
  const float stretch = screen.y / (p.scale * DefaultResolution.y);
  if (cam->orthographic) {
    cam->orthographicSize = initialSize * stretch;
  } else {
    cam->fieldOfView = 2.0f * std::atan(std::tan(initialFov * kDegToRad / 2.0f) * stretch) * kRadToDeg;
  }
  const float centre = p.bottom + p.scale * DefaultResolution.y * 0.5f;
  cam->centreOffset = {0.0f, centre / screen.y - 0.5f};
  _oldMinHeight = minHeight;
}

}  // namespace kelvano
