/*
 * Turns pointer events into a pressed or disabled look. The handlers set two flags, and a control
 * looks pressed only while both hold. The tint is pushed to the graphic by OnLayoutPass, whereas
 * the scale is pulled through PressScale() when a frame is computed.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
  if (!interactable || !isActiveAndEnabled()) return false;
  for (const GameObject* o = &gameObject(); o; o = o->Parent())
    for (auto& c : o->Components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled() && !g->interactable) return false;
  return true;
}

Graphic* Selectable::ResolvedTargetGraphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  Graphic* own = resolved_.get();
  // A cached graphic counts only while it sits on this object. A failed search is repeated on the
  // next call, so a graphic added later is found.
  if (!own || &own->gameObject() != &gameObject()) {
    own = gameObject().GetComponent<Graphic>();
    resolved_ = own;
  }
  return own;
}

void Selectable::OnPointerDown(const PointerEvent&) {
  pointerDown_ = true;
  // Set here too, so a press shows even when no enter event came first.
  pointerInside_ = true;
}

void Selectable::OnPointerUp(const PointerEvent&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(const PointerEvent&) { pointerInside_ = true; }
void Selectable::OnPointerExit(const PointerEvent&) { pointerInside_ = false; }

// Ends a press in progress, so the control does not come back looking pressed.
void Selectable::OnDisable() {
  pointerDown_ = false;
  pointerInside_ = false;
}

Color Selectable::TintFor(bool interactableNow) const {
  if (transition != Transition::ColorTint) return {1, 1, 1, 1};
  // Tested before the press, so a control switched off while held shows the disabled colour.
  if (!interactableNow) return disabledColor;
  if (IsPressed()) return pressedColor;
  return {1, 1, 1, 1};
}

float Selectable::PressScaleFor(bool interactableNow) const {
  return transition == Transition::Scale && IsPressed() && interactableNow ? pressedScale : 1.0f;
}

void Selectable::OnLayoutPass(unsigned pass, bool groupsAllow) {
  if (transition != Transition::ColorTint) return;
  // The pass only visits active objects, so the own flag and the groups decide.
  if (Graphic* g = ResolvedTargetGraphic()) g->SetPassTint(TintFor(interactable && groupsAllow), pass);
}

}  // namespace engine
