/*
 * Plays timed changes to objects and values, delayed calls and sequences. The factories add an
 * entry to the run's TweenSystem and return a handle that refers to it weakly.
 * TweenService::Update walks the entries by slot, and Advance turns elapsed time into an eased
 * value, a finished call or a Seek through a sequence's steps. Ending a tween only marks it;
 * Compact later drops marked entries and renumbers the rest. That waits until no Busy guard is
 * alive, because callbacks may add or end tweens in the middle of a walk.
 */
#include "platform/Tween.h"

#include <tweeny/easing.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/RunContext.h"

namespace engine {

namespace {

enum class TweenKind : std::uint8_t { Move, LocalMove, Rotate, LocalRotate, Scale, Float, Vector2, Delay, Sequence };

// Frame deltas are floats summed into a double clock, so 3 × 0.1f lands a hair
// short of 0.3f. Anything within this much of a boundary counts as reached.
constexpr double kTimeSlack = 1e-5;

// Negative, NaN and infinite lengths become 0, so stored durations and delays are always finite
// and a bad one cannot keep a tween from finishing.
double CleanSeconds(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

glm::vec4 QuatToVec(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
// The quaternion constructor takes w first, while the vector keeps it last.
glm::quat VecToQuat(glm::vec4 v) { return glm::quat(v.w, v.x, v.y, v.z); }

// Spherical interpolation that also extrapolates, for eases that overshoot.
glm::quat Slerp(glm::vec4 a, glm::vec4 b, float e) {
  // ReadFrom has already picked the sign that makes this dot product non-negative, so theta stays
  // between 0 and 90 degrees. The clamp keeps rounding from pushing the value outside what acos
  // accepts.
  const float c = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  glm::vec4 q;
  // Above 0.9995 theta is under about 0.032 rad and the division by its sine loses precision. A
  // straight blend, normalized below, is close enough there.
  if (c > 0.9995f) {
    q = a + (b - a) * e;
  } else {
    const float theta = std::acos(c);
    const float s = std::sin(theta);
    q = a * (std::sin((1 - e) * theta) / s) + b * (std::sin(e * theta) / s);
  }
  return glm::normalize(VecToQuat(q));
}

// Exceptions stop here and become a log line. One that escaped during an update pass would leave
// `updating` set, and later updates would be ignored.
template <class Fn, class... Args>
void SafeInvoke(Fn& fn, Args&&... args) {
  if (!fn) return;
  try {
    fn(std::forward<Args>(args)...);
  } catch (const std::exception& e) {
    Log::Error(std::string("Tween callback failed: ") + e.what());
  } catch (...) {
    Log::Error("Tween callback failed");
  }
}

}  // namespace

// One step of a sequence. `start` is in the sequence's own time, without its delay, and `done`
// keeps Seek from playing the step twice.
struct TweenSequenceItem {
  double start = 0;
  std::shared_ptr<TweenData> tween;  // empty for a callback
  std::function<void()> callback;
  bool done = false;
};

// The cold half of a tween: what its handle reaches and what runs rarely. The
// per-frame state sits in the service's contiguous array at `slot`.
struct TweenData {
  // Rewritten by Compact and meaningless once the entry has ended, so reach the entry through
  // Live.
  std::uint32_t slot = 0;
  // Says the same as Running::ended, but can still be read after the entry has left the array.
  bool ended = false;
  std::function<void()> action;  // a delayed call's own action
  std::function<void()> onComplete;
  std::function<void(float)> floatSetter;
  std::function<void(glm::vec2)> vectorSetter;
  std::weak_ptr<TweenData> parent;  // the sequence it plays in
  std::vector<TweenSequenceItem> items;
  double lastStart = 0;  // where Join places the next tween
};

namespace {

struct Running {
  std::shared_ptr<TweenData> data;  // the service is the only owner
  // `object` is a raw pointer, so Advance tests this token before the object is touched.
  std::weak_ptr<detail::Life> life;
  const Object* target = nullptr;
  GameObject* object = nullptr;  // transform tweens
  glm::vec4 from{0}, to{0};      // position, scale, quaternion or float / vec2
  double elapsed = 0;            // own clock, delay included
  double duration = 0;
  double delay = 0;
  TweenKind kind = TweenKind::Delay;
  Ease ease = Ease::OutQuad;
  bool hasTarget = false;
  bool unscaled = false;
  bool started = false;  // had its first update
  bool begun = false;    // start value read
  bool nested = false;   // driven by its sequence, not by the frame
  bool ended = false;
};

// Entries stay in the order they were made, also through Compact, so top-level tweens update in
// that order.
class TweenSystem {
 public:
  std::vector<Running> running;

  // Without a target `hasTarget` stays false: the entry is never ended for a lost target, and
  // Matches never finds it.
  std::shared_ptr<TweenData> Add(TweenKind kind, const Object* target, double duration) {
    auto data = std::make_shared<TweenData>();
    data->slot = static_cast<std::uint32_t>(running.size());
    Running& r = running.emplace_back();
    r.data = data;
    r.kind = kind;
    r.duration = duration;
    if (target) {
      r.target = target;
      r.life = target->LifeToken();
      r.hasTarget = true;
    }
    return data;
  }

  // Use the pointer before the next Add or Compact, since both can move entries. An ended tween
  // gives null because its old slot may by now belong to another one.
  Running* Live(const std::shared_ptr<TweenData>& d) {
    if (!d || d->ended) return nullptr;
    return &running[d->slot];
  }

  // Ends a sequence together with its nested tweens at every depth. No callback runs and no end
  // value is set here; that is the work of Advance and Complete.
  void MarkEnded(TweenData* d) {
    if (d->ended) return;
    d->ended = true;
    Running& r = running[d->slot];
    r.ended = true;
    if (r.kind == TweenKind::Sequence)
      for (auto& item : d->items)
        if (item.tween) MarkEnded(item.tween.get());
  }

  // Climbs to the outermost sequence; a tween without a parent is its own root. The loop ends
  // because Insert refuses cycles.
  static std::shared_ptr<TweenData> RootOf(std::shared_ptr<TweenData> d) {
    while (auto p = d->parent.lock()) d = std::move(p);
    return d;
  }

  // A tween whose target is gone takes its whole sequence with it: the other
  // steps were choreographed around it.
  void EndSilently(size_t slot) {
    if (running[slot].nested)
      MarkEnded(RootOf(running[slot].data).get());
    else
      MarkEnded(running[slot].data.get());
  }

  // Called once the delay has passed, not when the tween is made, so a transform tween sets out
  // from wherever its object is by then, such as the end of an earlier step. Float and Vector2
  // keep the start value given to their factory.
  void ReadFrom(Running& r) {
    r.begun = true;
    switch (r.kind) {
      case TweenKind::Move:
        r.from = glm::vec4(r.object->transform().position(), 0);
        break;
      case TweenKind::LocalMove:
        r.from = glm::vec4(r.object->transform().localPosition(), 0);
        break;
      case TweenKind::Scale:
        r.from = glm::vec4(r.object->transform().localScale(), 0);
        break;
      case TweenKind::Rotate:
      case TweenKind::LocalRotate: {
        const glm::quat q =
            r.kind == TweenKind::Rotate ? r.object->transform().rotation() : r.object->transform().localRotation();
        r.from = QuatToVec(q);
        // q and -q are the same rotation; pick the one that makes the arc short.
        if (glm::dot(r.from, r.to) < 0) r.from = -r.from;
        break;
      }
      default:
        break;
    }
  }

  // Sets the value at eased progress `e`, or the exact end value.
  void Apply(Running& r, float e, bool atEnd) {
    switch (r.kind) {
      case TweenKind::Move:
        r.object->transform().SetPosition(atEnd ? glm::vec3(r.to) : glm::vec3(r.from + (r.to - r.from) * e));
        break;
      case TweenKind::LocalMove:
        r.object->transform().SetLocalPosition(atEnd ? glm::vec3(r.to) : glm::vec3(r.from + (r.to - r.from) * e));
        break;
      case TweenKind::Scale:
        r.object->transform().SetLocalScale(atEnd ? glm::vec3(r.to) : glm::vec3(r.from + (r.to - r.from) * e));
        break;
      case TweenKind::Rotate:
        r.object->transform().SetRotation(atEnd ? VecToQuat(r.to) : Slerp(r.from, r.to, e));
        break;
      case TweenKind::LocalRotate:
        r.object->transform().SetLocalRotation(atEnd ? VecToQuat(r.to) : Slerp(r.from, r.to, e));
        break;
      case TweenKind::Float: {
        const float v = atEnd ? r.to.x : r.from.x + (r.to.x - r.from.x) * e;
        SafeInvoke(r.data->floatSetter, v);  // may add tweens: `r` is stale after this
        break;
      }
      case TweenKind::Vector2: {
        const glm::vec2 v = atEnd ? glm::vec2(r.to) : glm::vec2(r.from + (r.to - r.from) * e);
        SafeInvoke(r.data->vectorSetter, v);
        break;
      }
      case TweenKind::Delay:
      case TweenKind::Sequence:
        break;
    }
  }

  // Marking comes first, so the callbacks see the tween as inactive and a Kill from inside them
  // does nothing. Each callback is moved out before its call and so runs once. `d` stays valid
  // throughout because nothing is compacted while the service is busy.
  void Complete(size_t slot) {
    TweenData* d = running[slot].data.get();
    MarkEnded(d);
    if (d->action) {
      auto action = std::move(d->action);
      d->action = nullptr;
      SafeInvoke(action);
    }
    if (d->onComplete) {
      auto done = std::move(d->onComplete);
      d->onComplete = nullptr;
      SafeInvoke(done);
    }
  }

  // Moves an entry to `elapsed` on its own clock, or straight to its end.
  // Slots hold still while the service is busy, but any user call in here can
  // grow `running`, so records are looked up again by slot after each one.
  void Advance(size_t slot, double elapsed, bool toEnd) {
    Running& r = running[slot];
    if (r.hasTarget && r.life.expired()) {
      EndSilently(slot);
      return;
    }
    // Stored during the delay too, as the next update adds its delta to this value.
    r.elapsed = elapsed;
    if (!toEnd && elapsed + kTimeSlack < r.delay) return;
    // With a delay of 0.2 s and a duration of 0.3 s, an elapsed time of 0.35 gives local 0.15 and
    // progress 0.5, and 0.5 finishes. A zero duration always counts as finishing, so the division
    // below never sees it.
    const double local = std::max(0.0, elapsed - r.delay);
    const bool finishing = toEnd || local + kTimeSlack >= r.duration;
    if (!r.begun) ReadFrom(r);
    if (r.kind == TweenKind::Sequence) {
      Seek(slot, local, finishing);
    } else {
      const float e = finishing ? 1.0f : Tweens::Evaluate(r.ease, static_cast<float>(local / r.duration));
      Apply(r, e, finishing);
    }
    // A setter or a sequence step may have ended this tween already, and then its completion must
    // not run.
    if (finishing && !running[slot].ended) Complete(slot);
  }

  // Plays a sequence's items up to `t` (its own time, delay excluded).
  void Seek(size_t seqSlot, double t, bool toEnd) {
    TweenData* seq = running[seqSlot].data.get();
    // The size and `ended` are tested on each round because a step's callback may add steps or
    // kill the sequence.
    for (size_t k = 0; k < seq->items.size() && !seq->ended; ++k) {
      TweenSequenceItem& item = seq->items[k];
      // A step that is not due is skipped instead of ending the loop, since start times need not
      // rise. After a 1 s tween and a callback at 1, Join still adds a tween that starts at 0.
      if (item.done || (!toEnd && t + kTimeSlack < item.start)) continue;
      if (!item.tween) {
        // Set before the call, so a callback that completes its own sequence is not run a second
        // time.
        item.done = true;
        auto callback = std::move(item.callback);
        SafeInvoke(callback);
        continue;
      }
      const size_t child = item.tween->slot;
      // A step that starts at 0.5 gets 0.2 when the sequence stands at 0.7. When jumping to the
      // end the difference can be negative, which Advance raises to 0.
      if (!running[child].ended) Advance(child, t - item.start, toEnd);
      // Looked up again by index, since user code run by Advance may have grown `items` and left
      // `item` dangling.
      if (running[child].ended) seq->items[k].done = true;
    }
  }

  // With `complete` the tween jumps to its end value and runs its callbacks, a sequence through
  // all its remaining steps. Without it everything stops where it stands.
  void End(TweenData* d, bool complete) {
    if (d->ended) return;
    if (complete)
      Advance(d->slot, running[d->slot].elapsed, true);
    else
      MarkEnded(d);
  }

  // Closes the gaps and keeps the order. With four entries and slot 1 ended, slots 2 and 3 become
  // 1 and 2, and each record is told its new slot.
  void Compact() {
    // Keeps an Update or Clear called from a destructor below from starting a second Compact
    // inside this one.
    compacting = true;
    size_t w = 0;
    for (size_t i = 0; i < running.size(); ++i) {
      if (running[i].ended) {
        graveyard.push_back(std::move(running[i].data));
        continue;
      }
      if (w != i) running[w] = std::move(running[i]);
      running[w].data->slot = static_cast<std::uint32_t>(w);
      ++w;
    }
    running.erase(running.begin() + static_cast<std::ptrdiff_t>(w), running.end());
    // Freed only now, with `running` consistent: a destructor captured in a
    // callback may well call back into the service.
    graveyard.clear();
    compacting = false;
  }

  bool Matches(const Running& r, const Object* target) const {
    // The address alone is not enough, as a new object can get the address of a destroyed target.
    return !r.ended && r.target == target && r.hasTarget && !r.life.expired();
  }

  int depth = 0;  // > 0 while user code may be on the stack below us
  bool updating = false;
  bool compacting = false;
  std::vector<std::shared_ptr<TweenData>> graveyard;
};

// Each run has its own: a new engine starts with no tween of the last one.
TweenSystem& Sys() { return RunContext::Current().Keep<TweenSystem>(); }

// Holds the service busy while user code runs, so nothing is freed under it.
struct Busy {
  Busy() { ++Sys().depth; }
  ~Busy() { --Sys().depth; }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;
};

TweenHandle MakeTransform(TweenKind kind, GameObject& target, glm::vec4 to, float duration) {
  auto data = Sys().Add(kind, &target, CleanSeconds(duration));
  // Fetched after Add, which may have moved the whole array.
  Running& r = Sys().running[data->slot];
  r.object = &target;
  r.to = to;
  return TweenHandle(data);
}

}  // namespace

// --- handles ---------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (Running* r = Sys().Live(data_.lock())) r->ease = ease;
  return *this;
}

TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
  // Update reads this flag only on entries that are not nested, so inside a sequence the outermost
  // sequence's setting decides.
  if (Running* r = Sys().Live(data_.lock())) r->unscaled = unscaledTime;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  Running* r = Sys().Live(data_.lock());
  // Has no effect once the tween has begun. Set the delay before Append or Join, because Insert
  // works out the step's length from it at that moment.
  if (r && !r->begun) r->delay = CleanSeconds(seconds);
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
  auto d = data_.lock();
  // A second call replaces the first action.
  if (d && !d->ended) d->onComplete = std::move(action);
  return *this;
}

void TweenHandle::Kill(bool complete) {
  auto d = data_.lock();
  if (!d || d->ended) return;
  // Completing runs user code, so compaction must wait until End has returned.
  Busy busy;
  Sys().End(d.get(), complete);
}

bool TweenHandle::IsActive() const {
  auto d = data_.lock();
  return d && !d->ended;
}

// Leaves out the delay. A sequence's duration grows as steps are added, and an ended tween gives
// 0.
float TweenHandle::Duration() const {
  Running* r = Sys().Live(data_.lock());
  return r ? static_cast<float>(r->duration) : 0.0f;
}

// --- sequences ---------------------------------------------------------------------

namespace {

// Append starts a step at the sequence's current end, Join beside the tween added last. Append 1
// s, then 2 s: the second starts at 1 and the length is 3. Join 2.5 s: it also starts at 1 and the
// length becomes 3.5.
void Insert(const std::shared_ptr<TweenData>& seq, const std::shared_ptr<TweenData>& child, bool join) {
  TweenSystem& s = Sys();
  if (!s.Live(seq) || s.running[seq->slot].kind != TweenKind::Sequence) return;
  if (!s.Live(child)) {
    Log::Warning("Sequence: the tween given has already ended; nothing added");
    return;
  }
  if (s.running[child->slot].nested) {
    Log::Warning("Sequence: the tween given already plays in a sequence; nothing added");
    return;
  }
  // The climb begins at `seq` itself, so it catches a sequence added to itself as well as an outer
  // one added to an inner one. Either would make RootOf loop forever.
  for (auto p = seq; p; p = p->parent.lock())
    if (p == child) {
      Log::Warning("Sequence: a sequence cannot play inside itself; nothing added");
      return;
    }
  Running& c = s.running[child->slot];
  // From here on Seek drives the child's clock, which starts again at 0, and Update passes over
  // it.
  c.nested = true;
  c.started = true;
  c.begun = false;
  c.elapsed = 0;
  child->parent = seq;
  const double span = c.delay + c.duration;
  Running& r = s.running[seq->slot];
  const double start = join ? seq->lastStart : r.duration;
  seq->lastStart = start;
  r.duration = std::max(r.duration, start + span);
  seq->items.push_back(TweenSequenceItem{start, child, {}, false});
}

}  // namespace

Sequence& Sequence::Append(TweenHandle tween) {
  Insert(handle_.Data(), tween.Data(), false);
  return *this;
}

Sequence& Sequence::Join(TweenHandle tween) {
  Insert(handle_.Data(), tween.Data(), true);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  // `lastStart` stays as it is, so a Join after an interval still lines up with the tween before
  // it.
  if (Running* r = Sys().Live(handle_.Data()); r && r->kind == TweenKind::Sequence) r->duration += CleanSeconds(seconds);
  return *this;
}

// The callback sits at the current end and takes no time. A tween appended next has the same start
// and is played after it.
Sequence& Sequence::AppendCallback(std::function<void()> action) {
  auto seq = handle_.Data();
  if (Running* r = Sys().Live(seq); r && r->kind == TweenKind::Sequence)
    seq->items.push_back(TweenSequenceItem{r->duration, nullptr, std::move(action), false});
  return *this;
}

Sequence& Sequence::SetUpdate(bool unscaledTime) {
  handle_.SetUpdate(unscaledTime);
  return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> action) {
  handle_.OnComplete(std::move(action));
  return *this;
}

// --- factories ---------------------------------------------------------------------

TweenHandle Tweens::Move(GameObject& target, glm::vec3 worldTo, float duration) {
  return MakeTransform(TweenKind::Move, target, glm::vec4(worldTo, 0), duration);
}

TweenHandle Tweens::LocalMove(GameObject& target, glm::vec3 localTo, float duration) {
  return MakeTransform(TweenKind::LocalMove, target, glm::vec4(localTo, 0), duration);
}

// The angles become a single end rotation, reached by the shorter way: three quarters of a turn
// about one axis plays as a quarter turn in the other direction.
TweenHandle Tweens::Rotate(GameObject& target, glm::vec3 eulerTo, float duration) {
  return MakeTransform(TweenKind::Rotate, target, QuatToVec(Transform::EulerToQuat(eulerTo)), duration);
}

TweenHandle Tweens::LocalRotate(GameObject& target, glm::vec3 eulerTo, float duration) {
  return MakeTransform(TweenKind::LocalRotate, target, QuatToVec(Transform::EulerToQuat(eulerTo)), duration);
}

TweenHandle Tweens::Scale(GameObject& target, glm::vec3 localScaleTo, float duration) {
  return MakeTransform(TweenKind::Scale, target, glm::vec4(localScaleTo, 0), duration);
}

// The start value is given, not read from the target. The target only ties the tween to an
// object's life and lets Kill and IsTweening find it.
TweenHandle Tweens::Float(Object& target, float from, float to, float duration, std::function<void(float)> setter) {
  auto data = Sys().Add(TweenKind::Float, &target, CleanSeconds(duration));
  data->floatSetter = std::move(setter);
  Running& r = Sys().running[data->slot];
  r.from.x = from;
  r.to.x = to;
  return TweenHandle(data);
}

TweenHandle Tweens::Vector2(Object& target, glm::vec2 from, glm::vec2 to, float duration,
                            std::function<void(glm::vec2)> setter) {
  auto data = Sys().Add(TweenKind::Vector2, &target, CleanSeconds(duration));
  data->vectorSetter = std::move(setter);
  Running& r = Sys().running[data->slot];
  r.from = glm::vec4(from, 0, 0);
  r.to = glm::vec4(to, 0, 0);
  return TweenHandle(data);
}

// The wait is stored as the duration, and Complete runs the action, so completing the call early
// runs it at once. Without an owner no lookup by target finds it; keep the handle to cancel it.
TweenHandle Tweens::DelayedCall(float seconds, std::function<void()> action, bool unscaledTime, Object* owner) {
  auto data = Sys().Add(TweenKind::Delay, owner, CleanSeconds(seconds));
  data->action = std::move(action);
  Sys().running[data->slot].unscaled = unscaledTime;
  return TweenHandle(data);
}

// The length starts at 0 and grows with each step. Add the steps before the next Update, or the
// empty sequence completes there and ignores later ones.
Sequence Tweens::MakeSequence(Object* target) { return Sequence(Sys().Add(TweenKind::Sequence, target, 0.0)); }

// --- by target ---------------------------------------------------------------------

int Tweens::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  TweenSystem& s = Sys();
  Busy busy;
  // The roots are gathered before any is ended, because completion callbacks may add entries and
  // move the array under this loop. Tweens added by those callbacks are left alone.
  std::vector<std::shared_ptr<TweenData>> roots;
  for (const Running& r : s.running) {
    if (!s.Matches(r, target)) continue;
    // Unlike TweenHandle::Kill, which ends just the one step, a match inside a sequence ends the
    // whole of it. Three steps on the same target count as one.
    auto root = r.nested ? TweenSystem::RootOf(r.data) : r.data;
    if (!root->ended && std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(std::move(root));
  }
  int count = 0;
  for (auto& d : roots) {
    if (d->ended) continue;  // ended by an earlier one's completion
    ++count;
    s.End(d.get(), complete);
  }
  return count;
}

bool Tweens::IsTweening(const Object* target) {
  if (!target) return false;
  const TweenSystem& s = Sys();
  return std::any_of(s.running.begin(), s.running.end(), [&](const Running& r) { return s.Matches(r, target); });
}

// A sequence counts as one, whatever it holds.
int Tweens::ActiveCount() {
  const auto& running = Sys().running;
  return static_cast<int>(
      std::count_if(running.begin(), running.end(), [](const Running& r) { return !r.ended && !r.nested; }));
}

float Tweens::Evaluate(Ease ease, float t) {
  // Written as a negation so that NaN also gives 0.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear:
      return E::linear.run(t, 0.0f, 1.0f);
    case Ease::OutQuad:
      return E::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::InQuad:
      return E::quadraticIn.run(t, 0.0f, 1.0f);
    case Ease::InOutQuad:
      return E::quadraticInOut.run(t, 0.0f, 1.0f);
    case Ease::OutCubic:
      return E::cubicOut.run(t, 0.0f, 1.0f);
    case Ease::InOutSine:
      return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
    case Ease::OutExpo:
      return E::exponentialOut.run(t, 0.0f, 1.0f);
    case Ease::InExpo:
      return E::exponentialIn.run(t, 0.0f, 1.0f);
    case Ease::InOutExpo:
      return E::exponentialInOut.run(t, 0.0f, 1.0f);
    case Ease::OutBack:
      // Rises above 1 before it settles, so the blends in Apply must be able to extrapolate.
      return E::backOut.run(t, 0.0f, 1.0f);
  }
  return t;
}

