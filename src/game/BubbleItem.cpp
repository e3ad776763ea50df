/*
 * Joins two bubble parts into one two-step toggle. Prepare gives both parts the same callback, so
 * a press accepted by either one runs Pop, which drives the sides to opposite states, then reports
 * the pop and plays a sound. The popped flags live in the parts, and PopsMade reads them there.
 */
#include "game/BubbleItem.h"

#include "platform/Random.h"
#include "platform/services/Services.h"

namespace kelvano {

void BubbleItem::Init(const PopitColor& baseColor, const PopitColor& offColor, PopedAction onPopedAction) {
  _onPopedAction = std::move(onPopedAction);
  Prepare(baseColor, offColor, true);
}

void BubbleItem::Init(const PopitColor& baseColor, const PopitColor& offColor) {
  _onPopedAction = nullptr;
  Prepare(baseColor, offColor, false);
}

void BubbleItem::Prepare(const PopitColor& baseColor, const PopitColor& offColor, bool withPop) {
  std::function<void()> popAction;
  if (withPop) {
    // The parts keep this callback, so it goes through a Ref that is checked on each call.
    engine::Ref<BubbleItem> self(this);
    popAction = [self] {
      if (BubbleItem* bubble = self.get()) bubble->Pop();
    };
  }
  if (auto* forward = _forwardBubbleItemItem.get()) forward->Init(baseColor, offColor, popAction);
  if (auto* back = _backBubbleItemItem.get()) back->Init(baseColor, offColor, popAction);
  _isForward = false;
  // Must follow the Init calls: they clear the popped flag, and a popped part refuses to rise.
  // Forced, so laying the forward side flat is not counted as a pop.
  ChangeState(false, true);
  _color = _forwardBubbleItemItem ? _forwardBubbleItemItem->GetColor() : baseColor.BaseColor();
}

void BubbleItem::ChangeState(bool isForward, bool force) {
  if (auto* forward = _forwardBubbleItemItem.get()) forward->ChangeState(isForward, force);
  if (auto* back = _backBubbleItemItem.get()) back->ChangeState(!isForward, force);
}

int BubbleItem::PopsMade() const {
  int pops = 0;
  if (_backBubbleItemItem && _backBubbleItemItem->IsPop()) ++pops;
  if (_forwardBubbleItemItem && _forwardBubbleItemItem->IsPop()) ++pops;
  return pops;
}

void BubbleItem::RestorePops(int pops) {
  if (pops <= 0) return;
  // As Pop leaves it: the back side flattened, the forward one raised; the
  // second pop flattens that one too.
  _isForward = true;
  // A forced ChangeState alone would flatten the side without marking it popped, and PopsMade
  // would miss it.
  if (auto* back = _backBubbleItemItem.get()) back->SetPopped();
  if (auto* forward = _forwardBubbleItemItem.get()) forward->ChangeState(true, true);
  if (pops < 2) return;
  _isForward = false;
  if (auto* forward = _forwardBubbleItemItem.get()) forward->SetPopped();
}

void BubbleItem::Pop() {
  // First pop: the flag turns true, the back flattens and the forward side rises. Second pop: it
  // turns false, the forward side flattens and the popped back ignores its order to rise.
  _isForward = !_isForward;
  ChangeState(_isForward, false);
  if (_onPopedAction) _onPopedAction(transform().position(), _color);
  if (!_buttonsClickAudioClip.empty()) {
    const int pick = engine::Random::Range(0, static_cast<int>(_buttonsClickAudioClip.size()));
    engine::Services::Audio().Play(_buttonsClickAudioClip[static_cast<size_t>(pick)]);
  }
}

}  // namespace kelvano
