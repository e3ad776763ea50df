#pragma once
// The root of an interface tree, drawn over the world in screen space.
//
// The layout is authored for a 720 x 1280 portrait reference. The canvas scales
// it by min(screenWidth / 720, screenHeight / 1280), so the whole reference
// always fits; a screen wider or taller than the reference aspect gives the
// canvas extra room on that axis (a 1080 x 2340 phone: factor 1.5, canvas
// 720 x 1560 units). Stretched panels take up the extra room; centred ones stay
// centred.
//
// With safe-area insets (Application::SafeArea) the reference fits inside the
// safe area instead; the canvas still covers the whole screen, and panels that
// must stay clear of the device's edges inset themselves.
//
// The canvas always covers the whole screen: the RectTransform and Transform of
// its own object are not used for its placement.
//
// Root canvases are drawn in ascending sortingOrder (ties: creation order). A
// Canvas below another canvas is laid out and drawn as an ordinary part of its
// parent's tree, in its sibling place; its sortingOrder is not used.
#include <glm/glm.hpp>
#include <vector>

#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiGeometry.h"

namespace engine {

class Canvas : public UIBehaviour {
 public:
  static constexpr glm::vec2 kReferenceResolution{720.0f, 1280.0f};

  int sortingOrder = 0;
  glm::vec2 referenceResolution = kReferenceResolution;

  Canvas();
  ~Canvas() override;
  UiKind uiKind() const override { return UiKind::Canvas; }

  // Pixels per canvas unit: min(safe.x / reference.x, safe.y / reference.y)
  // with `safe` the screen less its safe-area insets; 1 for an empty screen.
  static float ScaleFactorFor(glm::vec2 screenSize, glm::vec2 reference = kReferenceResolution);
  float ScaleFactor(glm::vec2 screenSize) const;
  float scaleFactor() const;  // for the running engine's screen
  // The screen less the safe-area insets, never below half of it.
  static glm::vec2 SafeSize(glm::vec2 screenSize);
  // The canvas's size in canvas units (its rectangle) and in pixels (its pixel
  // rectangle: the whole screen).
  glm::vec2 SizeInUnits(glm::vec2 screenSize) const;
  glm::vec2 sizeInUnits() const;
  glm::vec2 PixelSize(glm::vec2 screenSize) const { return screenSize; }
  glm::vec2 pixelSize() const;

  // True when no canvas sits above this one.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  int creationOrder() const { return creationOrder_; }

  // Every canvas that exists, in creation order (drawn or not).
  static const std::vector<Canvas*>& All();

 private:
  int creationOrder_ = 0;
};

}  // namespace engine
