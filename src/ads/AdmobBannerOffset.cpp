/*
 * Sets the height delta of its own rectangle to minus the banner's room, following the announced
 * heights. Start looks up the root canvas before the first sizing needs it, and Update sizes again
 * when that canvas's pixel size differs from the one last used.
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
  if (const engine::Canvas* canvas = _canvas.get(); canvas && canvas->pixelSize() != _canvasPixels)
    SetImageSize(_announced);
}

void AdmobBannerOffset::OnDestroy() { _controllerConnection.Disconnect(); }

void AdmobBannerOffset::SetImageSize(float f) {
  transform().SetLocalScale({1, 1, 1});
  _announced = f;
  _canvasPixels = _canvas ? _canvas->pixelSize() : glm::vec2(0);
  const float room = banner::RoomUnits(f, _defaultBannerDpi, _backHeightMultiplier, _canvas.get());
  // A room of 60 is written as -60, because the delta of a stretched panel counts from its
  // parent's height.
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) rect->sizeDelta.y = -room;
}

}  // namespace kelvano
