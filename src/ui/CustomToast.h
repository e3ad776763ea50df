#pragma once
// The toast view: one short message that fades in, stays a moment and fades
// out. A new message replaces the shown one at once and starts over.
#include <string>

#include "platform/Object.h"
#include "platform/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace kelvano {

class CustomToast : public engine::Component {
 public:
  static constexpr float animaTime = 0.2f;  // each fade

  // Scene data.
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::Text> text;
  float showTime = 0.8f;  // fully visible between the fades

  void Start() override;
  void Show(const std::string& message);

 private:
  engine::Sequence _sequence;
};

}  // namespace kelvano
