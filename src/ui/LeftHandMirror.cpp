/*
 * Applies the left-hand option once on Awake and again whenever that option is signalled as
 * changed, flipping the element's RectTransform only when the wanted side differs from the current
 * one.
 */
#include "ui/LeftHandMirror.h"

#include "profile/GameOptions.h"

namespace kelvano {

void LeftHandMirror::Awake() {
  Apply(GameOptions::LeftHand());
  engine::Ref<LeftHandMirror> self(this);
  _optionConnection = GameOptions::Changed().Connect([self](const std::string& key) {
    if (key != GameOptions::kLeftHand) return;
    if (LeftHandMirror* mirror = self.get()) mirror->Apply(GameOptions::LeftHand());
  });
}

void LeftHandMirror::OnDestroy() { _optionConnection.Disconnect(); }

void LeftHandMirror::Apply(bool left) {
  // A second call with the same value would otherwise flip the element back.
  if (left == _mirrored) return;
  _mirrored = left;
  engine::RectTransform* rect = gameObject().GetComponent<engine::RectTransform>();
  if (!rect) return;
  // Mirroring is its own inverse: the same flip takes it back.
  const float minX = rect->anchorMin.x;
  // Anchors 0.8 to 1.0 become 0.0 to 0.2; minX keeps the old minimum, which this line overwrites.
  rect->anchorMin.x = 1.0f - rect->anchorMax.x;
  rect->anchorMax.x = 1.0f - minX;
  rect->pivot.x = 1.0f - rect->pivot.x;
  rect->anchoredPosition.x = -rect->anchoredPosition.x;
}

}  // namespace kelvano
