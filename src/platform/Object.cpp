/*
 * Keeps a tree of objects whose world placement is worked out on demand by walking up the parents,
 * and drives the hooks of the components attached to them. Changes of activity, a new component
 * and an enabled flag switched after Awake all end in one settling step, which compares the wanted
 * state with flags kept on the component and calls the hooks still due. Ownership sits in vectors
 * of unique pointers, in a parent or in a scene's roots, so moving an object means taking it out
 * of one list and placing it in another before anything looks at it again. The last part turns
 * runtime type names into dotted class names.
 */
#include "platform/Object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace engine {

// --- Transform ----------------------------------------------------------------

glm::quat Transform::EulerToQuat(glm::vec3 d) {
  glm::vec3 r = glm::radians(d);
  // z first, then x, then y: q = qy * qx * qz
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

// Goes through a matrix and splits it in the same y, x, z order that EulerToQuat composes, so the
// rotation survives a round trip but the numbers may not. The x angle comes out of the split
// between -90 and 90: (100, 0, 0) reads back as about (80, 180, 180), and -30 reads back as 330.
glm::vec3 Transform::QuatToEuler(glm::quat q) {
  glm::mat4 m = glm::mat4_cast(glm::normalize(q));
  float x, y, z;
  glm::extractEulerAngleYXZ(m, y, x, z);
  glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    if (d[i] < 0) d[i] += 360.0f;
    // Adding 360 to a tiny negative angle rounds to exactly 360 in a float; this brings it back to
    // 0, so results stay below 360.
    if (d[i] >= 360.0f) d[i] -= 360.0f;
  }
  return d;
}

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { localRotation_ = EulerToQuat(degrees); }

Transform* Transform::parent() const {
  GameObject* p = owner_->Parent();
  return p ? &p->transform() : nullptr;
}

