#pragma once
// The board background: one block per placeholder, in the level's look.
#include <vector>

#include "game/LevelAssets.h"
#include "platform/Object.h"
#include "platform/Templates.h"

namespace kelvano {

class Boards : public engine::Component {
 public:
  // Scene data.
  std::vector<engine::Ref<engine::GameObject>> _blocks;  // placeholders
  engine::Templates::Factory _blockOne;                  // Back1
  engine::Templates::Factory _blockTwo;                  // Back2

  void Init(TypeBackEnum typeBack);
};

}  // namespace kelvano
