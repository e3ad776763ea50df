#include "platform/Engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <chrono>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/UiLayer.h"
#include "platform/World.h"
#include "platform/services/Services.h"

namespace engine {

const SceneManager::Builder* BuildListBuilder(int index, std::string* name);

namespace {
// Atomic: a line logged on an SDK's thread reads it to find the run's log switches.
std::atomic<Engine*> g_current{nullptr};

// Disabled handlers are passed over and the search goes on upwards. True means a handler was
// found, even if it threw, since SafeCall reports the exception.
template <class Handler, class Call>
bool SendTo(GameObject* target, Call call) {
  // The nearest object, from the hit one up through its parents, with a handler.
  for (GameObject* o = target; o; o = o->Parent()) {
    for (size_t i = 0; i < o->Components().size(); ++i) {
      Component* c = o->Components()[i].get();
      if (auto* h = dynamic_cast<Handler*>(c)) {
        if (!c->isActiveAndEnabled()) continue;
        Engine::SafeCall("pointer event", c, [&] { call(*h); });
        return true;
      }
    }
  }
  return false;
}

// Makes the same search as SendTo but returns the object instead of calling it, so that
// DispatchPointer can compare where a press and a release would lead.
template <class Handler>
GameObject* HandlerOwner(GameObject* target) {
  for (GameObject* o = target; o; o = o->Parent())
    for (auto& c : o->Components())
      if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return o;
  return nullptr;
}
}  // namespace

Engine::Engine(EngineOptions options)
    : context_(std::make_unique<RunContext>()),
      options_(options),
      estimate_(std::make_unique<EstimateTextMeasurer>()),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)),
      active_(std::make_unique<Scene>("Untitled", -1)) {
  // Engines may nest: the destructor puts the previous one back, so they must be destroyed in
  // reverse order of creation.
  previous_ = g_current;
  g_current = this;
  // Drops tasks queued before this run, so they do not execute inside it.
  MainThreadQueue::Clear();
}

Engine::~Engine() {
  Shutdown();
  // While this run is still current: what a dropped tween's callback releases
  // may reach back into the run.
  TweenService::Clear();
  g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

void Engine::SetBackend(IBackend* backend) {
  // Detaching with null leaves the last screen size and the asset reader in place.
  backend_ = backend;
  if (backend_) {
    screenSize_ = glm::vec2(backend_->ScreenSize());
    // Assets are read through the backend's file layer (an Android package
    // is no folder); this run's context starts with plain files.
    if (Assets::Reader reader = backend_->AssetReader()) Assets::SetReader(std::move(reader));
  }
}
void Engine::SetInputSource(IInputSource* input) { input_ = input; }
ITextMeasurer& Engine::Text() { return backend_ ? backend_->Text() : *estimate_; }
glm::vec2 Engine::ScreenSize() const { return screenSize_; }
void Engine::SetScreenSize(glm::vec2 size) { screenSize_ = size; }

Scene& Engine::ActiveScene() { return *active_; }

void Engine::SafeCall(const char* what, Component* c, const std::function<void()>& fn) {
  try {
    fn();
  } catch (...) {
    ReportThrown(what, c);
  }
}

std::string Engine::ThrownWhere(const char* hook, const Component* c) {
  std::string line = std::string("Thrown in ") + hook;
  if (!c) return line;
  line += " of " + FullTypeName(typeid(*c));
  std::string path;
  // Built from the leaf upwards by putting each parent in front: Icon, then Button/Icon, then
  // Menu/Button/Icon.
  for (const GameObject* o = &c->gameObject(); o; o = o->Parent()) path = o->name + (path.empty() ? "" : "/") + path;
  return line + " on object \"" + path + "\"";
}

// Call it only from inside a catch block: it throws the current exception again to learn its type,
// and without one the bare throw ends the program. `unknown` replaces the default text for things
// not derived from std::exception.
void Engine::ReportThrown(const char* hook, const Component* c, const std::string& unknown) {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(e.what());
  } catch (...) {
    if (!unknown.empty())
      Log::Error(unknown);
    else
      Log::Error(std::string("Unknown exception in ") + hook + (c ? " of " + c->gameObject().name : std::string()));
  }
  Log::Debug(ThrownWhere(hook, c));
}

// --- registries ------------------------------------------------------------------