// Translation times rotation times scale: a point is scaled first, then turned, then moved.
glm::mat4 Transform::LocalMatrix() const {
  glm::mat4 m = glm::translate(glm::mat4(1), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

glm::mat4 Transform::LocalToWorld() const {
  glm::mat4 m = LocalMatrix();
  // Ancestors multiply from the left, nearest first, so the root's matrix is applied last. Nothing
  // is cached, and the cost grows with depth.
  for (GameObject* p = owner_->Parent(); p; p = p->Parent()) m = p->transform().LocalMatrix() * m;
  return m;
}

glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::position() const {
  // The object's own rotation and scale do not move its origin, so the parent's matrix applied to
  // the local position is enough.
  if (!owner_->Parent()) return localPosition_;
  return glm::vec3(owner_->Parent()->transform().LocalToWorld() * glm::vec4(localPosition_, 1));
}

void Transform::SetPosition(glm::vec3 world) {
  if (!owner_->Parent()) {
    localPosition_ = world;
    return;
  }
  // The inverse needs a nonzero scale on every axis of every ancestor.
  localPosition_ = glm::vec3(owner_->Parent()->transform().WorldToLocal() * glm::vec4(world, 1));
}

glm::quat Transform::rotation() const {
  glm::quat q = localRotation_;
  for (GameObject* p = owner_->Parent(); p; p = p->Parent()) q = p->transform().localRotation_ * q;
  return q;
}

void Transform::SetRotation(glm::quat world) {
  GameObject* p = owner_->Parent();
  // World rotation is parent times local, so the parent's inverse goes on the left. With the
  // parent turned 90 degrees about y and a wanted 120 about y, the local rotation becomes 30.
  localRotation_ = p ? glm::inverse(p->transform().rotation()) * world : world;
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(EulerToQuat(degrees)); }

// Multiplies the scales axis by axis and ignores rotation, so it is exact only while no turned
// object sits below an unevenly scaled one. A local scale of 3 under a parent of 2 gives 6.
glm::vec3 Transform::lossyScale() const {
  glm::vec3 s = localScale_;
  for (GameObject* p = owner_->Parent(); p; p = p->Parent()) s *= p->transform().localScale_;
  return s;
}

// --- Component -------------------------------------------------------------------

Component::~Component() {
  if (updateSlot_ >= 0)
    if (Engine* e = Engine::Current()) e->UnregisterUpdate(this);
}

Transform& Component::transform() const { return gameObject_->transform(); }

// An object marked by Destroy counts as inactive here at once, although activeInHierarchy can
// still be true for it until it is removed. This keeps a queued Start from reaching it.
bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !gameObject_->IsDestroying();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before its first Awake the activation that wakes it reads the flag.
  if (gameObject_ && awoken_) Advance(LifeStep::Settle);
}

// Every flag is set before the hook it stands for, because a hook can call SetActive or SetEnabled
// and re-enter this method. The nested call then sees the step as taken and does not deliver it
// twice.
void Component::Advance(LifeStep step) {
  if (ended_ || !gameObject_) return;
  Engine* e = Engine::Current();
  auto enable = [&] {
    // Set before OnEnable so that a component switching itself off inside that hook still gets its
    // OnDisable; with the flag unset, disable would return early.
    enabledCalled_ = true;
    if (e) {
      e->RegisterUpdate(this);
      // A component switched off and on again before its first Start is queued again. The started_
      // test in the Start step lets just one of the entries through.
      if (!started_) e->QueueStart(this);
    }
    Engine::SafeCall("OnEnable", this, [this] { OnEnable(); });
  };
  auto disable = [&] {
    // No OnDisable is owed without an earlier OnEnable, so settling an inactive component again,
    // or End after Leave, calls nothing here.
    if (!enabledCalled_) return;
    enabledCalled_ = false;
    if (e) e->UnregisterUpdate(this);
    Engine::SafeCall("OnDisable", this, [this] { OnDisable(); });
  };
  switch (step) {
    case LifeStep::Settle:
      if (!gameObject_->activeInHierarchy()) {
        // Routines belong to the object's activity, not to the enabled flag.
        if (e) e->StopRoutinesOf(this);
        disable();
        return;
      }
      if (!awoken_) {
        awoken_ = true;
        Engine::SafeCall("Awake", this, [this] { Awake(); });
        // Awake may have deactivated the object or switched this off: the
        // guards below read the state it left.
        if (ended_) return;
      }
      if (enabled_ && gameObject_->activeInHierarchy()) {
        // A nested Settle from within Awake may have delivered OnEnable already.
        if (!enabledCalled_) enable();
      } else {
        disable();
      }
      return;
    case LifeStep::Start:
      // If the component was switched off while waiting, started_ stays false and the next
      // enabling queues Start again.
      if (started_ || !isActiveAndEnabled()) return;
      started_ = true;
      Engine::SafeCall("Start", this, [this] { Start(); });
      return;
    // Leave stops short of ended_, so the component can be settled and enabled again later. End
    // closes it for good, setting ended_ before OnDestroy so that nothing done in that hook can
    // restart the lifecycle.
    case LifeStep::Leave:
    case LifeStep::End:
      if (e) e->StopRoutinesOf(this);
      disable();
      if (step == LifeStep::Leave) return;
      ended_ = true;
      if (awoken_) Engine::SafeCall("OnDestroy", this, [this] { OnDestroy(); });
      return;
  }
}

// Depends on the object's activity and not on the enabled flag: a disabled component on an active
// object can still start routines. Without an engine or an active object the handle returned is
// empty.
RoutineHandle Component::StartCoroutine(Routine routine) {
  Engine* e = Engine::Current();
  if (!e) return {};
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" + (gameObject_ ? gameObject_->name : "") +
               "' is inactive!");
    return {};
  }
  return e->StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& routine) {
  if (Engine* e = Engine::Current()) e->StopRoutine(routine);
}

void Component::StopAllCoroutines() {
  if (Engine* e = Engine::Current()) e->StopRoutinesOf(this);
}

namespace {
// The parameters are taken by value because the coroutine outlives the call that starts it;
// references would dangle after the first wait.
Routine InvokeRoutine(std::function<void()> action, float seconds) {
  co_await Seconds{seconds};
  if (action) action();
}
}  // namespace

// On an inactive object StartCoroutine logs the error and the action is dropped, not postponed.
void Component::Invoke(std::function<void()> action, float seconds) {
  StartCoroutine(InvokeRoutine(std::move(action), seconds));
}

// --- GameObject ---------------------------------------------------------------------

GameObject::GameObject(std::string n, Scene* scene) : name(std::move(n)), transform_(this), scene_(scene) {}

// Components go before children, so a component's destructor still finds the child objects in
// place. No hooks run from here; OnDisable and OnDestroy have to be delivered through Advance
// beforehand.
GameObject::~GameObject() {
  // Children and components go with us; their destructors unregister themselves.
  components_.clear();
  children_.clear();
}

