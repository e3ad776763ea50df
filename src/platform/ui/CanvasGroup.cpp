/*
 * Walks from the object to its root, multiplying enabled groups' alphas: 0.5 inside 0.5 gives
 * 0.25.
 */
#include "platform/ui/CanvasGroup.h"

namespace engine {

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  float a = 1.0f;
  for (const GameObject* o = &object; o; o = o->Parent())
    for (auto* g : o->GetComponents<CanvasGroup>())
      if (g->enabled()) a *= g->alpha;
  return a;
}

}  // namespace engine