void Engine::RegisterUpdate(Component* c) {
  // The slot doubles as the "registered" mark, so a second call cannot make a component update
  // twice a frame.
  if (c->updateSlot_ >= 0) return;
  c->updateSlot_ = static_cast<int>(updates_.size());
  updates_.push_back(c);
}

void Engine::UnregisterUpdate(Component* c) {
  if (c->updateSlot_ < 0) return;
  // Only blanks the entry. Erasing it would shift the others under a RunUpdates pass that may be
  // running; that method compacts the list afterwards.
  if (c->updateSlot_ < static_cast<int>(updates_.size()) && updates_[c->updateSlot_] == c)
    updates_[c->updateSlot_] = nullptr;
  c->updateSlot_ = -1;
  updatesDirty_ = true;
}

void Engine::QueueStart(Component* c) { starts_.emplace_back(c); }
void Engine::QueueDestroy(GameObject* o) { destroyObjects_.emplace_back(o); }
void Engine::QueueDestroy(Component* c) { destroyComponents_.emplace_back(c); }

// Async loads queue up and carry their own index, so `buildIndex` is ignored for them. Of several
// plain requests in one frame the last one wins.
void Engine::RequestLoad(int buildIndex, std::shared_ptr<AsyncOperation> async) {
  if (async)
    asyncLoads_.push_back(std::move(async));
  else
    pendingLoad_ = buildIndex;
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& visit) {
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    visit(o);
    // Indexed, with the size read again each round, because `visit` may add children and so
    // invalidate iterators.
    for (size_t i = 0; i < o.Children().size(); ++i) walk(*o.Children()[i]);
  };
  for (size_t i = 0; i < persistent_->roots_.size(); ++i) walk(*persistent_->roots_[i]);
  for (size_t i = 0; i < active_->roots_.size(); ++i) walk(*active_->roots_[i]);
}

// --- routines ----------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
  auto state = std::make_shared<RoutineState>();
  state->handle = routine.Release();
  state->owner = Ref<Component>(owner);
  routines_.push_back(state);
  ResumeOne(state);
  return state;
}

void Engine::StopRoutine(const RoutineHandle& r) {
  // Only marks it. The routine may be stopping itself, and a coroutine frame must not be destroyed
  // while it runs; ResumeRoutines frees it later.
  if (r) r->stopped = true;
}

void Engine::StopRoutinesOf(Component* owner) {
  for (auto& r : routines_)
    if (r->owner.get() == owner) r->stopped = true;
}

void Engine::ResumeOne(const RoutineHandle& r) {
  // Resuming a coroutine that is already running is undefined, and its own code can lead back
  // here.
  if (r->Finished() || r->running) return;
  r->running = true;
  // None matches no case in ResumeRoutines, so the wait that has just ended cannot wake the
  // routine again.
  r->handle.promise().wait = WaitKind::None;
  r->handle.resume();
  r->running = false;
  // The promise keeps what the body threw. It is taken out, the routine is marked stopped, and the
  // exception is thrown again only because ReportThrown needs a current one.
  if (auto error = r->handle.promise().error) {
    r->handle.promise().error = nullptr;
    r->stopped = true;
    try {
      std::rethrow_exception(error);
    } catch (...) {
      ReportThrown("a routine", r->owner.get(), "Unknown exception in a routine");
    }
  }
}

// Called twice a frame: with false between Update and LateUpdate for frame, time and condition
// waits, and with true after drawing for EndOfFrame waits only.
void Engine::ResumeRoutines(bool endOfFrame) {
  long long frame = Time::frameCount();
  // Routines started during this pass are left out; StartRoutine has already run them to their
  // first wait.
  size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy, because a resumed routine may start another one and make the vector reallocate.
    RoutineHandle r = routines_[i];
    if (r->Finished()) continue;
    Component* owner = r->owner.get();
    // An inactive owner ends its routines for good; they do not continue when it is activated
    // again.
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      r->stopped = true;
      continue;
    }
    auto& p = r->handle.promise();
    bool ready = false;
    if (endOfFrame) {
      ready = p.wait == WaitKind::EndOfFrame;
    } else if (p.frame < frame) {
      // Reached only for waits from an earlier frame, so a wait begun in this frame lasts at least
      // until the next.
      switch (p.wait) {
        case WaitKind::NextFrame: ready = true; break;
        // The small tolerance absorbs rounding in the summed clock: at 1.99999995 a wait until 2
        // is over, not one frame late.
        case WaitKind::GameTime: ready = Time::time() + 1e-7 >= p.until; break;
        case WaitKind::RealTime: ready = Time::unscaledTime() + 1e-7 >= p.until; break;
        case WaitKind::Until: {
          bool ok = false;
          // A condition that throws leaves `ok` false and is asked again next frame. A missing
          // condition counts as met.
          SafeCall("routine condition", owner, [&] { ok = !p.condition || p.condition(); });
          ready = ok;
          break;
        }
        default: break;
      }
    }
    if (ready) ResumeOne(r);
  }
  // Frees finished and stopped routines in one sweep, skipping a running one. The handle is
  // emptied because callers may still hold the shared state.
  std::erase_if(routines_, [](const RoutineHandle& r) {
    if (!r->Finished() || r->running) return false;
    if (r->handle) {
      r->handle.destroy();
      r->handle = {};
    }
    return true;
  });
}