// A new object joins its parent's scene, or the active scene when it has no parent, which requires
// a running engine.
GameObject& GameObject::Create(std::string name, GameObject* parent, bool active) {
  Engine* e = Engine::Current();
  Scene* scene = parent ? parent->scene_ : &e->ActiveScene();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name), scene));
  GameObject& ref = *owned;
  // Written directly, without SetActive, since there are no components to settle yet.
  ref.activeSelf_ = active;
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(std::move(owned));
  } else {
    scene->roots_.push_back(std::move(owned));
  }
  return ref;
}

void GameObject::Destroy(GameObject* object) {
  if (!object || object->destroying_) return;
  // The mark keeps a second Destroy from queueing the object twice and hides it from Find straight
  // away, while the object itself stays in the tree until the queue is handled.
  object->destroying_ = true;
  if (Engine* e = Engine::Current()) e->QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
  if (!component) return;
  if (Engine* e = Engine::Current()) e->QueueDestroy(component);
}

GameObject* GameObject::Find(std::string_view name) {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  GameObject* found = nullptr;
  // The callback cannot stop the walk, so the test on `found` is what keeps the first match.
  e->ForEachObject([&](GameObject& o) {
    if (!found && o.name == name && o.activeInHierarchy() && !o.destroying_) found = &o;
  });
  return found;
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Engine* e = Engine::Current();
  GameObject* root = object->Root();
  Scene* target = &e->PersistentScene();
  if (root->scene_ == target) return;
  // Must come before SetScene: a root is looked up in the list of the scene it currently names.
  std::unique_ptr<GameObject> owned = root->DetachFromOwner();
  root->SetScene(target);
  target->roots_.push_back(std::move(owned));
}

GameObject* GameObject::Root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

// Hooks follow the activity in the hierarchy, not the object's own flag. Switching a child on
// under an inactive parent just stores the flag; the parent's activation settles it later.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  if (was != activeInHierarchy()) PropagateActivation();
}

void GameObject::PropagateActivation() {
  // Index loops: a hook may add components or children. Each component is
  // settled against the activity of this moment, so a hook that switches the
  // object back and forth leaves the rest in the right state.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->Advance(Component::LifeStep::Settle);
  for (size_t i = 0; i < children_.size(); ++i) {
    GameObject* child = children_[i].get();
    // A child that is itself switched off was inactive before and stays so, and its whole subtree
    // with it.
    if (child->activeSelf_) child->PropagateActivation();
  }
}

// The back pointer and the place in the list come before Settle, since Awake may run right here
// and use gameObject() or look up its own component. On an inactive object Awake waits for
// activation.
void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  if (activeInHierarchy()) c->Advance(Component::LifeStep::Settle);
}

// Hands ownership to the caller, who must put the object in another list, or it is destroyed with
// the returned pointer. scene_ is left as it was; the result is null if no owner holds the object.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  auto take = [this](std::vector<std::unique_ptr<GameObject>>& list) {
    auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> owned;
    if (it != list.end()) {
      owned = std::move(*it);
      list.erase(it);
    }
    return owned;
  };
  if (parent_) {
    auto owned = take(parent_->children_);
    parent_ = nullptr;
    return owned;
  }
  return scene_ ? take(scene_->roots_) : nullptr;
}

// Each object stores its own scene pointer, so a move has to reach all descendants.
void GameObject::SetScene(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->SetScene(scene);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // Walks from the new parent to the root. Accepting an object found on that path would make the
  // subtree own itself, cut off from any scene.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      Log::Error("SetParent: '" + name + "' cannot become a child of its own child '" + parent->name + "'");
      return;
    }
  // Read before detaching, because these values depend on the old chain of parents.
  glm::vec3 worldPos = transform_.position();
  glm::quat worldRot = transform_.rotation();
  glm::vec3 worldScale = transform_.lossyScale();
  bool was = activeInHierarchy();
  std::unique_ptr<GameObject> owned = DetachFromOwner();
  if (!owned) return;
  if (parent) {
    parent_ = parent;
    SetScene(parent->scene_);
    parent->children_.push_back(std::move(owned));
  } else {
    Scene* target = scene_ ? scene_ : &Engine::Current()->ActiveScene();
    SetScene(target);
    target->roots_.push_back(std::move(owned));
  }
  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    // Divides the old world scale by the new parent's: 6 under a parent of 2 becomes 3 locally. An
    // axis the parent flattens to zero gets 0 instead of a division by zero.
    glm::vec3 ps = parent ? parent->transform_.lossyScale() : glm::vec3(1);
    transform_.SetLocalScale(glm::vec3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                                       ps.z != 0 ? worldScale.z / ps.z : 0));
  }
  // Left to the end so that hooks see the final parent, scene and placement.
  if (was != activeInHierarchy()) PropagateActivation();
}

int GameObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

// The index is the final position, after removal. In A, B, C, D, moving A to 2 leaves B, C, D and
// inserts before D, giving B, C, A, D. Values outside the list are clamped to its ends.
void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int from = SiblingIndex();
  if (from < 0) return;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == from) return;
  auto owned = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(owned));
}

// The large index is clamped to the last position.
void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Unlike Find, this also returns inactive children; among equal names the first in sibling order
// wins.
GameObject* GameObject::FindChild(std::string_view n) const {
  for (auto& c : children_)
    if (c->name == n) return c.get();
  return nullptr;
}

namespace {

// Reads a class's name as typeid gives it (the C++ ABI's mangled spelling) back
// into C++: namespaces, anonymous namespaces, nested classes, template
// arguments of types, ints and bools, pointers, references and const. That is
// every form a component's or screen's class takes. The C++ runtime's own
// reader knows every C++ name, and was a larger part of the browser's download
// than anything else of the runtime; any other form here keeps the mangled text.
class MangledClassName {
 public:
  // Holds a view and no copy, so the text must outlive the reader. For "N6engine9ComponentE",
  // Nested reads "engine", then "Component", and yields "engine::Component".
  explicit MangledClassName(std::string_view text) : text_(text) {}

  // Text left over after a complete type counts as failure, so a half-understood name is not
  // accepted.
  bool Read(std::string& out) { return Type(out) && pos_ == text_.size(); }

 private:
  bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
  bool Eat(char c) {
    if (!Peek(c)) return false;
    ++pos_;
    return true;
  }

  // Builtins are not added to seen_, because the ABI gives them no back reference number.
  const char* Builtin() {
    static constexpr std::pair<char, const char*> kBuiltins[] = {
        {'v', "void"}, {'b', "bool"}, {'c', "char"}, {'a', "signed char"}, {'h', "unsigned char"},
        {'s', "short"}, {'t', "unsigned short"}, {'i', "int"}, {'j', "unsigned int"}, {'l', "long"},
        {'m', "unsigned long"}, {'x', "long long"}, {'y', "unsigned long long"}, {'f', "float"},
        {'d', "double"}, {'e', "long double"}, {'w', "wchar_t"}};
    if (pos_ >= text_.size()) return nullptr;
    for (const auto& [code, name] : kBuiltins)
      if (text_[pos_] == code) {
        ++pos_;
        return name;
      }
    if (text_.substr(pos_, 2) == "Ds" || text_.substr(pos_, 2) == "Di") {
      pos_ += 2;
      return text_[pos_ - 1] == 's' ? "char16_t" : "char32_t";
    }
    return nullptr;
  }

  bool Type(std::string& out) {
    if (const char* builtin = Builtin()) {
      out = builtin;
      return true;
    }
    if (Peek('P') || Peek('R') || Peek('O') || Peek('K')) {
      const char kind = text_[pos_++];
      std::string inner;
      if (!Type(inner)) return false;
      // The inner type is read and recorded first, so suffixes build outwards: "PKi" records "int
      // const", then "int const*".
      out = inner + (kind == 'P' ? "*" : kind == 'R' ? "&" : kind == 'O' ? "&&" : " const");
      seen_.push_back(out);
      return true;
    }
    if (Eat('N')) return Nested(out);
    // A name outside any namespace, one in std, or one seen before.
    if (Peek('S')) {
      bool isStd = false;
      if (!Seen(out, isStd)) return false;
      if (isStd) {
        std::string part;
        if (!Source(part)) return false;
        out = "std::" + part;
        seen_.push_back(out);
      }
    } else {
      if (!Source(out)) return false;
      seen_.push_back(out);
    }
    if (!Peek('I')) return true;
    if (!Arguments(out)) return false;
    // A template takes two entries, the bare name and then the name with its arguments: "3BoxIiE"
    // records "Box" and "Box<int>".
    seen_.push_back(out);
    return true;
  }