// --- the service ---------------------------------------------------------------------

void TweenService::Update(float deltaTime, float unscaledDeltaTime) {
  TweenSystem& s = Sys();
  if (s.updating) {
    Log::Warning("TweenService::Update called from inside a tween callback; ignored");
    return;
  }
  // A negative, NaN or infinite delta counts as no time passed, so the clocks never run backwards.
  const double dt = std::isfinite(deltaTime) ? std::max(0.0f, deltaTime) : 0.0;
  const double udt = std::isfinite(unscaledDeltaTime) ? std::max(0.0f, unscaledDeltaTime) : 0.0;
  {
    Busy busy;
    s.updating = true;
    // Entries added from callbacks in this pass wait for the next one, so a
    // delayed call that re-arms itself with 0 s runs once per frame, not forever.
    const size_t count = s.running.size();
    for (size_t i = 0; i < count; ++i) {
      Running& r = s.running[i];
      if (r.ended || r.nested) continue;
      double delta = r.unscaled ? udt : dt;
      // The first update plays time 0 and leaves out a delta that may cover time before the tween
      // was made. With deltas of 0.1 s, a 0.3 s tween stands at 0, 0.1 and 0.2 and ends on its
      // fourth update.
      if (!r.started) {
        r.started = true;
        delta = 0;
      }
      s.Advance(i, r.elapsed + delta, false);
    }
    s.updating = false;
  }
  // Skipped when a callback outside an update pass called Update, as the code below it on the
  // stack still relies on its slots. A later outermost Update or Clear drops the entries.
  if (s.depth == 0 && !s.compacting) s.Compact();
}

// Ends every tween without callbacks or end values. Called from a callback, it only marks them,
// and the running pass then skips the rest.
void TweenService::Clear() {
  TweenSystem& s = Sys();
  for (Running& r : s.running) {
    r.ended = true;
    r.data->ended = true;
  }
  if (s.depth == 0 && !s.compacting) s.Compact();
}

}  // namespace engine
