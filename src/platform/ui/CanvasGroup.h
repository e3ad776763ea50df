#pragma once
// Group opacity and input blocking for a whole subtree.
//
//   alpha           multiplies the opacity of every graphic below
//   blocksRaycasts  off: nothing below takes presses; they fall through to
//                   whatever lies under the group (other panels, the world)
//   interactable    off: buttons and switches below ignore presses, but still
//                   catch them, so nothing under the group gets them either
// Groups nest: opacities multiply, and one group switched off is enough.
#include "platform/ui/UiBehaviour.h"

namespace engine {

class CanvasGroup : public UIBehaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;

  UiKind uiKind() const override { return UiKind::CanvasGroup; }
};

}  // namespace engine