  bool Nested(std::string& out) {
    out.clear();
    bool first = true;
    while (!Eat('E')) {
      if (pos_ >= text_.size()) return false;
      if (Peek('I')) {
        if (first || !Arguments(out)) return false;
      } else if (Peek('S')) {
        bool isStd = false;
        if (!first || !Seen(out, isStd)) return false;
        first = false;
        continue;  // neither std nor a name seen before is a new one
      } else {
        std::string part;
        if (!Source(part)) return false;
        out = first ? part : out + "::" + part;
      }
      first = false;
      // Every prefix gets its own entry: "N6engine3BoxIiEE" records "engine", "engine::Box" and
      // "engine::Box<int>", in that order.
      seen_.push_back(out);
    }
    return !first;
  }

  // <length><identifier>
  bool Source(std::string& out) {
    size_t length = 0;
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
      length = length * 10 + static_cast<size_t>(text_[pos_++] - '0');
    // The length is checked against the remaining text before the identifier is cut out, so a
    // truncated name fails.
    if (pos_ == start || length == 0 || length > text_.size() - pos_) return false;
    const std::string_view id = text_.substr(pos_, length);
    pos_ += length;
    out = id.substr(0, 10) == "_GLOBAL__N" ? std::string("(anonymous namespace)") : std::string(id);
    return true;
  }

  // S_, S<base 36>_ (the names seen so far, in order), St (std) and the
  // abbreviations of std's allocator and strings.
  bool Seen(std::string& out, bool& isStd) {
    if (!Eat('S')) return false;
    if (Eat('t')) {
      isStd = true;
      out = "std";
      return true;
    }
    if (Eat('a')) return (out = "std::allocator"), true;
    if (Eat('b')) return (out = "std::basic_string"), true;
    if (Eat('s')) return (out = "std::string"), true;
    size_t index = 0;
    if (!Eat('_')) {
      while (pos_ < text_.size() && text_[pos_] != '_') {
        const char c = text_[pos_++];
        if (c >= '0' && c <= '9') index = index * 36 + static_cast<size_t>(c - '0');
        else if (c >= 'A' && c <= 'Z') index = index * 36 + static_cast<size_t>(c - 'A' + 10);
        else return false;
      }
      if (!Eat('_')) return false;
      // "S_" is entry 0, so numbered references sit one higher: "S0_" is 1, "SA_" is 11 and "S10_"
      // is 37.
      ++index;
    }
    if (index >= seen_.size()) return false;
    out = seen_[index];
    return true;
  }

  // I <argument>+ E, appended to `out` as "<a, b>"; a ">>" is written "> >".
  bool Arguments(std::string& out) {
    if (!Eat('I')) return false;
    out += '<';
    bool first = true;
    while (!Eat('E')) {
      // `first` is shared with the enclosing list, so commas run on across a pack: "IiJbfEE" gives
      // "<int, bool, float>", and an empty pack adds nothing.
      if (Eat('J')) {  // a parameter pack's arguments, written as the others
        while (!Eat('E'))
          if (!Argument(out, first)) return false;
      } else if (!Argument(out, first)) {
        return false;
      }
    }
    if (out.back() == '>') out += ' ';
    out += '>';
    return true;
  }

  bool Argument(std::string& out, bool& first) {
    if (pos_ >= text_.size()) return false;
    std::string argument;
    if (Eat('L')) {
      if (!Literal(argument)) return false;
    } else if (!Type(argument)) {
      return false;
    }
    out += (first ? "" : ", ") + argument;
    first = false;
    return true;
  }

  // L i <number> E or L b 0|1 E, after the L.
  bool Literal(std::string& out) {
    if (Eat('b')) {
      if (Eat('0')) out = "false";
      else if (Eat('1')) out = "true";
      else return false;
      return Eat('E');
    }
    if (!Eat('i')) return false;
    // A leading n is the minus sign: "Lin5E" comes out as "-5".
    out = Eat('n') ? "-" : "";
    const size_t start = pos_;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') out += text_[pos_++];
    return pos_ > start && Eat('E');
  }

  std::string_view text_;
  size_t pos_ = 0;
  // Position is meaning here: entries must be added in exactly the order the ABI numbers them. One
  // too many or too few would make later references resolve to a wrong name without any failure.
  std::vector<std::string> seen_;
};

}  // namespace

std::string FullTypeName(const std::type_info& type) {
  std::string name;
  // A failed read can leave part of a name behind, so the raw text replaces it. Double colons then
  // become dots, as in "engine.Component"; a single colon is kept.
  if (!MangledClassName(type.name()).Read(name)) name = type.name();
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += name[i];
    }
  }
  return out;
}

}  // namespace engine
