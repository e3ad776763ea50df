#pragma once
// An on/off switch. A tap on an interactable switch flips it. Setting it to a
// state it already has changes nothing and notifies nobody; SetIsOnWithoutNotify
// changes it silently. `graphic` is shown while on, `offGraphic` while off
// (both optional).
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<bool> onValueChanged;
  Ref<Graphic> graphic;
  Ref<Graphic> offGraphic;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEvent& e) override;
  void OnEnable() override;
  void OnLayoutPass(unsigned pass, bool groupsAllow) override;

 private:
  void ShowState();
  bool isOn_ = false;
};

}  // namespace engine
