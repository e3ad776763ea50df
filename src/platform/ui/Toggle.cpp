/*
 * Keeps an on/off state and makes two optional graphics match it, again at each layout pass.
 */
#include "platform/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  // Before the listeners, so they run with the graphics already switched.
  ShowState();
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  // No early return: the graphics are refreshed even when the state is unchanged.
  isOn_ = on;
  ShowState();
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() { ShowState(); }

void Toggle::OnLayoutPass(unsigned pass, bool groupsAllow) {
  Selectable::OnLayoutPass(pass, groupsAllow);
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* g = graphic.get(); g && g->enabled() != isOn_) g->SetEnabled(isOn_);
  if (Graphic* g = offGraphic.get(); g && g->enabled() == isOn_) g->SetEnabled(!isOn_);
}

}  // namespace engine
