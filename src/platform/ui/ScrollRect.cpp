#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Graphic.h"

namespace engine {
namespace {

// A move of the pointer in the list's own units (its scale and the canvas's undone).
float LocalRise(GameObject& object, const PointerEvent& e) {
  const RectTransform& rt = RectTransform::Of(object);
  const glm::vec2 screen = ui::CurrentScreenSize();
  glm::vec2 now{0, 0}, before{0, 0};
  if (!rt.ScreenPointToLocal(e.position, screen, now) || !rt.ScreenPointToLocal(e.position - e.delta, screen, before))
    return 0;
  return now.y - before.y;
}

}  // namespace

void ScrollRect::SetScroll(float scroll) { scroll_ = std::clamp(scroll, 0.0f, maxScroll_); }

float ScrollRect::ContentHeight(const UiRect& window) const {
  const RectTransform* c = content.get();
  if (!c) return 0;
  return (c->anchorMax.y - c->anchorMin.y) * window.size.y + c->sizeDelta.y;
}

void ScrollRect::ShowChild(const GameObject& child) {
  RectTransform* c = content.get();
  if (!c) return;
  const glm::vec2 screen = ui::CurrentScreenSize();
  const UiFrame window = RectTransform::Of(gameObject()).Frame(screen);
  const UiFrame target = ui::ComputeFrame(child, screen);
  glm::vec2 corners[4];
  target.Corners(corners);
  glm::vec2 lo{0, 0}, hi{0, 0};
  window.ToLocal(corners[0], lo);
  window.ToLocal(corners[2], hi);
  const float top = window.rect.max().y, bottom = window.rect.min.y;
  if (hi.y > top)
    SetScroll(scroll_ - (hi.y - top));
  else if (lo.y < bottom)
    SetScroll(scroll_ + (bottom - lo.y));
  c->anchoredPosition.y = scroll_;
}

bool ScrollRect::OnBeginDrag(const PointerEvent& e) {
  // A sideways drag belongs to what is under the finger (a slider), not to the list.
  if (!Scrollable() || std::abs(e.delta.y) < std::abs(e.delta.x)) return false;
  dragging_ = true;
  OnDrag(e);
  return true;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
  if (!dragging_) return;
  // The content follows the finger: a finger moving up shows what lies below.
  SetScroll(scroll_ + LocalRise(gameObject(), e));
  if (RectTransform* c = content.get()) c->anchoredPosition.y = scroll_;
}

void ScrollRect::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollRect::OnDisable() { dragging_ = false; }

void ScrollRect::Arrange(const UiRect& window) {
  windowHeight_ = window.size.y;
  const float height = ContentHeight(window);
  maxScroll_ = std::max(0.0f, height - windowHeight_);
  scroll_ = std::clamp(scroll_, 0.0f, maxScroll_);
  if (RectTransform* c = content.get()) c->anchoredPosition.y = scroll_;
  RectTransform* bar = scrollbar.get();
  if (!bar) return;
  const bool shown = maxScroll_ > 0;
  for (auto& owned : bar->gameObject().Components())
    if (auto* g = dynamic_cast<Graphic*>(owned.get()); g && g->enabled() != shown) g->SetEnabled(shown);
  if (!shown) return;
  // The handle is to the track what the window is to the content.
  const float track = std::max(0.0f, windowHeight_ - 2 * scrollbarMargin);
  const float length = std::max(track * windowHeight_ / height, std::min(track, bar->sizeDelta.x * 2));
  bar->anchorMin = bar->anchorMax = {1, 1};
  bar->pivot = {1, 1};
  bar->sizeDelta.y = length;
  bar->anchoredPosition.y = -scrollbarMargin - (track - length) * (scroll_ / maxScroll_);
}

}  // namespace engine
