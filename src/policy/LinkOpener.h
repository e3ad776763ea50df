#pragma once
// Sits on a rich-text label and opens the link the player taps in it with the
// system's browser. A tap beside the links does nothing.
#include "platform/Object.h"

namespace kelvano {

class LinkOpener : public engine::Component, public engine::IPointerClickHandler {
 public:
  void OnPointerClick(const engine::PointerEvent& e) override;
};

}  // namespace kelvano
