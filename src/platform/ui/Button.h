#pragma once
// A pressable control: a press released on the same button runs onClick, when
// the button is interactable.
//
//   button.onClick.RemoveAllListeners();
//   button.onClick.AddListener([this] { PlayGame(); });
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(const PointerEvent& e) override;
  // What a tap does, for callers that press the button themselves.
  void Press();
};

}  // namespace engine
