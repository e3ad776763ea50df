/*
 * Heights announced by the controller, read at start or given by SetTest go through the
 * AdBannerHeight setter, which scales, stores and emits them. AddSafeAreaZone emits the stored
 * height again, unscaled. OnDestroy drops the subscription because its handler captures this.
 */
#include "ads/UpdateBannerZone.h"

#include <sstream>

#include "ads/AdmobController.h"
#include "ads/BannerRoom.h"
#include "platform/Log.h"
#include "platform/ui/Canvas.h"
#include "ui/GUIController.h"

namespace kelvano {

void UpdateBannerZone::Awake() {
  SetInstance(this);
  engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void UpdateBannerZone::Start() {
  _controllerConnection = banner::SubscribeController([this](float pixels) { AdBannerHeight(pixels); });
  // Picks up a height the controller already had before the subscription above.
  if (AdmobController::Instance()) AdBannerHeight(banner::ControllerHeight());
}

void UpdateBannerZone::OnDestroy() { _controllerConnection.Disconnect(); }

void UpdateBannerZone::AdBannerHeight(float pixels) {
  float v = pixels;
  if (GUIController::IsAwake()) {
    engine::RectTransform* rect = GUIController::Instance().CanvasRect.get();
    engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (canvas) canvas = canvas->rootCanvas();
    // On a canvas 1920 pixels and 1280 units high, 96 pixels become 64 units. Without a usable
    // canvas the value stays as given.
    if (canvas && canvas->pixelSize().y > 0) v = v / canvas->pixelSize().y * canvas->sizeInUnits().y;
  }
  _mAdBannerHeight = v;
  OnSetAdBannerHeight.Emit(v);
}

void UpdateBannerZone::AddSafeAreaZone(float size) {
  _sizeSafeArea = size;
  std::ostringstream line;
  line << "Safe area =" << size;
  engine::Log::Info(line.str());
  OnSetAdBannerHeight.Emit(_mAdBannerHeight);
}

void UpdateBannerZone::SetTest() {
  banner::WriteControllerHeight(Testvalue);
  AdBannerHeight(Testvalue);
}

}  // namespace kelvano
