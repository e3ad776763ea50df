#pragma once
// A figure's bubbles with the colours of their raised and flattened sides.
#include <vector>

#include "game/BubbleItem.h"
#include "game/LevelAssets.h"
#include "platform/Object.h"

namespace kelvano {

struct BubblePopitModel {
  PopitColor _onPopitColor;   // raised side
  PopitColor _offPopitColor;  // flattened side
  std::vector<engine::Ref<BubbleItem>> _bubblesItem;

  const std::vector<engine::Ref<BubbleItem>>& BubblesItem() const { return _bubblesItem; }

  // Bubbles of a falling copy: every pop goes to the play driver.
  void Init();
  // Bubbles of a base figure: coloured, but they never report a pop.
  void InitColor();
};

}  // namespace kelvano
