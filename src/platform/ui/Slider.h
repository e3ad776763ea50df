#pragma once
// A level from 0 to 1 set by a finger along a track. A tap puts it where the
// finger is; a sideways drag moves it with the finger (an up-or-down drag is
// left to a list around it). onValueChanged hears every change as it happens;
// onChangeEnded hears the level a player settled on (after a tap, at the end
// of a drag), the moment to store it. The object's rectangle takes the
// presses, so it may be taller than the track a player sees.
//
// `track` (optional, else the object's own rectangle) is where 0 and 1 lie;
// `fill` is stretched from the track's left end to the level; `handle` is
// put at the level. Both are placed on every layout pass.
#include "platform/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Slider : public Selectable, public IPointerClickHandler, public IDragHandler {
 public:
  UiEvent<float> onValueChanged;
  UiEvent<float> onChangeEnded;
  Ref<RectTransform> track;
  Ref<RectTransform> fill;
  Ref<RectTransform> handle;

  float value() const { return value_; }
  void SetValue(float value);  // clamped to 0..1; notifies when it changed
  void SetValueWithoutNotify(float value);
  bool Dragging() const { return dragging_; }
  // The level at a screen point (pixels, y up), as a tap there would set it.
  float ValueAt(glm::vec2 screenPoint) const;

  void OnPointerClick(const PointerEvent& e) override;
  bool OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  void OnDisable() override;
  void OnLayoutPass(unsigned pass, bool groupsAllow) override;

 private:
  void Place();
  float value_ = 0;
  bool dragging_ = false;
};

}  // namespace engine
