#pragma once
// The base of the game's managers: one component per class, reached from
// anywhere through Instance (found in the loaded scenes, else created) and
// IsAwake (exists, without creating).
//
// One of the game's two ways to reach something by class, chosen because a
// manager is a scene component: it has hooks, may be placed in a scene or made
// from a template, and dies with its scene unless it marks itself to survive.
// What it keeps per class (the cached instance, the two events) is held by the
// run (engine::RunInstance, RunContext::Keep), so a new engine finds no
// instance and no handler of the last one. The other way is the run context
// itself (platform/RunContext.h), for engine state that is no component.
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/RunContext.h"
#include "platform/Signal.h"
#include "platform/Templates.h"

namespace kelvano {

// Marks a singleton class that is made from a template when it is not found.
// Specialise PrefabOf<T> with `static constexpr bool has = true;` and a name
// ("" means the class's full name).
struct PrefabAttribute {
  PrefabAttribute() = default;
  explicit PrefabAttribute(std::string name) : _name(std::move(name)) {}
  const std::string& Name() const { return _name; }

 private:
  std::string _name;
};

template <class T>
struct PrefabOf {
  static constexpr bool has = false;
  static PrefabAttribute Attribute() { return {}; }
};

template <class T>
class Singleton : public engine::Component {
 public:
  static T& Instance() {
    if (T* alive = Held::Get()) return *alive;
    engine::Engine* e = engine::Engine::Current();
    T* found = e->FindObjectOfType<T>();
    Held::Set(found);
    if (found) {
      auto all = e->FindObjectsOfType<T>();
      if (all.size() > 1)
        throw std::runtime_error("Too many (" + std::to_string(all.size()) +
                                 ") prefab singletons of type: " + FullName());
      return *found;
    }
    const std::string name = FullName();
    engine::GameObject* object = engine::GameObject::Find(name);
    if (!object) object = engine::GameObject::Find(name + "(Clone)");
    if (!object && PrefabOf<T>::has) {
      // A template that fails to build is treated as not found.
      try {
        std::string prefab = PrefabOf<T>::Attribute().Name();
        if (prefab.empty()) prefab = name;
        if (engine::Templates::Has(prefab)) object = engine::Templates::Instantiate(prefab);
      } catch (...) {
        object = nullptr;
      }
    }
    if (!object) object = &engine::GameObject::Create(name);
    T* component = object->GetComponent<T>();
    if (!component) component = &object->AddComponent<T>();
    Held::Set(component);
    return *component;
  }

  static void SetInstance(T* instance) { Held::Set(instance); }
  static bool IsAwake() { return Held::Get() != nullptr; }

  static T& Activate(engine::GameObject* parent) {
    T& t = Instance();
    t.gameObject().SetActive(true);
    if (parent) t.gameObject().SetParent(parent, true);
    return t;
  }

  // Raised with (enable, the class) and (enable) when an instance is enabled or
  // disabled.
  static engine::Signal<bool, const std::type_info&>& onActivated() { return RunEvents().withType; }
  static engine::Signal<bool>& OnActivated() { return RunEvents().plain; }

  void OnEnable() override {
    if (!onActivated().Empty()) onActivated().Emit(true, typeid(T));
    if (!OnActivated().Empty()) OnActivated().Emit(true);
  }
  void OnDisable() override {
    if (!onActivated().Empty()) onActivated().Emit(false, typeid(T));
    if (!OnActivated().Empty()) OnActivated().Emit(false);
  }
  void OnApplicationQuit() override { Held::Set(nullptr); }

  void CloseWindowAndDestroy() { engine::GameObject::Destroy(&gameObject()); }

  static std::string FullName() { return engine::FullTypeName<T>(); }

 protected:
  void SetParent(const char* parentGOName) {
    if (!parentGOName) return;
    engine::GameObject* parent = engine::GameObject::Find(parentGOName);
    if (!parent) parent = &engine::GameObject::Create(parentGOName);
    gameObject().SetParent(parent, false);
  }

 private:
  using Held = engine::RunInstance<T>;
  struct Events {
    engine::Signal<bool, const std::type_info&> withType;
    engine::Signal<bool> plain;
  };
  static Events& RunEvents() { return engine::RunContext::Current().Keep<Events>(); }
};

}  // namespace kelvano
