/*
 * Turns the object trees under the root canvases into flat arrays, then draws or hit-tests from
 * those arrays. Prepare clears and refills them, with Visit walking each canvas; Render reads the
 * entries forwards and HitTest reads them backwards, so what is painted last is pressed first.
 * Entries, nodes and clips refer to each other by index, and those indices hold only until the
 * next Prepare. The public calls therefore each run Prepare before they touch the arrays.
 */
#include "platform/ui/UiLayerImpl.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

namespace engine {

void UiLayerImpl::Prepare(glm::vec2 screenSize) {
  ++pass_;
  if (pass_ == 0) ++pass_;  // 0 marks "no tint" in the graphics
  screenSize_ = screenSize;
  nodes_.clear();
  entries_.clear();
  passes_.clear();
  clips_.clear();
  canvases_.clear();
  for (Canvas* c : Canvas::All())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) canvases_.push_back(c);
  // Equal sortingOrder falls back to creation order, which keeps overlapping canvases from
  // depending on the order of Canvas::All().
  std::stable_sort(canvases_.begin(), canvases_.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->creationOrder() < b->creationOrder();
  });
  for (Canvas* c : canvases_) {
    // The entry count is filled in after Visit, once the canvas's graphics have been appended; its
    // entries form one contiguous range.
    Pass p{c, c->ScaleFactor(screenSize), c->SizeInUnits(screenSize), static_cast<int>(entries_.size()), 0};
    UiFrame root = ui::CanvasRootFrame(p.size);
    Visit(c->gameObject(), nullptr, &root, 1.0f, true, true, -1);
    p.entryCount = static_cast<int>(entries_.size()) - p.firstEntry;
    passes_.push_back(p);
  }
}

// The canvas object gets rootFrame and a null parent, its descendants the reverse. Alpha, the
// flags and the clip are passed by value, so a group's changes reach its subtree but not its
// siblings.
void UiLayerImpl::Visit(GameObject& o, const UiFrame* parent, const UiFrame* rootFrame, float alpha, bool raycastable,
                        bool interactable, int clip) {
  if (!o.activeSelf() || o.IsDestroying()) return;
  RectTransform* rt = nullptr;
  GridLayoutGroup* grid = nullptr;
  ScrollRect* scroll = nullptr;
  Selectable* sel = nullptr;
  // Graphics are recorded with this index before the node exists; it stays right because the node
  // is pushed before any child is visited.
  int nodeIndex = static_cast<int>(nodes_.size());
  for (auto& owned : o.Components()) {
    UIBehaviour* ub = ui::AsUiBehaviour(owned.get());
    if (!ub) continue;
    switch (ub->uiKind()) {
      case UiKind::RectTransform:
        if (!rt) rt = static_cast<RectTransform*>(ub);
        break;
      case UiKind::CanvasGroup:
        if (ub->enabled()) {
          auto* g = static_cast<CanvasGroup*>(ub);
          // Nested groups multiply: 0.5 inside 0.5 gives 0.25. The node is stored after the loop,
          // so a group also affects graphics listed before it on the same object.
          alpha *= g->alpha;
          raycastable = raycastable && g->blocksRaycasts;
          interactable = interactable && g->interactable;
        }
        break;
      case UiKind::Graphic:
        if (ub->enabled()) entries_.push_back({static_cast<Graphic*>(ub), nodeIndex});
        break;
      case UiKind::Selectable:
        if (ub->enabled() && !sel) sel = static_cast<Selectable*>(ub);
        break;
      case UiKind::Layout:
        if (ub->enabled() && !grid) grid = dynamic_cast<GridLayoutGroup*>(ub);
        break;
      case UiKind::Clip:
        if (ub->enabled() && !scroll) scroll = static_cast<ScrollRect*>(ub);
        break;
      case UiKind::Canvas:
        break;
    }
  }
  float pressScale = sel ? sel->PressScaleFor(sel->interactable && interactable) : 1.0f;
  UiFrame frame = rootFrame ? *rootFrame : ui::ChildFrame(*parent, rt, o.transform(), pressScale);
  nodes_.push_back({frame, alpha, raycastable, clip});
  if (sel) sel->OnLayoutPass(pass_, interactable);
  // Arranging comes before the child loop so that the children's frames are computed from the new
  // placement in this same pass.
  if (grid) grid->Arrange(frame.rect);
  int childClip = clip;
  if (scroll) {
    scroll->Arrange(frame.rect);
    glm::vec2 corners[4];
    frame.Corners(corners);
    // The cut is an upright box around the four corners, so a 100 x 100 window turned by 45
    // degrees cuts to about 141 x 141.
    glm::vec2 lo = corners[0], hi = corners[0];
    for (const glm::vec2& p : corners) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    if (clip >= 0) {
      lo = glm::max(lo, clips_[clip].min);
      hi = glm::min(hi, clips_[clip].max());
    }
    // Windows that don't overlap, say 0..100 and 120..200, give 120..100; the negative size is
    // clamped to 0. The scroll object itself keeps the outer clip.
    clips_.push_back({lo, glm::max(hi - lo, glm::vec2(0))});
    childClip = static_cast<int>(clips_.size()) - 1;
  }
  for (int i = 0; i < o.ChildCount(); ++i)
    Visit(*o.GetChild(i), &frame, nullptr, alpha, raycastable, interactable, childClip);
}

