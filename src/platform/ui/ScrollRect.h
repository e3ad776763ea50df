#pragma once
// A vertical list that scrolls under a finger or the mouse when its rows do
// not fit. The object's own rectangle is the window onto `content`, a child
// anchored at the window's top and as tall as its rows; whatever of it lies
// outside the window is neither drawn nor pressed (children of the object are
// cut to its rectangle, scrolled or not). A press that moves up or down by the
// drag threshold scrolls and is no tap; a tap on a row still reaches it. When
// everything fits there is nothing to scroll and a drag is left alone.
//
// `scrollbar` (optional, a child of the object, not of the content) is a
// handle the list sizes and places on every layout pass, and hides while
// everything fits: a player sees that there is more below.
#include "platform/Object.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBehaviour.h"
#include "platform/ui/UiGeometry.h"

namespace engine {

class ScrollRect : public UIBehaviour, public IDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> scrollbar;
  float scrollbarMargin = 6;  // between the handle and the window's ends, canvas units

  UiKind uiKind() const override { return UiKind::Clip; }

  // How far the content has moved up, canvas units: 0 shows its top.
  float Scroll() const { return scroll_; }
  void SetScroll(float scroll);
  // The most the content can move up in the window as it was last laid out; 0 when it fits.
  float MaxScroll() const { return maxScroll_; }
  bool Scrollable() const { return maxScroll_ > 0; }
  bool Dragging() const { return dragging_; }
  // Scrolls the least that brings `child` (any object in the content) wholly into the window.
  void ShowChild(const GameObject& child);

  bool OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  void OnDisable() override;

  // The layout pass, before the children: `window` is the object's local rectangle.
  void Arrange(const UiRect& window);

 private:
  float ContentHeight(const UiRect& window) const;
  float scroll_ = 0;
  float maxScroll_ = 0;
  float windowHeight_ = 0;
  bool dragging_ = false;
};

}  // namespace engine
