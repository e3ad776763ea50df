#pragma once
// Hanging new interface objects under a parent in one call: the scene builders,
// the desktop ad views and the tests all lay out their objects this way.
#include <glm/glm.hpp>
#include <string>

#include "platform/Render.h"

namespace engine {

class GameObject;
class Text;

// A layout rectangle's placement in its parent, as RectTransform reads it.
struct UiPlacement {
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 position{0, 0};  // anchoredPosition
  glm::vec2 size{100, 100};  // sizeDelta
};

// A new child of `parent` with a RectTransform at `placement`.
GameObject& UiNode(GameObject& parent, const std::string& name, const UiPlacement& placement);
// A new child showing `text` in one style.
Text& UiLabel(GameObject& parent, const std::string& name, const UiPlacement& placement, const std::string& text,
              float fontSize, Color color, bool bold = false);

}  // namespace engine
