/*
 * Prepares a figure's bubbles in one of two ways: with a callback that passes each pop to
 * KelvanoGame, or with colours only.
 */
#include "game/BubblePopitModel.h"

#include "game/KelvanoGame.h"

namespace kelvano {

void BubblePopitModel::Init() {
  for (const auto& ref : _bubblesItem) {
    BubbleItem* bubble = ref.get();
    if (!bubble) continue;
    // FigureObject::Hide switches bubbles off one by one, so each must be switched on again here.
    bubble->gameObject().SetActive(true);
    bubble->Init(_onPopitColor, _offPopitColor,
                 [](glm::vec3 position, engine::Color color) { KelvanoGame::Instance().GetPop(position, color); });
  }
}

void BubblePopitModel::InitColor() {
  for (const auto& ref : _bubblesItem) {
    BubbleItem* bubble = ref.get();
    if (!bubble) continue;
    bubble->gameObject().SetActive(true);
    bubble->Init(_onPopitColor, _offPopitColor);
  }
}

}  // namespace kelvano
