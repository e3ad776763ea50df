#pragma once
// What the banner-room components share: the ads controller's banner height
// and its announcements, and the conversion of a height in pixels to the room
// kept in a canvas's layout units.
#include <functional>

#include "platform/Application.h"
#include "platform/Signal.h"

namespace engine {
class Canvas;
}

namespace kelvano::banner {

// The ads controller's current banner height in pixels; 0 without a controller.
float ControllerHeight();
// Connects to the controller's height announcements (pixels); an empty
// connection when there is no controller.
engine::Connection SubscribeController(std::function<void(float)> handler);
// Writes a height in pixels to the controller, if there is one.
void WriteControllerHeight(float pixels);

// The assumed banner height in pixels before one has loaded: `dpiUnits`
// density-independent units at the screen's density, rounded half to even.
float DefaultPixels(float dpiUnits);

// The room a banner announced at `pixels` takes on `canvas`, in its layout
// units, with the backing's `multiplier`: 0 while ads are off; the default
// height taken as units when there is no ads controller; otherwise the largest
// of the announced, the default and the controller's height, scaled.
float RoomUnits(float pixels, float dpiUnits, float multiplier, const engine::Canvas* canvas);

// The device's safe-area insets in `canvas`'s layout units (pixels without a
// canvas).
engine::SafeAreaInsets SafeInsetUnits(const engine::Canvas* canvas);

}  // namespace kelvano::banner
