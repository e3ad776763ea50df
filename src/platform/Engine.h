#pragma once
// The frame loop. One Engine exists at a time; the static facades (Time, Input,
// SceneManager, GameObject::Create ...) reach it through Engine::Current(), and
// the run state it owns (RunContext.h) through RunContext::Current().
//
// Phases of one frame (Step):
//   1. input snapshot; while the app is hidden (in the background) the frame
//      ends here: no clock, no hook, no routine, no tween, no drawing
//   2. clock: game and real deltas (a fixed step when headless or in tests);
//      main-thread queue (service reports) drained, guarded like a hook
//   3. pointer events to the UI element or world collider under the pointer
//   4. Start for components that have not started, then Update
//   5. routines waiting a frame, game or real seconds, or a condition
//   6. tweens and delayed calls
//   7. LateUpdate
//   8. drawing (when a backend is attached, or a capture was asked for)
//   9. routines waiting for the end of the frame
//  10. deferred destruction, then a pending scene load
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/RunContext.h"
#include "platform/Scene.h"

namespace engine {

struct EngineOptions {
  bool headless = false;       // simulated clock: every frame advances by `step`
  float step = 1.0f / 60.0f;   // the fixed step of a headless run
  bool render = true;          // build and present a render list each frame
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();
  // This run's state, made fresh with the engine.
  RunContext& Context() { return *context_; }

  // Input source and drawing target; both may be null (pure headless).
  void SetBackend(IBackend* backend);
  void SetInputSource(IInputSource* input);
  IBackend* Backend() const { return backend_; }
  ITextMeasurer& Text();
  glm::vec2 ScreenSize() const;
  void SetScreenSize(glm::vec2 size);  // for runs without a backend
  // How far a press moves (pixels) before it is a drag: 2 % of the screen's
  // shorter side, some 8 CSS pixels on a phone, well past a tap's wobble.
  float DragThreshold() const;

  // One frame with the given real-time delta (a headless run passes its step).
  void Step(float realDelta);
  // Runs frames until quit; paces to the target frame rate unless headless.
  // `frameHook` runs after every frame (autoplay, capture); return false to stop.
  void Run(const std::function<bool()>& frameHook = {});
  // One frame of Run without the pacing, for loops that the host paces (a
  // browser's animation frames). False once the game should end; the caller
  // then calls NotifyQuit.
  bool Tick(const std::function<bool()>& frameHook = {});

  // Builds a render list of the current state now, whatever `render` says.
  void BuildFrame(RenderList& list);
  // Seconds from the start of the last frame to the next one the loop should
  // run: the target frame period while things move or input comes in; longer
  // while the picture only drifts slowly, and longer still once it is still.
  double FramePeriod() const;
  // For a loop the host paces (a browser's animation frames): whether the
  // next frame is due at `now` (on the backend's clock).
  bool FrameDue(double now) const;
  const EngineOptions& Options() const { return options_; }

  // Ends every object: persistent and scene ones, with OnDisable / OnDestroy.
  void Shutdown();
  // Calls OnApplicationQuit / OnApplicationPause on every component that is
  // enabled and active in hierarchy (the ones that get Update).
  void NotifyQuit();
  void NotifyPause(bool paused);

