/*
 * Lays the background by building a copy of one of two block templates where each placeholder
 * stands, and hiding the placeholder.
 */
#include "game/Boards.h"

namespace kelvano {

void Boards::Init(TypeBackEnum typeBack) {
  const engine::Templates::Factory& block = typeBack == TypeBackEnum::Back1 ? _blockOne : _blockTwo;
  for (const auto& ref : _blocks) {
    engine::GameObject* placeholder = ref.get();
    if (!placeholder) continue;
    placeholder->SetActive(false);
    // Without a template the placeholders still vanish, leaving the board empty.
    if (!block) continue;
    const glm::vec3 position = placeholder->transform().position();
    engine::GameObject& copy = block(&gameObject());
    copy.transform().SetPosition(position);
  }
}

}  // namespace kelvano
