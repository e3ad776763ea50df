#pragma once
// Keeps the play camera's designed view whole on every screen shape and size,
// and what it shows clear of the banner: the view is scaled as the interface
// canvas scales its reference area (so the world and the interface keep their
// designed places), keeping the design width on a screen narrower than the
// design and the design height on a wider one; the spare room is more sky
// along the long sides. The bottom strip of the view that the design leaves to
// the banner may lie under it; when the banner is taller than that strip, the
// view shrinks until what it shows above the strip clears the banner.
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
  // 0 keeps the width (on a screen wider than the design, the height), 1 keeps
  // the start-up height or field of view; values between blend.
  float WidthOrHeight = 0.0f;
  float WidthOrHeightIOs = 1.0f;  // not read on Android
  // The backing drawn under the banner, when the scene has one: it covers the
  // bottom of the screen from the first frame, before any banner has loaded.
  engine::Ref<AdmobBannerBack> _bannerBack;
  // The strip at the bottom of the designed view left to the banner, in layout
  // units of the design screen: the default banner's 50 dp with its margin, at
  // the density where a dp is a unit.
  float _designBannerRoom = 57.5f;
  // The top of controls the play screen shows under the board, in screen
  // pixels above the screen's bottom edge (0 when there are none): the board
  // shrinks so that what it shows above the banner's strip stays above them.
  float _controlsTop = 0.0f;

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

  // Where the designed view goes on a screen: `scale` screen pixels per design
  // pixel and the height of its bottom edge above the screen's (pixels).
  struct Placement {
    float scale = 1.0f;
    float bottom = 0.0f;
  };
  // The largest designed view that fits `screen` with everything above its
  // `allowance` (design pixels) clear of a `banner` pixels high, centred in the
  // room left; `keepHeight` 1 lets it overflow the sides to keep the height.
  static Placement Fit(glm::vec2 screen, glm::vec2 design, float banner, float allowance, float keepHeight);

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
