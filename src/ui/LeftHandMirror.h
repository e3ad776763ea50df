#pragma once
// Puts a top-bar element on the other side of the screen while the left-hand
// option is on: its anchors, pivot and offset are mirrored about the screen's
// middle, so a button the right thumb reaches at the top right sits at the top
// left, and the coin pill it shared the row with moves across to make room.
// The element's own placement, as built, is the right-hand one.
#include "platform/Object.h"
#include "platform/Signal.h"
#include "platform/ui/RectTransform.h"

namespace kelvano {

class LeftHandMirror : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  bool Mirrored() const { return _mirrored; }

 private:
  void Apply(bool left);

  engine::Connection _optionConnection;
  bool _mirrored = false;
};

}  // namespace kelvano
