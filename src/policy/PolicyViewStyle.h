#pragma once
// The two window layouts and the looks the policy window can take.
#include <string>

#include "platform/Render.h"

namespace kelvano {

enum class PolicyViewOrientation : int {
  Landscape = 0,
  Portrait = 1,
};

enum class PolicyTypeStyleEnum : int {
  Dark = 0,
  Light = 1,
};

struct PolicyViewStyle {
  PolicyTypeStyleEnum typeStyle = PolicyTypeStyleEnum::Dark;
  std::string windowImageSprite;
  engine::Color headerTextColor{0, 0, 0, 1};
  engine::Color mainTextColor{0, 0, 0, 1};
  // Kept with the look, but the link's colour is written into the text itself.
  engine::Color hypertextColor{0, 0.6f, 1, 1};
  std::string okButtonSprite;
  engine::Color okTextColor{1, 1, 1, 1};
};

}  // namespace kelvano
