/*
 * Plays each message as one sequence on the group's opacity: fade in, wait, fade out, 1.2 s in all
 * with the default times. The view is hidden by opacity 0 alone.
 */
#include "ui/CustomToast.h"

namespace kelvano {

void CustomToast::Start() {
  if (auto* group = canvasGroup.get()) group->alpha = 0;
}

void CustomToast::Show(const std::string& message) {
  // Stopped before the opacity is reset, or the old sequence would go on writing to the same
  // group.
  _sequence.Kill();
  if (auto* label = text.get()) label->SetText(message);
  engine::CanvasGroup* group = canvasGroup.get();
  if (!group) return;
  group->alpha = 0;
  engine::Ref<engine::CanvasGroup> g(group);
  auto setAlpha = [g](float a) {
    if (g) g->alpha = a;
  };
  _sequence = engine::Tweens::MakeSequence(this);
  _sequence.Append(engine::Tweens::Float(*group, 0, 1, animaTime, setAlpha))
      .AppendInterval(showTime)
      .Append(engine::Tweens::Float(*group, 1, 0, animaTime, setAlpha));
}

}  // namespace kelvano
