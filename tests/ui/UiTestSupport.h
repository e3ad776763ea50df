/*
 * Gives interface tests a world, a canvas and short calls to place, hit and draw objects. A
 * fixture derived from UiWorld can hang its objects under canvasObject() in its own constructor,
 * which runs after the canvas exists. Tests then ask HitName() for the object under a point or
 * Frame() for the draw list, both at the size last given to SetScreen().
 */
#pragma once
// A world with one canvas and helpers to hang interface objects under it.
#include <gtest/gtest.h>

#include <string>

#include "platform/Object.h"
#include "platform/UiLayer.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiNode.h"
#include "support/TestWorld.h"

namespace ui_test {

using Placement = engine::UiPlacement;

inline engine::Image& MakeImage(engine::GameObject& parent, const std::string& name, const Placement& p) {
  return engine::UiNode(parent, name, p).AddComponent<engine::Image>();
}

// Corners tied to the parent's corners with no extra size: the object covers its parent at
// whatever screen size.
inline Placement Stretch() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}; }

// Canvas-space bounds (min corner and size) of an object.
inline engine::UiRect CanvasBounds(const engine::GameObject& o, glm::vec2 screen) {
  glm::vec2 c[4];
  o.GetComponent<engine::RectTransform>()->GetCanvasCorners(c, screen);
  // Starts from a real corner, as a start at zero would pull the origin into the bounds.
  glm::vec2 lo = c[0], hi = c[0];
  for (auto& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo, hi - lo};
}

inline void ExpectRectNear(const engine::UiRect& actual, glm::vec2 min, glm::vec2 size, float eps = 1e-3f) {
  EXPECT_NEAR(actual.min.x, min.x, eps);
  EXPECT_NEAR(actual.min.y, min.y, eps);
  EXPECT_NEAR(actual.size.x, size.x, eps);
  EXPECT_NEAR(actual.size.y, size.y, eps);
}

class UiWorld : public ::testing::Test {
 protected:
  explicit UiWorld(glm::vec2 screen = {720, 1280}) : world_(1.0f / 60.0f, screen), screen_(screen) {
    engine::InstallUi();
    canvasObject_ = &engine::GameObject::Create("Canvas");
    canvasObject_->AddComponent<engine::RectTransform>();
    canvas_ = &canvasObject_->AddComponent<engine::Canvas>();
  }

  engine::GameObject& canvasObject() { return *canvasObject_; }
  engine::Canvas& canvas() { return *canvas_; }
  testing_support::TestWorld& world() { return world_; }
  glm::vec2 screen() const { return screen_; }
  // Updates both copies: raycasts take screen_, frames take the engine's size, and the two must
  // agree.
  void SetScreen(glm::vec2 s) {
    screen_ = s;
    world_.engine().SetScreenSize(s);
  }

  std::string HitName(glm::vec2 point) {
    engine::GameObject* hit = engine::GetUiLayer()->Raycast(point, screen_);
    return hit ? hit->name : std::string("<none>");
  }
  engine::RenderList Frame() {
    engine::RenderList list;
    world_.engine().BuildFrame(list);
    return list;
  }

 private:
  // Declared first, so it is ready before the constructor body creates the canvas.
  testing_support::TestWorld world_;
  glm::vec2 screen_;
  engine::GameObject* canvasObject_ = nullptr;
  engine::Canvas* canvas_ = nullptr;
};

}  // namespace ui_test
