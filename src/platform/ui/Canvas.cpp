/*
 * Keeps the list of living canvases and converts between screen pixels and canvas units. The safe
 * area decides the scale, but the size in units is taken from the whole screen.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {
std::vector<Canvas*>& LiveCanvases() {
  static std::vector<Canvas*> all;
  return all;
}
// Only ever counts up, so a destroyed canvas's number is not handed out again.
int g_nextOrder = 0;
}  // namespace

Canvas::Canvas() : creationOrder_(g_nextOrder++) { LiveCanvases().push_back(this); }

Canvas::~Canvas() { std::erase(LiveCanvases(), this); }

// This is the live list itself: creating or destroying a canvas while looping over it invalidates
// the iterators.
const std::vector<Canvas*>& Canvas::All() { return LiveCanvases(); }

glm::vec2 Canvas::SafeSize(glm::vec2 screenSize) {
  const SafeAreaInsets in = Application::SafeArea();
  // Insets that claim most of the screen are a device's mistake; the interface
  // keeps at least half of each side.
  return glm::max(screenSize - glm::vec2(in.left + in.right, in.top + in.bottom), screenSize * 0.5f);
}

float Canvas::ScaleFactorFor(glm::vec2 screenSize, glm::vec2 reference) {
  if (screenSize.x <= 0 || screenSize.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  const glm::vec2 safe = SafeSize(screenSize);
  // The tighter axis wins: 1080 x 2340 with 740 pixels of top and bottom insets leaves 1080 x
  // 1600, so min(1.5, 1.25) = 1.25 for a 720 x 1280 reference.
  return std::min(safe.x / reference.x, safe.y / reference.y);
}

float Canvas::ScaleFactor(glm::vec2 screenSize) const { return ScaleFactorFor(screenSize, referenceResolution); }
float Canvas::scaleFactor() const { return ScaleFactor(ui::CurrentScreenSize()); }

glm::vec2 Canvas::SizeInUnits(glm::vec2 screenSize) const {
  if (screenSize.x <= 0 || screenSize.y <= 0) return referenceResolution;
  // Divides the full screen, not the safe part: at factor 1.25, 1080 x 2340 becomes 864 x 1872
  // units.
  return screenSize / ScaleFactor(screenSize);
}
glm::vec2 Canvas::sizeInUnits() const { return SizeInUnits(ui::CurrentScreenSize()); }
glm::vec2 Canvas::pixelSize() const { return ui::CurrentScreenSize(); }

bool Canvas::isRootCanvas() const {
  for (const GameObject* o = gameObject().Parent(); o; o = o->Parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* top = this;
  for (const GameObject* o = gameObject().Parent(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>()) top = c;
  return top;
}

}  // namespace engine
