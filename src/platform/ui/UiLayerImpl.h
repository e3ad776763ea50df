#pragma once
// The interface layer the frame loop draws and hit-tests through.
//
// Each Render and each Raycast lays out every drawn canvas afresh (root
// canvases that are active and enabled, in ascending sortingOrder): depth first
// from the canvas object, an object's graphics before its children, children
// by sibling index, so later siblings are drawn on top and are hit first.
// Inactive objects, disabled graphics and objects being destroyed take no part.
// Below a ScrollRect everything is cut to the upright bounds of its rectangle
// (within any cut above it), for drawing and for presses alike.
#include <glm/glm.hpp>
#include <vector>

#include "platform/UiLayer.h"
#include "platform/ui/UiGeometry.h"

namespace engine {

class Canvas;
class Graphic;
class GameObject;

class UiLayerImpl : public IUiLayer {
 public:
  void Render(RenderList& list, glm::vec2 screenSize, ITextMeasurer& text) override;
  GameObject* Raycast(glm::vec2 screen, glm::vec2 screenSize) override;
  void Raycast(const std::vector<glm::vec2>& screen, glm::vec2 screenSize, std::vector<GameObject*>& out) override;
  // Every object whose graphic would take a press at the point, topmost first.
  void RaycastAll(glm::vec2 screen, glm::vec2 screenSize, std::vector<GameObject*>& out);

 private:
  struct Node {
    UiFrame frame;
    float alpha;
    bool raycastable;
    int clip;  // index into clips_, -1: not cut
  };
  struct Entry {
    Graphic* graphic;
    int node;
  };
  struct Pass {
    Canvas* canvas;
    float pixelsPerUnit;
    glm::vec2 size;  // canvas units
    int firstEntry;
    int entryCount;
  };

  void Prepare(glm::vec2 screenSize);
  void Visit(GameObject& object, const UiFrame* parent, const UiFrame* rootFrame, float alpha, bool raycastable,
             bool interactable, int clip);
  template <class Hit>
  void HitTest(glm::vec2 screen, Hit&& hit);

  std::vector<Canvas*> canvases_;
  std::vector<Node> nodes_;
  std::vector<Entry> entries_;
  std::vector<Pass> passes_;
  std::vector<UiRect> clips_;  // canvas units, upright: what a scroll view's children are cut to
  glm::vec2 screenSize_{0, 0};
  unsigned pass_ = 0;
};

// Installs the engine's interface layer (also the one GetUiLayer() returns
// until something else is installed).
void InstallUi();
UiLayerImpl& DefaultUiLayer();

}  // namespace engine
