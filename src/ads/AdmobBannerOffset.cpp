/*
 * Fits a panel into the space left by the banner and the device's insets. Announced heights, the
 * first size from Start and the repeats from Update all pass through SetImageSize, which keeps its
 * inputs so that Update can tell when they have changed.
 */
#include "ads/AdmobBannerOffset.h"

#include "ads/BannerRoom.h"
#include "platform/ui/RectTransform.h"
#include "profile/AdmobStaticData.h"

namespace kelvano {

void AdmobBannerOffset::Start() {
  if (auto* canvas = gameObject().GetComponentInParent<engine::Canvas>()) _canvas = canvas->rootCanvas();
  _controllerConnection = banner::SubscribeController([this](float pixels) { SetImageSize(pixels); });
  SetImageSize(AdmobStaticData::AdsDisabled() ? 0.0f : _defaultBannerDpi);
}

void AdmobBannerOffset::Update() {
  const engine::Canvas* canvas = _canvas.get();
  if (canvas && (canvas->pixelSize() != _canvasPixels || engine::Application::SafeArea() != _insets))
    SetImageSize(_announced);
}

void AdmobBannerOffset::OnDestroy() { _controllerConnection.Disconnect(); }

void AdmobBannerOffset::SetImageSize(float f) {
  transform().SetLocalScale({1, 1, 1});
  _announced = f;
  _canvasPixels = _canvas ? _canvas->pixelSize() : glm::vec2(0);
  _insets = engine::Application::SafeArea();
  const float room = banner::RoomUnits(f, _defaultBannerDpi, _backHeightMultiplier, _canvas.get());
  auto* rect = gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  // Clear of the banner and of the device's own edges (status bar, notch,
  // home indicator); the panel hangs from its top edge.
  const engine::SafeAreaInsets in = banner::SafeInsetUnits(_canvas.get());
  // Insets of 10 left, 30 right, 40 top and 20 bottom with a room of 60 give a size change of
  // (-40, -120).
  rect->sizeDelta = {-(in.left + in.right), -(room + in.top + in.bottom)};
  // With those numbers the panel moves by (-10, -40): around a centred pivot, the 40 taken from
  // the width then falls as 10 on the left and 30 on the right.
  rect->anchoredPosition = {(in.left - in.right) * 0.5f, -in.top};
}

}  // namespace kelvano
