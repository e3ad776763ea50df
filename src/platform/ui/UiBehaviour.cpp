#include "platform/ui/UiBehaviour.h"

#include <typeinfo>
#include <vector>

namespace engine::ui {

UIBehaviour* AsUiBehaviour(Component* component) {
  if (!component) return nullptr;
  struct Known {
    const std::type_info* type;
    bool isUi;
  };
  // A handful of classes; a linear scan over their type_info addresses is
  // cheaper than a hash. A class seen under two type_info objects just takes
  // two entries.
  static std::vector<Known> known;
  const std::type_info* type = &typeid(*component);
  for (const Known& k : known)
    if (k.type == type) return k.isUi ? static_cast<UIBehaviour*>(component) : nullptr;
  auto* ui = dynamic_cast<UIBehaviour*>(component);
  known.push_back({type, ui != nullptr});
  return ui;
}

}  // namespace engine::ui
