#pragma once
// Base of the controls that take presses (Button, Toggle): the interactable
// flag and the pressed / disabled look.
//
// A control is interactable when its own flag is on, it is enabled and active,
// and every enabled CanvasGroup above it (its own object included) is
// interactable. The look is applied to `targetGraphic` (by default the first
// graphic on the control's object): ColorTint multiplies its colour while
// pressed or not interactable; Scale shrinks the control's object about its
// pivot while pressed (at draw time: the object's transform is not touched,
// so scale tweens on it keep working). The pressed look lasts only while the
// pointer stays on the control.
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiBehaviour.h"

namespace engine {

enum class Transition : unsigned char { None, ColorTint, Scale };

class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.94f;

  UiKind uiKind() const override { return UiKind::Selectable; }

  bool IsInteractable() const;
  // Pointer went down on the control and is still on it.
  bool IsPressed() const { return pointerDown_ && pointerInside_; }
  // The graphic the look goes to: targetGraphic, else the first on the object.
  Graphic* ResolvedTargetGraphic() const;

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;
  void OnDisable() override;

  // The look for a given interactable state: the tint for the target graphic
  // and the draw scale of the control's object.
  Color TintFor(bool interactableNow) const;
  float PressScaleFor(bool interactableNow) const;
  float PressScale() const { return PressScaleFor(IsInteractable()); }
  // Called once per layout pass before the control's children are laid out;
  // `groupsAllow` is false when a CanvasGroup above is not interactable.
  virtual void OnLayoutPass(unsigned pass, bool groupsAllow);

 private:
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  mutable Ref<Graphic> resolved_;  // the object's own graphic, found once
};

}  // namespace engine
