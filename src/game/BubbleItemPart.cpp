/*
 * Runs one side of a bubble as a small state machine of raised, flattened and popped. Pointer
 * events pass the CanPopNow gate in TryPop and then only call OnPopAction; the side changes when
 * the receiver calls ChangeState back. ChangeState swaps the two looks, animates the height of the
 * flattened one and opens or closes the side to presses.
 */
#include "game/BubbleItemPart.h"

#include "game/PartFigure.h"
#include "platform/Tween.h"

namespace kelvano {

void BubbleItemPart::MeshItemBubble::SetColor(const PopitColor& color) {
  engine::MeshRenderer* renderer = _meshRenderer.get();
  if (!renderer) return;
  for (engine::Material& material : renderer->materials()) {
    // Matched by base name, so the renderer's other materials keep their colours.
    if (MaterialBaseName(material.name) != _mainMaterial.name) continue;
    material.SetColor("_Color", color.BaseColor());
    material.SetColor("_HColor", color.HColor());
    material.SetColor("_SColor", color.SColor());
  }
}

void BubbleItemPart::Init(const PopitColor& baseColor, const PopitColor& offColor, std::function<void()> popAction) {
  OnPopAction = std::move(popAction);
  _getColor = baseColor.BaseColor();
  _offMeshItemBubble.SetColor(offColor);
  _onMeshItemBubble.SetColor(baseColor);
  _isPop = false;
}

void BubbleItemPart::ChangeState(bool isOn, bool force) {
  // With the default 0.2 a raise lasts 0.16 and a flattening 0.2; force makes both 0.
  const float d = force ? 0.0f : _timeChangeSize;
  engine::GameObject* off = _bubbleOffTransform.get();
  engine::Ref<BubbleItemPart> self(this);

  if (isOn) {
    if (_isPop) return;
    // Presses are enabled only here, once the raise has ended, so a side still rising cannot pop.
    // With no object to animate this runs at once.
    auto raised = [self] {
      BubbleItemPart* part = self.get();
      if (!part) return;
      if (auto* o = part->_bubbleOffTransform.get()) o->SetActive(false);
      if (auto* on = part->_bubbleOnTransform.get()) on->SetActive(true);
      if (auto* c = part->_collider.get()) c->SetEnabled(true);
      part->_isCanPop = true;
    };
    if (!off) {
      raised();
      return;
    }
    off->SetActive(true);
    // A tween still running on this object would compete with the new one for its scale.
    engine::Tweens::Kill(off);
    engine::Tweens::Scale(*off, glm::vec3(1, 1, 1), 0.8f * d).OnComplete(raised);
    return;
  }

  // Set at the start of the animation, so PopsMade already counts this pop when BubbleItem reports
  // it.
  if (!force) _isPop = true;
  if (auto* on = _bubbleOnTransform.get()) on->SetActive(false);
  if (off) {
    off->SetActive(true);
    off->transform().SetLocalScale(glm::vec3(1, 1, 1));
  }
  if (auto* c = _collider.get()) c->SetEnabled(false);
  _isCanPop = false;
  if (!off) return;
  engine::Tweens::Kill(off);
  engine::Tweens::Scale(*off, glm::vec3(1, _sizeScalePopitY, 1), d).OnComplete([self] {
    BubbleItemPart* part = self.get();
    if (!part) return;
    if (auto* o = part->_bubbleOffTransform.get()) o->SetActive(true);
    if (auto* on = part->_bubbleOnTransform.get()) on->SetActive(false);
  });
}

void BubbleItemPart::SetPopped() {
  _isPop = true;
  ChangeState(false, true);
}

bool BubbleItemPart::FacesPlayer() const {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return true;
  // A side's face looks out along its local -z: the back side's towards the
  // camera as the toy is first shown, the forward side's once it has turned.
  const glm::vec3 normal = transform().rotation() * glm::vec3(0, 0, -1);
  // Orthographic view rays are parallel, so the camera's backward axis serves every bubble; in
  // perspective the direction depends on where the bubble is. With an unrotated orthographic
  // camera, an unrotated side gives a dot product of 1 and faces the player, while one turned half
  // round gives -1.
  const glm::vec3 toViewer = camera->orthographic
                                 ? camera->transform().rotation() * glm::vec3(0, 0, -1)
                                 : camera->transform().position() - transform().position();
  return glm::dot(normal, toViewer) > 0;
}

void BubbleItemPart::TryPop() {
  // One touch can bring several of the three pointer events. The pop clears _isCanPop before the
  // callback returns, so the later events stop here.
  if (!CanPopNow()) return;
  if (OnPopAction) OnPopAction();
}

void BubbleItemPart::OnPointerDown(const engine::PointerEvent&) { TryPop(); }
void BubbleItemPart::OnPointerEnter(const engine::PointerEvent&) { TryPop(); }
void BubbleItemPart::OnPointerClick(const engine::PointerEvent&) { TryPop(); }

}  // namespace kelvano
