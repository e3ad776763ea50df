#pragma once
// One side of a pop-it bubble. A raised side pops once under the finger (a
// press, or a finger sliding onto it) while it faces the player; popping
// flattens it for good.
#include <functional>

#include "game/LevelAssets.h"
#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/World.h"

namespace kelvano {

class BubbleItemPart : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerEnterHandler,
                       public engine::IPointerClickHandler {
 public:
  // A look of the side and the material whose instances take the colours.
  struct MeshItemBubble {
    engine::Ref<engine::MeshRenderer> _meshRenderer;
    engine::Material _mainMaterial;

    void SetColor(const PopitColor& color);
  };

  std::function<void()> OnPopAction;

  // Scene data.
  engine::Ref<engine::GameObject> _bubbleOffTransform;
  engine::Ref<engine::GameObject> _bubbleOnTransform;
  engine::Ref<engine::BoxCollider> _collider;
  float _sizeScalePopitY = 0.3677363f;
  float _timeChangeSize = 0.2f;  // flatten; the raise takes 0.8 of it
  MeshItemBubble _offMeshItemBubble;
  MeshItemBubble _onMeshItemBubble;

  const engine::Color& GetColor() const { return _getColor; }
  bool IsCanPop() const { return _isCanPop; }
  bool IsPop() const { return _isPop; }
  // Whether the side's face is turned towards the camera. The far face of the
  // toy can be reached by a ray through the cell, but the player cannot see
  // or touch it until the toy has turned over.
  bool FacesPlayer() const;
  // Raised, not yet popped and facing the player: a press pops it now.
  bool CanPopNow() const { return _isCanPop && !_isPop && FacesPlayer(); }

  void Init(const PopitColor& baseColor, const PopitColor& offColor, std::function<void()> popAction);
  // Raise (isOn) or flatten; `force` skips the animation time and does not
  // count the flattening as a pop. A popped side never rises again: it could
  // not pop, so it must not look as if it could.
  void ChangeState(bool isOn, bool force);
  // Flattened for good at once, as a saved play had it; not reported as a pop.
  void SetPopped();

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerEnter(const engine::PointerEvent& e) override;
  void OnPointerClick(const engine::PointerEvent& e) override;

 private:
  void TryPop();

  engine::Color _getColor{1, 1, 1, 1};
  bool _isCanPop = false;
  bool _isPop = false;
};

}  // namespace kelvano
