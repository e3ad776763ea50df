#pragma once
// One prepared layout of the policy window: its panel, texts and OK button.
#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RichText.h"
#include "policy/PolicyViewStyle.h"

namespace kelvano {

class PolicyWindow : public engine::Component {
 public:
  // Scene data.
  engine::Ref<engine::Image> windowImage;
  engine::Ref<engine::RichText> headerText;
  engine::Ref<engine::RichText> mainText;
  engine::Ref<engine::Button> okButton;
  engine::Ref<engine::RichText> okText;

  // Applies a look to whichever of the window's parts exist.
  void Style(const PolicyViewStyle& style);
};

}  // namespace kelvano