void UiLayerImpl::Render(RenderList& list, glm::vec2 screenSize, ITextMeasurer& text) {
  Prepare(screenSize);
  UiDrawContext ctx;
  ctx.screenSize = screenSize;
  ctx.measurer = &text;
  for (const Pass& p : passes_) {
    ctx.pixelsPerUnit = p.pixelsPerUnit;
    for (int i = p.firstEntry; i < p.firstEntry + p.entryCount; ++i) {
      const Entry& e = entries_[i];
      const Node& n = nodes_[e.node];
      ctx.frame = n.frame;
      ctx.opacity = n.alpha;
      ctx.tint = e.graphic->PassTint(pass_);
      // One Draw may append several items; the clip is written to those added from here on.
      const size_t before = list.ui.size();
      e.graphic->Draw(ctx, list.ui);
      if (n.clip < 0) continue;
      const UiRect& c = clips_[n.clip];
      const glm::vec2 topLeft = ctx.ToPixels({c.min.x, c.max().y});
      glm::vec4 cut{topLeft.x, topLeft.y, c.size.x * p.pixelsPerUnit, c.size.y * p.pixelsPerUnit};
      // A window scrolled or shrunk to nothing still cuts: to a pixel off the target.
      if (cut.z <= 0 || cut.w <= 0) cut = {-2, -2, 1, 1};
      for (size_t k = before; k < list.ui.size(); ++k) std::visit([&](auto& item) { item.clip = cut; }, list.ui[k]);
    }
  }
}

// The callback returns true to go on to the next graphic beneath, false to end the search across
// all canvases.
template <class Hit>
void UiLayerImpl::HitTest(glm::vec2 screen, Hit&& hit) {
  for (auto p = passes_.rbegin(); p != passes_.rend(); ++p) {
    // Both spaces have y up from the bottom-left, so dividing is enough: at 1.5 pixels per unit,
    // (540, 960) becomes (360, 640).
    glm::vec2 c = screen / p->pixelsPerUnit;
    if (c.x < 0 || c.y < 0 || c.x > p->size.x || c.y > p->size.y) continue;
    for (int i = p->firstEntry + p->entryCount - 1; i >= p->firstEntry; --i) {
      const Entry& e = entries_[i];
      const Node& n = nodes_[e.node];
      if (!e.graphic->raycastTarget || !n.raycastable) continue;
      if (n.clip >= 0 && !clips_[n.clip].Contains(c)) continue;
      glm::vec2 local;
      if (!n.frame.ToLocal(c, local) || !e.graphic->HitTest(local, n.frame.rect)) continue;
      if (!hit(&e.graphic->gameObject())) return;
    }
  }
}

GameObject* UiLayerImpl::Raycast(glm::vec2 screen, glm::vec2 screenSize) {
  Prepare(screenSize);
  GameObject* found = nullptr;
  HitTest(screen, [&](GameObject* o) {
    found = o;
    return false;
  });
  return found;
}

// One Prepare serves all points; `out` gets one element per point in the same order, null for a
// miss.
void UiLayerImpl::Raycast(const std::vector<glm::vec2>& screen, glm::vec2 screenSize, std::vector<GameObject*>& out) {
  out.clear();
  Prepare(screenSize);
  for (glm::vec2 point : screen) {
    GameObject* found = nullptr;
    HitTest(point, [&](GameObject* o) {
      found = o;
      return false;
    });
    out.push_back(found);
  }
}

void UiLayerImpl::RaycastAll(glm::vec2 screen, glm::vec2 screenSize, std::vector<GameObject*>& out) {
  out.clear();
  Prepare(screenSize);
  HitTest(screen, [&](GameObject* o) {
    // Comparing with the last element is enough, since Visit records an object's graphics next to
    // each other.
    if (out.empty() || out.back() != o) out.push_back(o);
    return true;
  });
}

}  // namespace engine