  // --- used by the object model ---
  Scene& ActiveScene();
  Scene& PersistentScene() { return *persistent_; }
  void RegisterUpdate(Component* c);
  void UnregisterUpdate(Component* c);
  void QueueStart(Component* c);
  void QueueDestroy(GameObject* o);
  void QueueDestroy(Component* c);
  RoutineHandle StartRoutine(Component* owner, Routine routine);
  void StopRoutine(const RoutineHandle& r);
  void StopRoutinesOf(Component* owner);
  void RequestLoad(int buildIndex, std::shared_ptr<AsyncOperation> async);
  // Visits every object of the loaded scenes (persistent first), depth first.
  void ForEachObject(const std::function<void(GameObject&)>& visit);
  // Runs a hook; an exception becomes one error line and the frame goes on.
  static void SafeCall(const char* what, Component* c, const std::function<void()>& fn);
  // Inside a catch block: the error line with the exception's own text (the
  // game's fixed texts are thrown as they are), then a debug line naming the
  // hook, the object and the component it came from. `unknown` replaces the
  // line for an exception that is no std::exception.
  static void ReportThrown(const char* hook, const Component* c, const std::string& unknown = {});
  // Thrown in <hook> of <component class> on object "<parent>/<object>"
  static std::string ThrownWhere(const char* hook, const Component* c);

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    ForEachObject([&](GameObject& o) {
      if (found || (!includeInactive && !o.activeInHierarchy())) return;
      for (auto& c : o.Components())
        if (auto* t = dynamic_cast<T*>(c.get())) {
          found = t;
          return;
        }
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    ForEachObject([&](GameObject& o) {
      if (!includeInactive && !o.activeInHierarchy()) return;
      for (auto& c : o.Components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    });
    return out;
  }

 private:
  void RunStarts();
  void RunUpdates(bool late);
  void ResumeRoutines(bool endOfFrame);
  void ResumeOne(const RoutineHandle& r);
  // One pointer's presses, enters and leaves: the primary one, or a finger.
  struct PointerTrack {
    Ref<GameObject> press;
    Ref<GameObject> hover;
    glm::vec2 last{0, 0};  // where it was read last frame
    glm::vec2 pressedAt{0, 0};
    bool mayDrag = false;  // pressed, and not yet moved far enough to decide
    bool dragging = false;
    Ref<Component> drag;  // the handler that follows the pointer
  };
  // Starts a drag when the press has moved far enough; true while one runs.
  bool FollowDrag(PointerTrack& track, glm::vec2 position, bool up);
  void DispatchPointer();
  GameObject* HitAt(glm::vec2 position);
  void Track(PointerTrack& track, glm::vec2 position, bool down, bool held, bool up, bool clicks);
  template <class MoveHover>
  void HoverAlong(glm::vec2 from, glm::vec2 to, PointerEvent& ev, MoveHover&& moveHover);
  void ProcessDestroys();
  void ProcessLoad();
  void ReplaceScene(int buildIndex);
  void DestroyNow(GameObject* o);
  // False while the app is hidden: the frame is not run.
  bool ReadInput(float& realDelta);

  // First member: made before and gone after everything else of the run.
  std::unique_ptr<RunContext> context_;
  EngineOptions options_;
  IBackend* backend_ = nullptr;
  IInputSource* input_ = nullptr;
  std::unique_ptr<ITextMeasurer> estimate_;
  glm::vec2 screenSize_{720, 1280};
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::vector<Component*> updates_;
  bool updatesDirty_ = false;
  std::vector<Ref<Component>> starts_;
  std::vector<RoutineHandle> routines_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  int pendingLoad_ = -1;
  std::vector<std::shared_ptr<AsyncOperation>> asyncLoads_;
  RenderList frame_;
  RenderList presented_;  // what the backend shows now
  bool presentedOnce_ = false;
  // Pointer state for enter / exit / click: the primary pointer, and every
  // other finger by its number.
  PointerTrack primary_;
  std::map<long long, PointerTrack> fingers_;
  bool hidden_ = false;  // the app is in the background
  // How the picture has been changing, for the pace of the loop.
  void FollowPicture(bool same, float shift, float realDelta);
  double stillSeconds_ = 0;  // the picture has not changed for this long
  bool drifting_ = false;    // the last change was only a slow shift
  glm::vec2 pacedPointer_{0, 0};
  Engine* previous_ = nullptr;
  // Real-time clock of Tick.
  bool ticked_ = false;
  double lastTick_ = 0;
  double tickStart_ = 0;
};

}  // namespace engine
