/*
 * Runs onClick for a tap or direct Press while interactable.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::OnPointerClick(const PointerEvent&) { Press(); }

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