// --- frame -------------------------------------------------------------------------

bool Engine::ReadInput(float& realDelta) {
  InputSnapshot snap;
  if (input_)
    input_->Poll(snap);
  else if (backend_)
    backend_->Poll(snap);
  Input::SetSnapshot(snap);
  if (backend_) screenSize_ = glm::vec2(backend_->ScreenSize());
  if (snap.redraw) presentedOnce_ = false;
  if (snap.background && !hidden_) {
    // Hidden means paused: the save on the way out, then not a frame, a
    // timer or a sound until the app is shown again.
    hidden_ = true;
    Services::Audio().SetPaused(true);
    NotifyPause(true);
  }
  if (snap.foreground && hidden_) {
    hidden_ = false;
    Services::Audio().SetPaused(false);
    NotifyPause(false);
    // The time away is not play time, and the picture the screen kept is gone.
    realDelta = std::min(realDelta, options_.step);
    presentedOnce_ = false;
  }
  return !hidden_;
}

// A pointer is read once a frame, and a quick finger covers several objects
// between two reads. Every object under the path from the last position to
// this one is entered in turn, as it would be with a finer sampling.
template <class MoveHover>
void Engine::HoverAlong(glm::vec2 from, glm::vec2 to, PointerEvent& ev, MoveHover&& moveHover) {
  constexpr float kSpacing = 4;  // pixels between two samples of the path
  constexpr int kMaxSamples = 512;
  const float length = glm::length(to - from);
  // A move of 10 pixels gives ceil(2.5) = 3 samples, at 1/3, 2/3 and the end. No movement still
  // gives one, so an object that moved under a resting pointer is noticed. Past 2048 pixels the
  // cap of 512 applies and the spacing grows.
  const int samples = std::clamp(static_cast<int>(std::ceil(length / kSpacing)), 1, kMaxSamples);
  std::vector<glm::vec2> points;
  points.reserve(static_cast<size_t>(samples));
  for (int i = 1; i <= samples; ++i) points.push_back(from + (to - from) * (static_cast<float>(i) / samples));

  std::vector<GameObject*> ui;
  if (IUiLayer* layer = GetUiLayer())
    layer->Raycast(points, screenSize_, ui);
  else
    ui.assign(points.size(), nullptr);
  std::vector<BoxCollider*> world;
  RaycastWorld(points, world);
  // The whole path is hit-tested before any handler runs. Refs are kept because a handler may
  // destroy an object further along. The UI wins over the world at each point.
  std::vector<Ref<GameObject>> targets;
  for (size_t i = 0; i < points.size(); ++i)
    targets.emplace_back(ui[i] ? ui[i] : world[i] ? &world[i]->gameObject() : nullptr);

  for (size_t i = 0; i < points.size(); ++i) {
    GameObject* target = targets[i].get();
    // An earlier enter handler may have put this one out of reach.
    if (targets[i] && (!target || !target->activeInHierarchy())) continue;
    ev.position = points[i];
    moveHover(target);
  }
}

GameObject* Engine::HitAt(glm::vec2 position) {
  if (IUiLayer* ui = GetUiLayer())
    if (GameObject* g = ui->Raycast(position, screenSize_)) return g;
  if (BoxCollider* c = RaycastWorld(position)) return &c->gameObject();
  return nullptr;
}

