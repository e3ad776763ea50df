/*
 * Places interface objects by working down from the root canvas. ComputeFrame gathers the object's
 * ancestors, starts from CanvasRootFrame and applies ChildFrame once per level, running enabled
 * grids on the way. The rectangle, corner and point queries call it afresh, so they follow the
 * current fields at the cost of a full walk per call. Even a const query can therefore rewrite the
 * RectTransforms of grid children.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Selectable.h"

namespace engine {

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return object.AddComponent<RectTransform>();
}

// Moves the lower-left corner and leaves offsetMax as it was. With size 100, pivot 0.5 and
// position 0, raising the offset from -50 to -30 gives size 80 and position 10, so the upper edge
// stays at 50.
void RectTransform::SetOffsetMin(glm::vec2 value) {
  glm::vec2 delta = value - offsetMin();
  sizeDelta -= delta;
  anchoredPosition += delta * (glm::vec2(1.0f) - pivot);
}

// The mirror case: the position gains delta * pivot, exactly what the larger size takes away in
// offsetMin, so the lower-left corner stays put.
void RectTransform::SetOffsetMax(glm::vec2 value) {
  glm::vec2 delta = value - offsetMax();
  sizeDelta += delta;
  anchoredPosition += delta * pivot;
}

void RectTransform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size, glm::vec2 screenSize) {
  axis = std::clamp(axis, 0, 1);
  GameObject* parent = gameObject().Parent();
  float parentSize = parent ? ui::ComputeFrame(*parent, screenSize).rect.size[axis]
                            : (screenSize / Canvas::ScaleFactorFor(screenSize))[axis];
  // Solves ChildFrame's size formula for sizeDelta: 600 units in a 720-unit parent with anchors 0
  // and 1 give -120. The parent is measured now, so with spread anchors the size changes again
  // when the parent's does.
  sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  SetSizeWithCurrentAnchors(axis, size, ui::CurrentScreenSize());
}

UiFrame RectTransform::Frame(glm::vec2 screenSize) const { return ui::ComputeFrame(gameObject(), screenSize); }
UiRect RectTransform::rect(glm::vec2 screenSize) const { return Frame(screenSize).rect; }
UiRect RectTransform::rect() const { return rect(ui::CurrentScreenSize()); }

void RectTransform::GetCanvasCorners(glm::vec2 out[4], glm::vec2 screenSize) const {
  Frame(screenSize).Corners(out);
}

void RectTransform::GetScreenCorners(glm::vec2 out[4], glm::vec2 screenSize) const {
  float ppu = 1;
  UiFrame f = ui::ComputeFrame(gameObject(), screenSize, nullptr, &ppu);
  f.Corners(out);
  // Canvas units already run y up from the lower-left corner, so scaling is enough; the flip in
  // UiDrawContext::ToPixels is not wanted here.
  for (int i = 0; i < 4; ++i) out[i] *= ppu;
}

UiRect RectTransform::GetScreenRect(glm::vec2 screenSize) const {
  glm::vec2 c[4];
  GetScreenCorners(c, screenSize);
  // Rotation can put any corner outermost, so the bounds start at one corner and grow over the
  // rest.
  glm::vec2 lo = c[0], hi = c[0];
  for (int i = 1; i < 4; ++i) {
    lo = glm::min(lo, c[i]);
    hi = glm::max(hi, c[i]);
  }
  return {lo, hi - lo};
}

UiRect RectTransform::GetScreenRect() const { return GetScreenRect(ui::CurrentScreenSize()); }

bool RectTransform::ScreenPointToLocal(glm::vec2 screenPoint, glm::vec2 screenSize, glm::vec2& local) const {
  float ppu = 1;
  UiFrame f = ui::ComputeFrame(gameObject(), screenSize, nullptr, &ppu);
  if (ppu <= 0) return false;
  return f.ToLocal(screenPoint / ppu, local);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint, glm::vec2 screenSize) const {
  float ppu = 1;
  UiFrame f = ui::ComputeFrame(gameObject(), screenSize, nullptr, &ppu);
  glm::vec2 local;
  // The test is made in local space so that rotation and scale count, and `local` is read only
  // after ToLocal has succeeded.
  return ppu > 0 && f.ToLocal(screenPoint / ppu, local) && f.rect.Contains(local);
}

Canvas* RectTransform::canvas() const {
  Canvas* top = nullptr;
  for (const GameObject* o = &gameObject(); o; o = o->Parent())
    if (auto* c = o->GetComponent<Canvas>()) top = c;
  return top;
}

namespace ui {

glm::vec2 CurrentScreenSize() {
  if (Engine* e = Engine::Current()) return e->ScreenSize();
  return Canvas::kReferenceResolution;
}

UiFrame CanvasRootFrame(glm::vec2 canvasSize) {
  UiFrame f;
  f.toCanvas = glm::mat3(1.0f);
  // Puts the local origin at the canvas centre while canvas coordinates start at the lower-left:
  // for 720 x 1560 the pivot lies at (360, 780) and the rectangle starts at (-360, -780).
  f.toCanvas[2] = glm::vec3(canvasSize * 0.5f, 1.0f);
  f.rect = {-canvasSize * 0.5f, canvasSize};
  return f;
}

UiFrame ChildFrame(const UiFrame& parent, const RectTransform* rt, const Transform& transform, float extraScale) {
  // These defaults describe a stretch-to-parent rectangle and stand when there is no
  // RectTransform.
  glm::vec2 anchorMin{0, 0}, anchorMax{1, 1}, pivot{0.5f, 0.5f}, anchored{0, 0}, sizeDelta{0, 0};
  if (rt) {
    anchorMin = rt->anchorMin;
    anchorMax = rt->anchorMax;
    pivot = rt->pivot;
    anchored = rt->anchoredPosition;
    sizeDelta = rt->sizeDelta;
  }
  const UiRect& pr = parent.rect;
  glm::vec2 aMin = pr.min + pr.size * anchorMin;
  glm::vec2 aMax = pr.min + pr.size * anchorMax;
  glm::vec2 size = (aMax - aMin) + sizeDelta;
  glm::vec3 lp = transform.localPosition();
  // The pivot point is measured in the parent's local space, whose origin is the parent's own
  // pivot; localPosition's z is ignored.
  glm::vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchored + glm::vec2(lp.x, lp.y);

  glm::mat3 rot = glm::mat3_cast(transform.localRotation());
  glm::vec3 s = transform.localScale() * extraScale;
  glm::mat3 local(1.0f);
  // The columns are the rotated axes, each scaled, and then the pivot position. Local points are
  // relative to the pivot, so scale and rotation turn about it.
  local[0] = glm::vec3(glm::vec2(rot[0]) * s.x, 0.0f);
  local[1] = glm::vec3(glm::vec2(rot[1]) * s.y, 0.0f);
  local[2] = glm::vec3(pivotPos, 1.0f);

  UiFrame f;
  f.toCanvas = parent.toCanvas * local;
  // Scale lives only in the matrix. Children are laid out against the unscaled size and inherit
  // the scaling through toCanvas.
  f.rect = {-pivot * size, size};
  return f;
}

UiFrame ComputeFrame(const GameObject& object, glm::vec2 screenSize, Canvas** rootCanvas, float* pixelsPerUnit) {
  // The chain from the object up to its root canvas (or its root).
  const GameObject* chainStore[32];
  std::vector<const GameObject*> chainHeap;
  int depth = 0;
  int canvasIndex = -1;
  Canvas* canvas = nullptr;
  for (const GameObject* o = &object; o; o = o->Parent()) {
    if (depth < 32) {
      chainStore[depth] = o;
    } else {
      // At the 33rd level the first 32 entries are copied over, so `at` can read the whole chain
      // from one place. Shallower chains stay on the stack.
      if (chainHeap.empty()) chainHeap.assign(chainStore, chainStore + 32);
      chainHeap.push_back(o);
    }
    if (auto* c = o->GetComponent<Canvas>()) {
      // Later hits overwrite earlier ones, which leaves the topmost canvas as the root and treats
      // nested ones as ordinary children.
      canvas = c;
      canvasIndex = depth;
    }
    ++depth;
  }
  auto at = [&](int i) { return chainHeap.empty() ? chainStore[i] : chainHeap[i]; };

  float ppu;
  UiFrame frame;
  int first;  // the highest chain entry laid out as a child
  if (canvas) {
    ppu = canvas->ScaleFactor(screenSize);
    frame = CanvasRootFrame(canvas->SizeInUnits(screenSize));
    // Starts below the canvas, whose own transform plays no part. For the canvas object itself
    // this is -1, so the loop is skipped and the root frame is returned.
    first = canvasIndex - 1;
  } else {
    ppu = Canvas::ScaleFactorFor(screenSize);
    frame = CanvasRootFrame(screenSize / ppu);
    // Without a canvas the topmost object is laid out too, as a child of the virtual one.
    first = depth - 1;
  }
  for (int i = first; i >= 0; --i) {
    const GameObject* o = at(i);
    if (const GameObject* parent = o->Parent()) {
      auto* grid = parent->GetComponent<GridLayoutGroup>();
      // `frame` is still the parent's here. The grid must run before ChildFrame, which reads the
      // anchors, size and position it writes.
      if (grid && grid->enabled()) grid->Arrange(frame.rect);
    }
    auto* sel = o->GetComponent<Selectable>();
    frame = ChildFrame(frame, o->GetComponent<RectTransform>(), o->transform(),
                       sel && sel->enabled() ? sel->PressScale() : 1.0f);
  }
  if (rootCanvas) *rootCanvas = canvas;
  if (pixelsPerUnit) *pixelsPerUnit = ppu;
  return frame;
}

}  // namespace ui

}  // namespace engine
