#pragma once
// The tweening service and delayed calls: one service, stepped once per frame by
// the frame loop (after routines, before LateUpdate).
//
//   Tweens::Scale(obj, {1, 0.37f, 1}, 0.2f).SetEase(Ease::OutQuad).OnComplete([] { ... });
//   Tweens::Kill(&obj);        // stop without completing
//   Tweens::Kill(&obj, true);  // jump to the end and run the completions
//
// A tween belongs to a target (an engine Object: usually the GameObject it moves,
// or the component whose value it changes). When the target is destroyed the
// tween ends silently. A tween applies its start value in the first update after
// it was made (the same frame), then advances by the frame's game-time delta, or
// by the real-time delta with SetUpdate(true). A zero-length tween completes in
// that first update. A tween made during the tween pass itself (from a
// completion, a setter or a sequence callback) gets its first update in the next
// frame, so a delayed call that re-arms itself with 0 s runs once per frame.
// Transform tweens read their start value ("from current") in that first update;
// inside a sequence, when the sequence reaches them.
#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "platform/Object.h"

namespace engine {

enum class Ease {
  Linear,
  OutQuad,  // the default
  InQuad,
  InOutQuad,
  OutCubic,
  InOutSine,
  OutExpo,
  InExpo,
  InOutExpo,
  OutBack,
};

struct TweenData;  // internal

// A weak handle to a tween or sequence; every setter returns the handle so calls
// chain. Calls on an ended tween do nothing. Set a tween up before appending it
// to a sequence: the sequence's clock drives it (its SetUpdate is not used), and
// SetDelay counts only until the tween has begun. A sequence runs linearly;
// SetEase on it does nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<TweenData> data) : data_(std::move(data)) {}

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetUpdate(bool unscaledTime);
  TweenHandle& SetDelay(float seconds);
  TweenHandle& OnComplete(std::function<void()> action);
  // Ends the tween now; with `complete`, the end value is applied and the
  // completion runs.
  void Kill(bool complete = false);
  bool IsActive() const;
  float Duration() const;
  std::shared_ptr<TweenData> Data() const { return data_.lock(); }

 private:
  std::weak_ptr<TweenData> data_;
};

// Tweens and intervals played one after the other; Join runs a tween alongside
// the previous one. Tweens added to a sequence no longer play on their own; a
// tween's own completion still runs when its part ends. When the target of a
// tween in the sequence is destroyed, the whole sequence ends silently.
class Sequence {
 public:
  Sequence() = default;
  explicit Sequence(std::weak_ptr<TweenData> data) : handle_(std::move(data)) {}
  Sequence& Append(TweenHandle tween);
  Sequence& Join(TweenHandle tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> action);
  Sequence& SetUpdate(bool unscaledTime);
  Sequence& OnComplete(std::function<void()> action);
  void Kill(bool complete = false) { handle_.Kill(complete); }
  bool IsActive() const { return handle_.IsActive(); }
  TweenHandle Handle() const { return handle_; }

 private:
  TweenHandle handle_;
};

class Tweens {
 public:
  // Transform tweens; the target is the object itself.
  static TweenHandle Move(GameObject& target, glm::vec3 worldTo, float duration);
  static TweenHandle LocalMove(GameObject& target, glm::vec3 localTo, float duration);
  // To world Euler angles in degrees, the shortest way round.
  static TweenHandle Rotate(GameObject& target, glm::vec3 eulerTo, float duration);
  static TweenHandle LocalRotate(GameObject& target, glm::vec3 eulerTo, float duration);
  static TweenHandle Scale(GameObject& target, glm::vec3 localScaleTo, float duration);
  // A float or 2D vector carried by `setter`; the target decides the lifetime and
  // what Kill(target) stops (a CanvasGroup for a fade, a GameObject for an
  // anchored position).
  static TweenHandle Float(Object& target, float from, float to, float duration, std::function<void(float)> setter);
  static TweenHandle Vector2(Object& target, glm::vec2 from, glm::vec2 to, float duration,
                             std::function<void(glm::vec2)> setter);
  // Runs `action` after `seconds`; with an owner, it is dropped if the owner is
  // destroyed first.
  static TweenHandle DelayedCall(float seconds, std::function<void()> action, bool unscaledTime = false,
                                 Object* owner = nullptr);
  static Sequence MakeSequence(Object* target = nullptr);

  // Stops every tween and sequence of the target, and every sequence that still
  // has a tween of the target to play; returns how many. With `complete`, end
  // values are applied and completions run; for a sequence, its remaining
  // callbacks and tweens in order, then its own completion.
  static int Kill(const Object* target, bool complete = false);
  static bool IsTweening(const Object* target);
  // Tweens, sequences and delayed calls still running (tweens inside a
  // sequence count as part of it).
  static int ActiveCount();

  // Easing as a pure function of t in [0, 1].
  static float Evaluate(Ease ease, float t);
};

// The frame loop's side of the tweens; the tweens themselves belong to the
// run (RunContext), so each new engine starts with none.
class TweenService {
 public:
  // Game-time delta and real-time delta of the frame.
  static void Update(float deltaTime, float unscaledDeltaTime);
  // Drops everything without completing (engine shutdown, tests).
  static void Clear();
};

}  // namespace engine