void Engine::Track(PointerTrack& track, glm::vec2 position, bool down, bool held, bool up, bool clicks) {
  PointerEvent ev{position, nullptr};
  auto moveHover = [&](GameObject* now) {
    if (now == track.hover.get()) return;
    if (GameObject* old = track.hover.get()) {
      ev.target = old;
      SendTo<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(ev); });
    }
    track.hover = Ref<GameObject>(now);
    if (now) {
      ev.target = now;
      SendTo<IPointerEnterHandler>(now, [&](IPointerEnterHandler& h) { h.OnPointerEnter(ev); });
    }
  };

  if (clicks && !down && FollowDrag(track, position, up)) {
    track.last = position;
    return;
  }
  if (down || held) {
    if (down)
      moveHover(HitAt(position));
    else
      HoverAlong(track.last, position, ev, moveHover);
    if (down) {
      // The hit may have been destroyed by an enter handler; take it from the hover.
      GameObject* target = track.hover.get();
      track.press = Ref<GameObject>(target);
      track.pressedAt = position;
      track.mayDrag = clicks && target && HandlerOwner<IDragHandler>(target);
      if (target) {
        ev.target = target;
        SendTo<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(ev); });
      }
    }
  }
  if (up) {
    GameObject* pressed = track.press.get();
    GameObject* under = HitAt(position);
    if (pressed) {
      ev.target = pressed;
      SendTo<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(ev); });
      GameObject* clickOwner = clicks ? HandlerOwner<IPointerClickHandler>(pressed) : nullptr;
      if (clickOwner && under && HandlerOwner<IPointerClickHandler>(under) == clickOwner)
        SendTo<IPointerClickHandler>(clickOwner, [&](IPointerClickHandler& h) { h.OnPointerClick(ev); });
    }
    track.press.reset();
    moveHover(nullptr);
  }
  track.last = position;
}

float Engine::DragThreshold() const {
  const glm::vec2 screen = ScreenSize();
  return std::max(2.0f, 0.02f * std::min(screen.x, screen.y));
}

bool Engine::FollowDrag(PointerTrack& track, glm::vec2 position, bool up) {
  PointerEvent ev{position, nullptr, position - track.last};
  if (track.dragging) {
    // A handler destroyed mid-drag ends the drag quietly; the finger still owns the pointer until it lifts.
    if (Component* c = track.drag.get(); c && c->isActiveAndEnabled()) {
      auto* handler = dynamic_cast<IDragHandler*>(c);
      ev.target = &c->gameObject();
      SafeCall("drag", c, [&] {
        if (up)
          handler->OnEndDrag(ev);
        else if (ev.delta != glm::vec2(0))
          handler->OnDrag(ev);
      });
    }
    if (up) {
      track.dragging = false;
      track.drag.reset();
      track.press.reset();
      track.hover.reset();
    }
    return true;
  }
  if (!track.mayDrag || up || glm::length(position - track.pressedAt) < DragThreshold()) return false;
  track.mayDrag = false;
  GameObject* pressed = track.press.get();
  ev.delta = position - track.pressedAt;
  for (GameObject* o = pressed; o && !track.dragging; o = o->Parent())
    for (size_t i = 0; i < o->Components().size() && !track.dragging; ++i) {
      Component* c = o->Components()[i].get();
      auto* h = dynamic_cast<IDragHandler*>(c);
      if (!h || !c->isActiveAndEnabled()) continue;
      ev.target = o;
      bool taken = false;
      SafeCall("drag", c, [&] { taken = h->OnBeginDrag(ev); });
      if (taken) {
        track.dragging = true;
        track.drag = Ref<Component>(c);
      }
    }
  if (!track.dragging) return false;
  // The press is over: it lets go of its look and clicks nothing on release.
  PointerEvent let{position, pressed};
  if (pressed) SendTo<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(let); });
  if (GameObject* hovered = track.hover.get()) {
    let.target = hovered;
    SendTo<IPointerExitHandler>(hovered, [&](IPointerExitHandler& h) { h.OnPointerExit(let); });
  }
  track.press.reset();
  track.hover.reset();
  return true;
}

