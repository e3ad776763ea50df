/*
 * Turns taps and sideways drags into a level and keeps the fill and handle in step with it.
 * Pointer input goes through ValueAt and then SetValue, which places the parts before it notifies,
 * so listeners find them already moved.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetValue(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  // A finger held beyond the track's end gives the same clamped level again and again, and
  // listeners hear it once.
  if (value == value_) return;
  value_ = value;
  Place();
  onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = std::clamp(value, 0.0f, 1.0f);
  Place();
}

float Slider::ValueAt(glm::vec2 screenPoint) const {
  const RectTransform& along = track ? *track.get() : RectTransform::Of(const_cast<GameObject&>(gameObject()));
  const glm::vec2 screen = ui::CurrentScreenSize();
  glm::vec2 local{0, 0};
  if (!along.ScreenPointToLocal(screenPoint, screen, local)) return value_;
  const UiRect r = along.rect(screen);
  if (r.size.x <= 0) return value_;
  // r.min.x is relative to the pivot: on a track 200 wide with a centred pivot it is -100, so
  // local x 50 gives 0.75.
  return std::clamp((local.x - r.min.x) / r.size.x, 0.0f, 1.0f);
}

void Slider::OnPointerClick(const PointerEvent& e) {
  if (!IsInteractable()) return;
  SetValue(ValueAt(e.position));
  onChangeEnded.Invoke(value_);
}

bool Slider::OnBeginDrag(const PointerEvent& e) {
  // An exact diagonal is refused here and accepted by a scrollable ScrollRect, so just one of them
  // takes it.
  if (!IsInteractable() || std::abs(e.delta.x) <= std::abs(e.delta.y)) return false;
  dragging_ = true;
  SetValue(ValueAt(e.position));
  return true;
}

void Slider::OnDrag(const PointerEvent& e) {
  if (dragging_) SetValue(ValueAt(e.position));
}

void Slider::OnEndDrag(const PointerEvent&) {
  if (!dragging_) return;
  dragging_ = false;
  onChangeEnded.Invoke(value_);
}

void Slider::OnDisable() {
  Selectable::OnDisable();
  // After this OnEndDrag returns early, so a drag cut off by disabling sends no onChangeEnded.
  dragging_ = false;
}

void Slider::OnLayoutPass(unsigned pass, bool groupsAllow) {
  Selectable::OnLayoutPass(pass, groupsAllow);
  Place();
}

void Slider::Place() {
  if (RectTransform* f = fill.get()) {
    f->anchorMin.x = 0;
    f->anchorMax.x = value_;
  }
  if (RectTransform* h = handle.get()) h->anchorMin.x = h->anchorMax.x = value_;
}

}  // namespace engine
