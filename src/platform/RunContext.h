#pragma once
// The state of one run, in one place. Each Engine owns a fresh RunContext for
// its whole life, so nothing a run changed (a seed, a data folder, a scene list,
// a template, a switched-off log) is still there when the next Engine starts.
//
// The static facades (Time, Random, Assets, Application, PlayerPrefs,
// SceneManager, Templates, Input and the log switches) keep their call shape
// and reach this state through RunContext::Current(): the current Engine's
// context, or, while no Engine exists (command-line tools, start-up before the
// engine is made, tests of loaders), the process's standby context. That one
// accessor is the only way to the run state; nothing else keeps a static of it.
//
// It is one of the game's two ways to reach something from anywhere, kept for
// state that is no scene component: it is one per run and the facades need it
// without an engine being passed around. The other way, for scene components
// reached by class, is RunInstance below (Singleton<T> in the game).
//
// Left outside on purpose: the log's sinks (observers of the output like
// stderr itself; tests attach them before an engine exists), the main-thread
// queue (SDK threads post into it at any time; each Engine empties it), the
// termination flag (written by a signal handler) and the service slots (the
// composition root installs process-long services in them).
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/Templates.h"

namespace engine {

struct TimeState {
  float delta = 0, unscaledDelta = 0;
  double time = 0, unscaledTime = 0;
  float scale = 1;
  long long frames = 0;
};

struct AppState {
  std::string dataPath;
  bool dataPathSet = false;
  SystemLanguage language = SystemLanguage::English;
#ifdef KELVANO_DEVELOPMENT_BUILD
  bool development = true;
#else
  bool development = false;
#endif
  int targetFps = 60;
  bool neverSleep = false;
  float dpi = 160.0f;
  SafeAreaInsets safeArea;
  bool quit = false;
};

struct AssetState {
  std::string root;
  Assets::Reader reader;
};

struct PrefsState {
  std::string loadedFrom;
  bool loaded = false;
  bool dirty = false;
  // The file's name leads to something that is not a regular file: nothing is read or written.
  bool refused = false;
  std::map<std::string, int> values;
};

struct SceneRegistry {
  struct Entry {
    std::string name;
    SceneManager::Builder builder;
  };
  std::vector<Entry> build;
  Signal<Scene&> loaded;
};

// Read by whatever thread writes a line, hence atomics.
struct LogSwitches {
  std::atomic<bool> enabled{true};
  std::atomic<bool> verbose{false};
  std::atomic<bool> echo{true};
};

struct RunContext {
  RunContext();
  RunContext(const RunContext&) = delete;
  RunContext& operator=(const RunContext&) = delete;

  TimeState time;
  std::mt19937_64 random;  // seeded from the device unless --seed asks for a replay
  AppState app;
  AssetState assets;
  PrefsState prefs;
  SceneRegistry scenes;
  std::map<std::string, Templates::Factory> templates;
  LogSwitches log;
  InputSnapshot input;
  bool textInput = false;  // a text field wants typed text
  // Views that own the back key now (Input::TakeBackKey), and whether one did
  // at any moment of this frame.
  std::vector<const void*> backKeyOwners;
  bool backKeyOwnedThisFrame = false;

  // One S for this run, made on first use: state that a subsystem keeps for the
  // length of a run (the tween system, the game's held singletons and their
  // events) without a static of its own, so it is as fresh as the rest.
  template <class S>
  S& Keep() {
    // The slot number is S's for the whole process (an index, not state);
    // what it holds is this run's.
    static const std::size_t slot = NewKeepSlot();
    if (kept_.size() <= slot) kept_.resize(slot + 1);
    if (!kept_[slot]) kept_[slot] = std::make_shared<S>();
    return *static_cast<S*>(kept_[slot].get());
  }

  // The run state of the current engine, else the standby context. The one
  // way to it: every facade and every held singleton goes through here.
  static RunContext& Current();

 private:
  static std::size_t NewKeepSlot();
  std::vector<std::shared_ptr<void>> kept_;
};

// The one component of class T that this run holds, for code that reaches a
// scene component by its class. Weak: it reads as absent once its object is
// destroyed (a scene change), and every new run starts with it empty. The
// game's singletons are all held here; what differs is only whether a read
// makes one when none is held (Singleton<T>::Instance) or answers null (the
// ad controllers, which need their scene data and are never made on demand).
template <class T>
class RunInstance {
 public:
  static T* Get() { return Held().get(); }
  static void Set(T* instance) { Held() = Ref<T>(instance); }

 private:
  static Ref<T>& Held() { return RunContext::Current().Keep<Ref<T>>(); }
};

}  // namespace engine