void Engine::DispatchPointer() {
  const InputSnapshot& snap = Input::Snapshot();
  if (snap.pointerDown || snap.pointerHeld || snap.pointerUp)
    Track(primary_, snap.pointer, snap.pointerDown, snap.pointerHeld, snap.pointerUp, true);
  // Every other finger presses, enters and leaves as the primary pointer does,
  // so a pop-it takes several fingers; only the primary one clicks, so two
  // buttons are never pressed at once.
  std::erase_if(fingers_, [&](const auto& entry) {
    return std::none_of(snap.touches.begin(), snap.touches.end(),
                        [&](const Touch& t) { return t.id == entry.first && !t.primary; });
  });
  for (const Touch& t : snap.touches) {
    if (t.primary) continue;
    auto [it, isNew] = fingers_.try_emplace(t.id);
    Track(it->second, t.position, t.began || isNew, !t.ended, t.ended, false);
    if (t.ended) fingers_.erase(it);
  }
}

void Engine::RunStarts() {
  // The size is read again each round, so a component queued by another one's Start is started in
  // the same pass.
  for (size_t i = 0; i < starts_.size(); ++i)
    if (Component* c = starts_[i].get()) c->Advance(Component::LifeStep::Start);
  starts_.clear();
}

void Engine::RunUpdates(bool late) {
  // Components registered during the pass wait for the next one.
  size_t count = updates_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = updates_[i];
    // Skips slots blanked by UnregisterUpdate and components whose Start has not run yet.
    if (!c || !c->started_) continue;
    try {
      if (late)
        c->LateUpdate();
      else
        c->Update();
    } catch (...) {
      ReportThrown(late ? "LateUpdate" : "Update", c, "Unknown exception in Update of " + c->gameObject().name);
    }
  }
  if (updatesDirty_) {
    std::erase(updates_, nullptr);
    // Each component stores its own index, so slots are renumbered after compaction: when slot 1
    // of 0, 1, 2 is dropped, the component from slot 2 moves to 1.
    for (size_t i = 0; i < updates_.size(); ++i) updates_[i]->updateSlot_ = static_cast<int>(i);
    updatesDirty_ = false;
  }
}

void Engine::DestroyNow(GameObject* o) {
  // Every OnDisable of the tree before its OnDestroy, children inside their
  // parent, while every object is still reachable.
  std::function<void(GameObject&)> farewell = [&](GameObject& g) {
    for (size_t i = 0; i < g.components_.size(); ++i) g.components_[i]->Advance(Component::LifeStep::Leave);
    for (size_t i = 0; i < g.children_.size(); ++i) farewell(*g.children_[i]);
    for (size_t i = 0; i < g.components_.size(); ++i) g.components_[i]->Advance(Component::LifeStep::End);
  };
  // Set before the first hook runs, so the hooks already see the object as being destroyed.
  o->destroying_ = true;
  farewell(*o);
  // The owner gives the object up first; the whole tree is then freed at one known point, after
  // its hooks.
  std::unique_ptr<GameObject> owned = o->DetachFromOwner();
  owned.reset();
}

void Engine::ProcessDestroys() {
  // Destroy calls made by OnDestroy hooks are handled in the same pass.
  for (size_t guard = 0; guard < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++guard) {
    // Taken out of the member first, because the hooks called below may queue more while this list
    // is walked.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& ref : components) {
      Component* c = ref.get();
      // Null when the component is already gone, for example queued twice or freed with its
      // object.
      if (!c) continue;
      GameObject& g = c->gameObject();
      c->Advance(Component::LifeStep::End);
      std::erase_if(g.components_, [c](auto& p) { return p.get() == c; });
    }
    auto objects = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& ref : objects)
      if (GameObject* o = ref.get()) DestroyNow(o);
  }
}

void Engine::ReplaceScene(int buildIndex) {
  std::string name;
  const SceneManager::Builder* builder = BuildListBuilder(buildIndex, &name);
  // An unknown index leaves the current scene untouched, as nothing has been torn down yet.
  if (!builder) return;
  // Objects that teardown hooks create in the dying scene die with it.
  for (int guard = 0; guard < 8 && !active_->roots_.empty(); ++guard) {
    // Copied first, since each DestroyNow takes its object out of roots_.
    std::vector<GameObject*> roots;
    for (auto& r : active_->roots_) roots.push_back(r.get());
    for (GameObject* r : roots) DestroyNow(r);
  }
  // Forgets starts of the destroyed objects but keeps those of persistent ones still waiting.
  starts_.erase(std::remove_if(starts_.begin(), starts_.end(), [](auto& r) { return !r.get(); }), starts_.end());
#if defined(__GLIBC__)
  // The whole old scene was just freed: give its pages back, or the holes it
  // leaves stay resident under the next scene, level after level.
  malloc_trim(0);
#endif
  active_ = std::make_unique<Scene>(name, buildIndex);
  // An empty builder is allowed and gives an empty scene. If it throws, whatever it had built by
  // then stays as the active scene.
  if (*builder) {
    try {
      (*builder)(*active_);
    } catch (const std::exception& e) {
      Log::Error("Scene '" + name + "' failed to build: " + e.what());
    }
  }
  Services::Audio().OnSceneChanged();
  try {
    SceneManager::sceneLoaded().Emit(*active_);
  } catch (...) {
    ReportThrown(("the scene-loaded notice of '" + name + "'").c_str(), nullptr);
  }
}

