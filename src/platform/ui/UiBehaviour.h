#pragma once
// Common base of the interface components, so that one layout pass can sort an
// object's components with a single cast each.
#include "platform/Object.h"

namespace engine {

enum class UiKind : unsigned char {
  RectTransform,
  Canvas,
  CanvasGroup,
  Graphic,
  Selectable,
  Layout,
  Clip,  // cuts its children to its rectangle (ScrollRect)
};

class UIBehaviour : public Component {
 public:
  virtual UiKind uiKind() const = 0;
};

namespace ui {
// The component as an interface component, or null. Remembers the answer per
// class, so the layout pass does not pay a dynamic_cast per component per frame.
UIBehaviour* AsUiBehaviour(Component* component);
}  // namespace ui

}  // namespace engine
