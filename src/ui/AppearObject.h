#pragma once
// A panel that slides between a shown and a hidden anchored position, on real
// time (it keeps moving while the game is paused), optionally fading its group
// opacity, and reports the end of each slide: true after an appear, false after
// a hide. Hiding makes the panel's controls deaf to touches at once; only an
// appear that fades in makes them hear again, at the end of its fade.
#include <functional>

#include <glm/glm.hpp>

#include "platform/Object.h"
#include "platform/Tween.h"
#include "platform/services/AudioService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace kelvano {

class AppearObject : public engine::Component {
 public:
  // The fade takes this share of the slide.
  static constexpr float kAlphaShare = 0.8f;

  // Scene data.
  float _moveDuration = 0.5f;
  engine::AudioClip _appearSound;  // kept for the scene; no step plays it
  glm::vec2 _showLocalPosition{0, 0};
  glm::vec2 _hideLocalPosition{0, 0};
  engine::Ref<engine::CanvasGroup> _canvasGroup;  // when absent, the first Appear takes the panel's own

  void Awake() override;

  void Init(float duration, std::function<void(bool)> OnComplete);
  void Init(std::function<void(bool)> OnComplete);

  // Appear(false, true).
  void Appear();
  void Appear(bool changeAlpha, bool setSiblingIndex);
  void Hide(bool changeAlpha);
  // As Hide, but in no time and without the completion report.
  void HideForce(bool changeAlpha);

  // The group opacity (1 without a group).
  float Alpha() const;
  void SetAlpha(float alpha);

 private:
  void StopTweens();
  void Slide(glm::vec2 to, float duration, bool appearing);
  void Fade(float to, float duration, bool touchableAtEnd);

  std::function<void(bool)> _onComplete;
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::TweenHandle _moveTween;
  engine::TweenHandle _alphaTween;
};

}  // namespace kelvano