void Engine::ProcessLoad() {
  // A plain load goes first, and async loads make no progress in that frame.
  if (pendingLoad_ >= 0) {
    int index = pendingLoad_;
    pendingLoad_ = -1;
    ReplaceScene(index);
    return;
  }
  if (asyncLoads_.empty()) return;
  auto op = asyncLoads_.front();
  // Only the front load counts down. With framesLeft 3 and progress 0, the first frame adds 0.9/3
  // = 0.3, the second 0.9/2 = 0.45 for 0.75, and the third switches the scene.
  --op->framesLeft;
  if (op->framesLeft > 0) {
    // Progress stops short at 0.9 until the scene is switched in, so a bar never
    // reads full before the load is done.
    op->progress = std::min(0.9f, op->progress + 0.9f / static_cast<float>(op->framesLeft + 1));
    return;
  }
  // Removed before the switch, because the builder or a scene-loaded listener may request another
  // load; `op` keeps this one alive.
  asyncLoads_.erase(asyncLoads_.begin());
  ReplaceScene(op->buildIndex);
  op->progress = 1.0f;
  op->isDone = true;
}

void Engine::BuildFrame(RenderList& list) {
  list.Clear();
  list.size = glm::ivec2(screenSize_);
  // The world's camera sets its own; a hidden world leaves the same one each
  // frame, or two lists in turn would never compare equal.
  list.clear = RenderList{}.clear;
  if (IUiLayer* ui = GetUiLayer()) ui->Render(list, screenSize_, Text());
  // Screens that paint the whole target hide what lies under them: the world
  // behind full-screen panels is neither projected nor drawn.
  if (!HidesTarget(list.ui, screenSize_)) RenderWorld(list);
}

namespace {

// Past this long without a change the picture is still, and the loop wakes
// only this often (or at once for input) to see whether anything started.
constexpr double kStillAfterSeconds = 0.5;
constexpr double kStillPeriod = 1.0 / 8;
// A picture whose every part moves slower than this share of the target's
// height a second (a pulse, a slow float) is drawn at the slower rate, where
// each step is still a pixel or two.
constexpr float kDriftScreensPerSecond = 0.035f;
constexpr double kDriftPeriod = 1.0 / 12;

bool InputActive(const InputSnapshot& in, glm::vec2 lastPointer) {
  return in.pointerDown || in.pointerHeld || in.pointerUp || !in.keysDown.empty() || !in.keysHeld.empty() ||
         in.background || in.foreground || in.pointer != lastPointer;
}

}  // namespace

void Engine::FollowPicture(bool same, float shift, float realDelta) {
  const InputSnapshot& in = Input::Snapshot();
  const bool input = InputActive(in, pacedPointer_);
  pacedPointer_ = in.pointer;
  stillSeconds_ = same && !input ? stillSeconds_ + std::max(realDelta, 0.0f) : 0.0;
  const float height = static_cast<float>(std::max(presented_.size.y, 1));
  drifting_ = !same && !input && shift >= 0 && realDelta > 0 && shift / realDelta <= kDriftScreensPerSecond * height;
}

double Engine::FramePeriod() const {
  const double frame = 1.0 / std::max(1, Application::TargetFrameRate());
  if (stillSeconds_ >= kStillAfterSeconds) return std::max(frame, kStillPeriod);
  if (drifting_) return std::max(frame, kDriftPeriod);
  return frame;
}

bool Engine::FrameDue(double now) const {
  // A host's frames come at the screen's rate, give or take a little.
  constexpr double kSlack = 0.002;
  return !ticked_ || now - tickStart_ >= FramePeriod() - kSlack;
}

