/*
 * Turns the announced banner height in pixels into the height of the image behind the banner.
 * Start subscribes to the controller's announcements and sets a first size without waiting for
 * one. SetImageSize stores the height, canvas size and insets it worked with, and Update runs it
 * again when the canvas or the insets no longer match.
 */
#include "ads/AdmobBannerBack.h"

#include "ads/BannerRoom.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "profile/AdmobStaticData.h"

namespace kelvano {

float AdmobBannerBack::BannerHeight() const {
  engine::Image* image = _bannerBack.get();
  if (!image) return 0.0f;
  engine::RectTransform* rect = image->rectTransform();
  return rect ? rect->sizeDelta.y : 0.0f;
}

void AdmobBannerBack::Start() {
  _controllerConnection = banner::SubscribeController([this](float pixels) { SetImageSize(pixels); });
  SetImageSize(AdmobStaticData::AdsDisabled() ? 0.0f : _defaultBannerDpi);
}

void AdmobBannerBack::Update() {
  engine::Image* image = _bannerBack.get();
  const engine::Canvas* canvas = image ? image->gameObject().GetComponentInParent<engine::Canvas>() : nullptr;
  if (canvas && (canvas->pixelSize() != _canvasPixels || engine::Application::SafeArea() != _insets))
    SetImageSize(_announced);
}

void AdmobBannerBack::OnDestroy() { _controllerConnection.Disconnect(); }

void AdmobBannerBack::SetImageSize(float f) {
  engine::Image* image = _bannerBack.get();
  const engine::Canvas* canvas = nullptr;
  if (image) canvas = image->gameObject().GetComponentInParent<engine::Canvas>();
  transform().SetLocalScale({1, 1, 1});
  // Stored on each call, because Update compares against these values; left stale, they would make
  // it redo the layout every frame.
  _announced = f;
  _canvasPixels = canvas ? canvas->pixelSize() : glm::vec2(0);
  _insets = engine::Application::SafeArea();
  const float room = banner::RoomUnits(f, _defaultBannerDpi, _backHeightMultiplier, canvas);
  if (!image) return;
  // The banner sits above the home indicator; its backing reaches the screen's edge.
  const float below = room > 0 ? banner::SafeInsetUnits(canvas).bottom : 0.0f;
  // With a room of 57.5 and a bottom inset of 20 the image is 77.5 high; with no room it is 0,
  // whatever the inset.
  engine::RectTransform::Of(image->gameObject()).sizeDelta.y = room + below;
}

}  // namespace kelvano
