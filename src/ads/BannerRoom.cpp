/*
 * Converts banner heights and safe-area insets from screen pixels to a canvas's layout units. The
 * controller is looked up afresh on each call, so these functions keep no state and cope with its
 * absence.
 */
#include "ads/BannerRoom.h"

#include <algorithm>
#include <cmath>

#include "ads/AdmobController.h"
#include "platform/Application.h"
#include "platform/ui/Canvas.h"
#include "profile/AdmobStaticData.h"

namespace kelvano::banner {

float ControllerHeight() {
  AdmobController* controller = AdmobController::Instance();
  return controller ? controller->AdBannerHeight() : 0.0f;
}

engine::Connection SubscribeController(std::function<void(float)> handler) {
  AdmobController* controller = AdmobController::Instance();
  if (!controller) return {};
  return controller->OnSetAdBannerHeight.Connect(std::move(handler));
}

void WriteControllerHeight(float pixels) {
  if (AdmobController* controller = AdmobController::Instance()) controller->AdBannerHeight(pixels);
}

float DefaultPixels(float dpiUnits) {
  // At 160 dpi a unit is one pixel; 50 units at 420 dpi give 131.25, rounded to 131.
  return std::nearbyint(dpiUnits * engine::Application::ScreenDpi() / 160.0f);
}

float RoomUnits(float pixels, float dpiUnits, float multiplier, const engine::Canvas* canvas) {
  if (AdmobStaticData::AdsDisabled()) return 0.0f;
  const float d = DefaultPixels(dpiUnits);
  if (!AdmobController::Instance()) return d;
  // An announced height below the default never shrinks the room.
  const float m = std::max({pixels, d, ControllerHeight()});
  if (!canvas) return m * multiplier;
  const float h = canvas->pixelSize().y;
  const float u = canvas->sizeInUnits().y;
  if (h <= 0) return 0.0f;
  // For example, 150 px on a canvas 1920 px and 1280 units high is 100 units, and a multiplier of
  // 1.15 makes it 115.
  return m / h * u * multiplier;
}

engine::SafeAreaInsets SafeInsetUnits(const engine::Canvas* canvas) {
  engine::SafeAreaInsets in = engine::Application::SafeArea();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  if (scale <= 0) return in;
  return {in.top / scale, in.right / scale, in.bottom / scale, in.left / scale};
}

}  // namespace kelvano::banner
