/*
 * Moves and fades a panel with two independent tweens, one for position and one for opacity.
 * Appear and Hide stop both, then start from wherever the panel is now, so turning round midway
 * causes no jump. Only the slide's end calls _onComplete; the fade's end at most switches touches
 * back on. HideForce writes the end values directly.
 */
#include "ui/AppearObject.h"

namespace kelvano {

void AppearObject::Awake() { _rectTransform = gameObject().GetComponent<engine::RectTransform>(); }

void AppearObject::Init(float duration, std::function<void(bool)> OnComplete) {
  _moveDuration = duration;
  _onComplete = std::move(OnComplete);
}

// Keeps the duration already set, from the scene or from an earlier Init.
void AppearObject::Init(std::function<void(bool)> OnComplete) { _onComplete = std::move(OnComplete); }

void AppearObject::Appear() { Appear(false, true); }

void AppearObject::Appear(bool changeAlpha, bool setSiblingIndex) {
  if (!_rectTransform) _rectTransform = gameObject().GetComponent<engine::RectTransform>();
  // Hide and HideForce do no such lookup, so before the first Appear an unassigned group is
  // neither faded nor made deaf to touches.
  if (!_canvasGroup) _canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
  // A slide or fade still under way would fight the new one and report an end
  // that no longer holds.
  StopTweens();
  Slide(_showLocalPosition, _moveDuration, true);
  // With the default 0.5 s slide the fade lasts 0.4 s, so touches work 0.1 s before the slide
  // reports its end.
  if (changeAlpha) Fade(1, kAlphaShare * _moveDuration, true);
  if (setSiblingIndex) gameObject().SetAsLastSibling();
}

void AppearObject::Hide(bool changeAlpha) {
  if (auto* group = _canvasGroup.get()) group->blocksRaycasts = false;
  // This also drops an appear fade still running, whose end would turn touches back on for a
  // hidden panel.
  StopTweens();
  Slide(_hideLocalPosition, _moveDuration, false);
  if (changeAlpha) Fade(0, kAlphaShare * _moveDuration, false);
}

void AppearObject::HideForce(bool changeAlpha) {
  engine::CanvasGroup* group = _canvasGroup.get();
  if (group) group->blocksRaycasts = false;
  StopTweens();
  if (auto* rt = _rectTransform.get()) rt->anchoredPosition = _hideLocalPosition;
  if (changeAlpha && group) group->alpha = 0;
}

float AppearObject::Alpha() const {
  const engine::CanvasGroup* group = _canvasGroup.get();
  return group ? group->alpha : 1.0f;
}

void AppearObject::SetAlpha(float alpha) {
  if (auto* group = _canvasGroup.get()) group->alpha = alpha;
}

void AppearObject::StopTweens() {
  _moveTween.Kill();
  _alphaTween.Kill();
}

void AppearObject::Slide(glm::vec2 to, float duration, bool appearing) {
  engine::RectTransform* rt = _rectTransform.get();
  if (!rt) return;
  engine::Ref<engine::RectTransform> r(rt);
  // The callbacks hold Refs and test them, because the panel may be destroyed before the tween
  // ends.
  engine::Ref<AppearObject> self(this);
  // The duration is the same however short the remaining way, so a slide begun midway moves more
  // slowly.
  _moveTween = engine::Tweens::Vector2(*this, rt->anchoredPosition, to, duration, [r](glm::vec2 p) {
                 if (r) r->anchoredPosition = p;
               })
                   .SetEase(engine::Ease::Linear)
                   .SetUpdate(true)
                   .OnComplete([self, appearing] {
                     if (self && self->_onComplete) self->_onComplete(appearing);
                   });
}

void AppearObject::Fade(float to, float duration, bool touchableAtEnd) {
  // Without a group there is nothing to fade; the panel's data should give one.
  engine::CanvasGroup* group = _canvasGroup.get();
  if (!group) return;
  engine::Ref<engine::CanvasGroup> g(group);
  _alphaTween = engine::Tweens::Float(*group, group->alpha, to, duration, [g](float a) {
                  if (g) g->alpha = a;
                }).SetUpdate(true);
  if (touchableAtEnd)
    _alphaTween.OnComplete([g] {
      if (g) g->blocksRaycasts = true;
    });
}

}  // namespace kelvano