void Engine::Step(float realDelta) {
  if (!ReadInput(realDelta)) return;
  Time::BeginFrame(realDelta);
  // Service reports are game code too: one that throws is reported like a
  // hook, and the reports queued behind it run next frame.
  try {
    MainThreadQueue::Drain();
  } catch (...) {
    ReportThrown("a main-thread task", nullptr);
  }
  DispatchPointer();
  RunStarts();
  RunUpdates(false);
  ResumeRoutines(false);
  TweenService::Update(Time::deltaTime(), Time::unscaledDeltaTime());
  Services::Audio().Update(Time::unscaledDeltaTime());
  RunUpdates(true);
  if (options_.render && backend_) {
    BuildFrame(frame_);
    // A frame that shows exactly what the last one showed is not drawn again:
    // an idle menu then costs almost nothing, which phones' batteries notice.
    const bool first = !presentedOnce_;
    const bool same = !first && frame_ == presented_;
    const float shift = same ? 0.0f : first ? -1.0f : LargestShift(presented_, frame_);
    if (!same) {
      if (first)
        backend_->Present(frame_);
      else
        backend_->PresentOver(frame_, presented_);
      std::swap(frame_, presented_);
      presentedOnce_ = true;
    }
    FollowPicture(same, shift, realDelta);
  }
  ResumeRoutines(true);
  ProcessDestroys();
  ProcessLoad();
}

bool Engine::Tick(const std::function<bool()>& frameHook) {
  float dt = options_.step;
  if (backend_ && !options_.headless) {
    tickStart_ = backend_->Now();
    if (!ticked_) lastTick_ = tickStart_;
    // A stall (a dragged window, a debugger) is not made up for; a pause the
    // loop chose itself, while the picture rested, is.
    const double longest = std::max(0.1, FramePeriod() * 1.25);
    dt = static_cast<float>(std::clamp(tickStart_ - lastTick_, 0.0, longest));
    lastTick_ = tickStart_;
  }
  ticked_ = true;
  Step(dt);
  bool go = !Input::Snapshot().quit && !Application::QuitRequested();
  if (go && frameHook) go = frameHook();
  return go;
}

void Engine::Run(const std::function<bool()>& frameHook) {
  while (Tick(frameHook)) {
    if (backend_ && !options_.headless) {
      const double period = FramePeriod();
      // A slower pace ends early for input: a touch is answered at once.
      if (period > 1.0 / std::max(1, Application::TargetFrameRate()))
        backend_->WaitForInputUntil(tickStart_ + period);
      else
        backend_->WaitUntil(tickStart_ + period);
    }
  }
  NotifyQuit();
}

void Engine::NotifyQuit() {
  ForEachObject([](GameObject& o) {
    for (size_t i = 0; i < o.Components().size(); ++i) {
      Component* c = o.Components()[i].get();
      if (c->HearsNotices()) SafeCall("OnApplicationQuit", c, [c] { c->OnApplicationQuit(); });
    }
  });
}

void Engine::NotifyPause(bool paused) {
  ForEachObject([paused](GameObject& o) {
    for (size_t i = 0; i < o.Components().size(); ++i) {
      Component* c = o.Components()[i].get();
      if (c->HearsNotices()) SafeCall("OnApplicationPause", c, [c, paused] { c->OnApplicationPause(paused); });
    }
  });
}

void Engine::Shutdown() {
  // Repeats because teardown hooks may create new objects, up to 8 rounds. The active scene's
  // roots go before the persistent ones. A second call finds nothing left, so the destructor may
  // follow an explicit Shutdown.
  for (int guard = 0; guard < 8 && (!active_->roots_.empty() || !persistent_->roots_.empty()); ++guard) {
    std::vector<GameObject*> roots;
    for (auto& r : active_->roots_) roots.push_back(r.get());
    for (auto& r : persistent_->roots_) roots.push_back(r.get());
    for (GameObject* r : roots) DestroyNow(r);
  }
  // Freed after the objects, whose hooks may still stop their routines. A running one is skipped,
  // as its frame is in use.
  for (auto& r : routines_)
    if (r->handle && !r->running) {
      r->handle.destroy();
      r->handle = {};
    }
  routines_.clear();
  updates_.clear();
  starts_.clear();
  asyncLoads_.clear();
  pendingLoad_ = -1;
}

}  // namespace engine
