#pragma once
// The frame loop's view of the interface layer: it draws the canvases and
// answers which element a press goes to. The UI module implements it.
#include <glm/glm.hpp>
#include <vector>

#include "platform/Render.h"

namespace engine {

class GameObject;

class IUiLayer {
 public:
  virtual ~IUiLayer() = default;
  // Lays out every active canvas for the screen and appends its items.
  virtual void Render(RenderList& list, glm::vec2 screenSize, ITextMeasurer& text) = 0;
  // The topmost element that takes presses under a screen point (pixels, y up),
  // or null when the press goes through to the world.
  virtual GameObject* Raycast(glm::vec2 screen, glm::vec2 screenSize) = 0;
  // Raycast for each point, in order (null where the press goes through); a
  // layer may lay itself out once for all of them.
  virtual void Raycast(const std::vector<glm::vec2>& screen, glm::vec2 screenSize, std::vector<GameObject*>& out) {
    out.clear();
    for (glm::vec2 point : screen) out.push_back(Raycast(point, screenSize));
  }
};

void SetUiLayer(IUiLayer* layer);
IUiLayer* GetUiLayer();

}  // namespace engine
