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
  return gameObject().GetComponent<Graphic>();
}

void Selectable::OnPointerDown(const PointerEvent&) {
  pointerDown_ = true;
  pointerInside_ = true;
}

void Selectable::OnPointerUp(const PointerEvent&) { pointerDown_ = false; }
void Selectable::OnPointerEnter(const PointerEvent&) { pointerInside_ = true; }
void Selectable::OnPointerExit(const PointerEvent&) { pointerInside_ = false; }

void Selectable::OnDisable() {
  pointerDown_ = false;
  pointerInside_ = false;
}

Color Selectable::CurrentTint() const {
  if (transition != Transition::ColorTint) return {1, 1, 1, 1};
  if (!IsInteractable()) return disabledColor;
  if (IsPressed()) return pressedColor;
  return {1, 1, 1, 1};
}

float Selectable::PressScale() const {
  return transition == Transition::Scale && IsPressed() && IsInteractable() ? pressedScale : 1.0f;
}

void Selectable::OnLayoutPass(unsigned pass) {
  if (transition != Transition::ColorTint) return;
  if (Graphic* g = ResolvedTargetGraphic()) g->SetPassTint(CurrentTint(), pass);
}

}  // namespace engine
