#pragma once
// A two-sided pop-it bubble. The back side starts raised; popping it raises the
// forward side, and popping that one finishes the bubble: two pops each.
#include <functional>
#include <vector>

#include "game/BubbleItemPart.h"
#include "game/LevelAssets.h"
#include "platform/Object.h"
#include "platform/services/AudioService.h"

namespace kelvano {

class BubbleItem : public engine::Component {
 public:
  using PopedAction = std::function<void(glm::vec3, engine::Color)>;

  // Scene data.
  engine::Ref<BubbleItemPart> _forwardBubbleItemItem;
  engine::Ref<BubbleItemPart> _backBubbleItemItem;
  std::vector<engine::AudioClip> _buttonsClickAudioClip;  // one is picked at random per pop

  // Every pop is reported with the bubble's world position and colour.
  void Init(const PopitColor& baseColor, const PopitColor& offColor, PopedAction onPopedAction);
  // Coloured only: presses on such a bubble do nothing.
  void Init(const PopitColor& baseColor, const PopitColor& offColor);
  void ChangeState(bool isForward, bool force);
  // Sides popped so far: 0, 1 (the back side) or 2.
  int PopsMade() const;
  // The state after `pops` pops, at once and unreported (a resumed play).
  void RestorePops(int pops);

  const engine::Color& BubbleColor() const { return _color; }

 private:
  void Prepare(const PopitColor& baseColor, const PopitColor& offColor, bool withPop);
  void Pop();

  PopedAction _onPopedAction;
  bool _isForward = false;
  engine::Color _color{1, 1, 1, 1};
};

}  // namespace kelvano
