#pragma once
// Scene objects and components.
//
// A Scene owns its root objects; an object owns its components and children.
// Everyone else holds an engine::Ref<T>, a weak handle that reads as absent once
// its object is destroyed. Raw pointers live only inside one call.
//
// Hooks, as the frame loop calls them:
//   Awake      once, when the object is first active in the hierarchy (at once
//              when added to an active object)
//   OnEnable   each time the component becomes enabled and active in hierarchy
//   Start      once, before the first Update it takes part in (next frame start)
//   Update     each frame while enabled and active
//   LateUpdate each frame after routines and tweens
//   OnDisable  when it stops being enabled-and-active (also before OnDestroy)
//   OnDestroy  when destroyed (end of the frame of Destroy, or with its scene),
//              only if it was ever awoken
//   OnApplicationQuit, OnApplicationPause
//              only while enabled and active in hierarchy, like Update: a
//              component asleep has had its OnDisable, which is where it saves
//
// All of these but Update, LateUpdate and the notices are delivered by one
// transition, Component::Advance, whatever asked for it: activation, enabling,
// AddComponent, Destroy, a scene load or the engine's shutdown.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class GameObject;
class Component;
class Scene;
class Engine;
struct RoutineState;
class Routine;

namespace detail {
struct Life {};
}  // namespace detail

// Base of everything a Ref can point at.
class Object {
 public:
  Object() : life_(std::make_shared<detail::Life>()) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  const std::shared_ptr<detail::Life>& LifeToken() const { return life_; }

 private:
  std::shared_ptr<detail::Life> life_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = static_cast<const Object*>(p)->LifeToken();
  }
  Ref(T& p) : Ref(&p) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return life_.expired() ? nullptr : ptr_; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool IsAlive() const { return get() != nullptr; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }
  // Identity compare; two absent refs are equal.
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
  }
  bool operator==(const T* p) const { return get() == p; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<detail::Life> life_;
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 p) { localPosition_ = p; }
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat q) { localRotation_ = q; }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 s) { localScale_ = s; }
  // Degrees, applied z, then x, then y (the usual game-engine order).
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 position() const;
  void SetPosition(glm::vec3 world);
  glm::quat rotation() const;
  void SetRotation(glm::quat world);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  glm::vec3 lossyScale() const;

  glm::mat4 LocalMatrix() const;
  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const;

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  static glm::quat EulerToQuat(glm::vec3 degrees);
  static glm::vec3 QuatToEuler(glm::quat q);

 private:
  GameObject* owner_;
  glm::vec3 localPosition_{0, 0, 0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1, 1, 1};
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Hooks; see the top of this file.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Routines belong to this component: they stop when its object is deactivated
  // or destroyed. The routine runs at once up to its first wait.
  std::shared_ptr<RoutineState> StartCoroutine(Routine routine);
  void StopCoroutine(const std::shared_ptr<RoutineState>& routine);
  void StopAllCoroutines();
  // Runs `action` after `seconds` of game time, unless the object is
  // deactivated or destroyed first.
  void Invoke(std::function<void()> action, float seconds);

 private:
  friend class GameObject;
  friend class Engine;

  // Where the object model wants a component's lifecycle to be.
  enum class LifeStep {
    Settle,  // awake and enabled exactly as far as its object and `enabled` allow now
    Start,   // the Start queue's turn: Start once, if still enabled and active
    Leave,   // its object is going: routines stop, OnDisable if owed
    End,     // Leave, then OnDestroy once if it was ever awoken
  };
  // The one lifecycle transition: delivers the hooks that take the component
  // from where it is to `step`, in order, each at most once. A hook may change
  // activity or flags; each guard is read again after the hook before it.
  void Advance(LifeStep step);
  // Notices are for components that get Update.
  bool HearsNotices() const { return enabledCalled_; }

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool ended_ = false;          // OnDestroy delivered: nothing more, ever
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable still owed
  int updateSlot_ = -1;         // index in the engine's update list
};

// Pointer events for UI elements and world colliders. A handler on the hit
// object or any of its parents receives them (the nearest one wins).
struct PointerEvent {
  glm::vec2 position{0, 0};  // pixels, y up
  GameObject* target = nullptr;
  glm::vec2 delta{0, 0};  // drags only: moved since the last drag event, pixels
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& e) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& e) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEvent& e) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEvent& e) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& e) = 0;
};

// A press that moves further than Engine::DragThreshold from where it went
// down becomes a drag. The nearest handler from the pressed object up that
// takes it (OnBeginDrag returns true) follows the pointer until it is lifted;
// the press itself is let go at once (pointer up, and no click on release),
// so a list dragged under a finger flips none of its switches. Only the
// primary pointer drags.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  // `e.delta` is the whole move from the press; false leaves the drag to a handler further up.
  virtual bool OnBeginDrag(const PointerEvent& e) = 0;
  virtual void OnDrag(const PointerEvent& e) = 0;
  virtual void OnEndDrag(const PointerEvent& e) = 0;
};

class GameObject final : public Object {
 public:
  // Creates an object (active) at the root of the active scene, or under
  // `parent` with local placement zero. Scene builders create objects inactive,
  // set their components' scene data, then activate them.
  static GameObject& Create(std::string name, GameObject* parent = nullptr, bool active = true);
  // Marks for destruction at the end of the frame; children go with it.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);
  // The first object active in hierarchy with this name, in any loaded scene.
  static GameObject* Find(std::string_view name);
  // Keeps a root object (or the root of this object) alive across scene loads.
  static void DontDestroyOnLoad(GameObject* object);

  ~GameObject() override;

  std::string name;
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool IsDestroying() const { return destroying_; }

  GameObject* Parent() const { return parent_; }
  // `worldPositionStays`: keep world placement (true) or keep local values.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const { return children_.at(index).get(); }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  GameObject* FindChild(std::string_view name) const;  // direct child by name
  Scene* scene() const { return scene_; }
  GameObject* Root();

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    AttachComponent(std::move(owned));
    return ref;
  }
  // Exact class or derived.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = As<T>(c.get())) out.push_back(t);
    return out;
  }
  // A component as T, or null. A final class has no subclasses, so the exact
  // type decides: the drawing and the board look up renderers of a thousand
  // objects a frame, and a cast through the class tree cost more than the rest.
  template <class T>
  static T* As(Component* c) {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
      return typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
    else
      return dynamic_cast<T*>(c);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;
  GameObject(std::string n, Scene* scene);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = As<T>(c.get())) out.push_back(t);
    for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }
  void AttachComponent(std::unique_ptr<Component> component);
  void SetScene(Scene* scene);
  // Settles every component of this object and its active children after an
  // activation change.
  void PropagateActivation();
  std::unique_ptr<GameObject> DetachFromOwner();

  Transform transform_;
  bool activeSelf_ = true;
  bool destroying_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// A short readable name for a component class, used by lookups by name
// ("kelvano.GameManager"). Classes may specialise it; the default strips the
// C++ namespace separator into a dot.
std::string FullTypeName(const std::type_info& type);
template <class T>
std::string FullTypeName() {
  return FullTypeName(typeid(T));
}

}  // namespace engine
