/*
 * Checks the engine's object model by stepping whole frames and looking at what follows, from hook
 * order, deferred destruction and component lookup to scene loads and pointer hits on colliders.
 * The fixture gives each test a world and an event list, which the recording component reaches
 * through a global pointer set before the test and cleared after it. The pointer tests build
 * worlds of their own and aim in pixels worked out from the camera's height. The last test holds
 * the engine's class names against the C++ runtime's demangler.
 */
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Null outside the fixture's tests, so a Recorder elsewhere writes nothing.
std::vector<std::string>* g_events = nullptr;

// Writes every hook it receives, tagged with its object's name.
class Recorder : public Component {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    if (recordUpdates) Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  bool recordUpdates = true;

 private:
  void Note(const char* hook) {
    if (g_events) g_events->push_back(gameObject().name + "." + hook);
  }
};

class ObjectModelTest : public ::testing::Test {
 protected:
  void SetUp() override { g_events = &events; }
  // Runs before the members go, so hooks called while the world is torn down no longer reach the
  // list.
  void TearDown() override { g_events = nullptr; }
  std::vector<std::string> events;
  TestWorld world;
};

TEST_F(ObjectModelTest, HooksRunInOrderAcrossFramesAndActivation) {
  GameObject& o = GameObject::Create("a", nullptr, false);
  o.AddComponent<Recorder>();
  EXPECT_TRUE(events.empty()) << "an inactive object is not awoken";
  o.SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  world.Step();
  world.Step();
  // Switching off and on repeats OnDisable and OnEnable only; Awake and Start are not called a
  // second time.
  o.SetActive(false);
  o.SetActive(true);
  // Destruction waits for the end of the step, so the object gets one more Update before OnDisable
  // and OnDestroy.
  GameObject::Destroy(&o);
  world.Step();
  EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update",
                                              "a.OnDisable", "a.OnEnable", "a.Update", "a.OnDisable",
                                              "a.OnDestroy"}));
}

TEST_F(ObjectModelTest, ParentDeactivationReachesChildrenButNotInactiveOnes) {
  GameObject& parent = GameObject::Create("p");
  GameObject& child = GameObject::Create("c", &parent);
  GameObject& sleeper = GameObject::Create("s", &parent, false);
  child.AddComponent<Recorder>().recordUpdates = false;
  sleeper.AddComponent<Recorder>().recordUpdates = false;
  // Drops the child's Awake and OnEnable, which came as the component was added to an active
  // object.
  events.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  parent.SetActive(true);
  // The sleeper's own switch is off, so turning its parent off and on brings it no hook at all.
  EXPECT_EQ(events, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
}

TEST_F(ObjectModelTest, DestructionIsDeferredAndRefsGoAbsentTogether) {
  GameObject& parent = GameObject::Create("p");
  GameObject& child = GameObject::Create("c", &parent);
  Recorder& r = child.AddComponent<Recorder>();
  // Refs can still be asked after the step, when plain pointers to the destroyed objects would
  // dangle. Destroy is called on the parent alone; its child and the child's component go with it.
  Ref<GameObject> parentRef(parent), childRef(child);
  Ref<Recorder> compRef(r);
  GameObject::Destroy(&parent);
  EXPECT_TRUE(parentRef && childRef && compRef) << "still there until the end of the frame";
  world.Step();
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(compRef);
  EXPECT_EQ(GameObject::Find("c"), nullptr);
}

TEST_F(ObjectModelTest, ComponentLookupByExactAndDerivedClass) {
  struct Base : Component {};
  struct Derived : Base {};
  GameObject& o = GameObject::Create("o");
  GameObject& child = GameObject::Create("child", &o);
  Derived& d = child.AddComponent<Derived>();
  // Looks at the object alone, while the two lookups after it also search downwards and upwards;
  // the upward one begins with the object itself.
  EXPECT_EQ(o.GetComponent<Base>(), nullptr);
  EXPECT_EQ(o.GetComponentInChildren<Base>(), &d);
  EXPECT_EQ(child.GetComponentInParent<Derived>(), &d);
  EXPECT_EQ(world.engine().FindObjectOfType<Base>(), &d);
  child.SetActive(false);
  EXPECT_EQ(world.engine().FindObjectOfType<Base>(), nullptr);
  EXPECT_EQ(world.engine().FindObjectOfType<Base>(true), &d);
}

TEST_F(ObjectModelTest, WorldPlacementSurvivesReparenting) {
  GameObject& a = GameObject::Create("a");
  a.transform().SetPosition({2, 3, 0});
  a.transform().SetLocalEulerAngles({0, 0, 90});
  GameObject& b = GameObject::Create("b");
  b.transform().SetPosition({5, 5, 1});
  // Keeps the world position, so the local one is worked out: the offset from the parent is (3, 2,
  // 1), and undoing the parent's quarter turn gives (2, -3, 1).
  b.SetParent(&a, true);
  glm::vec3 p = b.transform().position();
  EXPECT_NEAR(p.x, 5, 1e-5);
  EXPECT_NEAR(p.y, 5, 1e-5);
  EXPECT_NEAR(p.z, 1, 1e-5);
  glm::vec3 local = b.transform().localPosition();
  EXPECT_NEAR(local.x, 2, 1e-5);  // rotated frame: world +y of 2 is local +x
  EXPECT_NEAR(local.y, -3, 1e-5);
  // Keeps the local numbers instead, so the former local x of 2 becomes the world x.
  b.SetParent(nullptr, false);
  EXPECT_NEAR(b.transform().position().x, 2, 1e-5);
}

TEST_F(ObjectModelTest, SurvivorOutlivesSceneLoadWhileSceneObjectsGo) {
  Ref<GameObject> survivor, local;
  SceneManager::AddToBuild("one", [&](Scene&) {
    GameObject& s = GameObject::Create("survivor");
    GameObject::DontDestroyOnLoad(&s);
    survivor = Ref<GameObject>(s);
    local = Ref<GameObject>(GameObject::Create("local"));
  });
  SceneManager::AddToBuild("two", [](Scene&) { GameObject::Create("fresh"); });
  SceneManager::LoadScene("one");
  world.Step();
  ASSERT_TRUE(survivor && local);
  SceneManager::LoadScene("two");
  world.Step();
  EXPECT_TRUE(survivor);
  EXPECT_FALSE(local);
  EXPECT_NE(GameObject::Find("fresh"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "two");
}

TEST_F(ObjectModelTest, BackgroundLoadRaisesProgressAndNotifiesOncePerLoad) {
  SceneManager::AddToBuild("a", [](Scene&) {});
  SceneManager::AddToBuild("b", [](Scene&) {});
  int loaded = 0;
  auto conn = SceneManager::sceneLoaded().Connect([&](Scene&) { ++loaded; });
  // The first round loads by name and the second by build index, where 1 is "b" again as the
  // second scene added. Loading the scene that is already active must count as a load of its own.
  for (int round = 0; round < 2; ++round) {
    auto op = round == 0 ? SceneManager::LoadSceneAsync("b") : SceneManager::LoadSceneAsync(1);
    ASSERT_TRUE(op);
    std::vector<float> seen;
    while (!op->isDone) {
      world.Step();
      seen.push_back(op->progress);
      // Ends the test instead of looping for ever if the load does not complete.
      ASSERT_LT(seen.size(), 100u);
    }
    EXPECT_GT(seen.size(), 2u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // The last value but one has to lie above the first, so progress climbs on the way and does
    // not just jump to 1 at the end.
    EXPECT_LT(seen[0], seen[seen.size() - 2]);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    EXPECT_EQ(loaded, round + 1);
  }
  // Further frames would show a notification that came late or twice.
  world.Step(5);
  EXPECT_EQ(loaded, 2);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "b");
}

TEST_F(ObjectModelTest, UnknownSceneLogsAndLoadsNothing) {
  SceneManager::LoadScene("nowhere");
  world.Step();
  EXPECT_TRUE(world.log().Contains("nowhere", LogLevel::Error));
}

TEST_F(ObjectModelTest, ExceptionInAHookIsOneErrorLineAndTheFrameGoesOn) {
  struct Thrower : Component {
    bool thrown = false;
    void Update() override {
      // Throws in the first of the two frames only, so a count of one means one line for one
      // exception.
      if (thrown) return;
      thrown = true;
      throw std::runtime_error("Too many (2) prefab singletons of type: x");
    }
  };
  GameObject::Create("t").AddComponent<Thrower>();
  GameObject::Create("r").AddComponent<Recorder>();
  world.Step(2);
  EXPECT_EQ(world.log().Count("Too many (2) prefab singletons of type: x"), 1);
  EXPECT_NE(std::find(events.begin(), events.end(), "r.Update"), events.end());
}

TEST_F(ObjectModelTest, MissingAssetGivesAnErrorLineAndNoText) {
  auto text = Assets::ReadText("no/such/asset.json");
  EXPECT_FALSE(text.has_value());
  EXPECT_TRUE(world.log().Contains("Asset not found: no/such/asset.json", LogLevel::Error));
}

TEST_F(ObjectModelTest, ObjectsAreFoundByNameOnlyWhileActive) {
  GameObject& o = GameObject::Create("kelvano.GameManager(Clone)");
  EXPECT_EQ(GameObject::Find("kelvano.GameManager(Clone)"), &o);
  o.SetActive(false);
  EXPECT_EQ(GameObject::Find("kelvano.GameManager(Clone)"), nullptr);
}

}  // namespace

namespace {

struct Pad : engine::Component, engine::IPointerDownHandler, engine::IPointerEnterHandler {
  int downs = 0, enters = 0;
  std::vector<std::string>* order = nullptr;
  void OnPointerDown(const engine::PointerEvent&) override { ++downs; }
  void OnPointerEnter(const engine::PointerEvent&) override {
    ++enters;
    if (order) order->push_back(gameObject().name);
  }
};

TEST(WorldPointerTest, CollidersUnderAFingerGetDownAndEnterWhileItSlides) {
  TestWorld world;
  GameObject& cam = GameObject::Create("camera");
  cam.transform().SetPosition({0, 0, -10});
  Camera& c = cam.AddComponent<Camera>();
  c.orthographicSize = 10;  // 20 units high: 64 px per unit on 1280 px
  std::vector<Pad*> pads;
  for (int i = 0; i < 3; ++i) {
    GameObject& p = GameObject::Create("pad" + std::to_string(i));
    p.transform().SetPosition({-3.0f + 3.0f * i, 0, 0});
    p.AddComponent<BoxCollider>();
    pads.push_back(&p.AddComponent<Pad>());
  }
  // Screen centre is world (0, 0); pad 0 is 3 units left = 192 px.
  world.PointerDown({360 - 192, 640});
  world.Step();
  // Moves 16 px, a quarter of a unit, per frame. The first move repeats the place of the press,
  // and a pad may lie under the finger for several frames, yet each counts one enter.
  for (float x = 360 - 192; x <= 360 + 192; x += 16) {
    world.PointerMove({x, 640});
    world.Step();
  }
  world.PointerUp();
  world.Step();
  EXPECT_EQ(pads[0]->downs, 1);
  EXPECT_EQ(pads[1]->downs, 0);
  for (Pad* p : pads) EXPECT_EQ(p->enters, 1);
  pads[1]->gameObject().GetComponent<BoxCollider>()->SetEnabled(false);
  world.Tap({360, 640});
  EXPECT_EQ(pads[1]->downs, 0) << "a disabled collider takes no press";
}

// Five pads in a row, 1.5 units apart with a gap between them, under an
// orthographic camera at 64 px per unit; screen centre is world (0, 0).
struct PadRow {
  TestWorld world;
  std::vector<Pad*> pads;
  std::vector<std::string> order;
  PadRow() {
    GameObject& cam = GameObject::Create("camera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().orthographicSize = 10;
    for (int i = 0; i < 5; ++i) {
      GameObject& p = GameObject::Create("pad" + std::to_string(i));
      p.transform().SetPosition({-3.0f + 1.5f * i, 0, 0});
      p.AddComponent<BoxCollider>();
      pads.push_back(&p.AddComponent<Pad>());
      // Points into this very PadRow, so a row has to stay where it was built.
      pads.back()->order = &order;
    }
  }
  static glm::vec2 At(float worldX, float worldY = 0) { return {360 + 64 * worldX, 640 + 64 * worldY}; }
};

TEST(WorldPointerTest, AFingerThatJumpsBetweenFramesEntersEveryColliderOnItsPathInPathOrder) {
  struct Case {
    float from, to;
    std::vector<std::string> expected;
  };
  // The last case starts and ends on inner pads, so the outermost two must stay out; the second
  // shows that the order follows the path and not the order of creation.
  for (const Case& c : {Case{-3, 3, {"pad0", "pad1", "pad2", "pad3", "pad4"}},
                        Case{3, -3, {"pad4", "pad3", "pad2", "pad1", "pad0"}},
                        Case{-1.5f, 1.5f, {"pad1", "pad2", "pad3"}}}) {
    PadRow row;
    row.world.PointerDown(PadRow::At(c.from));
    row.world.Step();
    row.world.PointerMove(PadRow::At(c.to));
    row.world.Step();
    row.world.PointerUp();
    row.world.Step();
    EXPECT_EQ(row.order, c.expected) << "from " << c.from << " to " << c.to;
  }
}

TEST(WorldPointerTest, APathThatMissesTheRowEntersNothing) {
  PadRow row;
  row.world.PointerDown(PadRow::At(-3, 2));
  row.world.Step();
  row.world.PointerMove(PadRow::At(3, 2));
  row.world.Step();
  EXPECT_TRUE(row.order.empty());
  // Goes straight onto the last pad, so pad4 is entered here and the long move back adds the other
  // four, without a second pad4.
  row.world.PointerMove(PadRow::At(3));
  row.world.Step();
  row.world.PointerMove(PadRow::At(-3));
  row.world.Step();
  row.world.PointerUp();
  row.world.Step();
  EXPECT_EQ(row.order, (std::vector<std::string>{"pad4", "pad3", "pad2", "pad1", "pad0"}));
}

}  // namespace


class GlobalWidget {};
namespace kelvano_names {
struct Outer {
  struct Inner {};
};
template <class A, int N, bool B>
struct Holder {};
}  // namespace kelvano_names

namespace {
// Sits in an unnamed namespace, whose part of the name must come out as the runtime writes it.
template <class... T>
struct Local {};
}  // namespace

// The names the game gives objects and log lines after their classes are read
// back by the game itself: they are to read as the C++ runtime's own reader
// has it, namespaces as dots, for every form a component's class takes.
TEST(FullTypeNameTest, ReadsClassNamesAsTheRuntimeDoes) {
  // Gives the expected name: demangled, with each "::" turned into a dot, so
  // kelvano_names::Outer::Inner becomes kelvano_names.Outer.Inner. Falls back to the mangled name
  // if demangling fails.
  const auto runtime = [](const std::type_info& type) {
    int status = 0;
    char* text = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && text ? text : type.name();
    // The demangler allocates the text with malloc, so it is freed here; freeing null does
    // nothing.
    std::free(text);
    std::string dotted;
    for (size_t i = 0; i < name.size(); ++i) {
      if (name.compare(i, 2, "::") == 0) {
        dotted += '.';
        ++i;
      } else {
        dotted += name[i];
      }
    }
    return dotted;
  };
  // Repeated types matter in this list because mangled names shorten them to back references, as
  // with Local<int> in the last entry; negative numbers, bools and nested templates have forms of
  // their own as well.
  const std::type_info* types[] = {
      &typeid(GameObject),
      &typeid(Recorder),
      &typeid(GlobalWidget),
      &typeid(kelvano_names::Outer::Inner),
      &typeid(kelvano_names::Holder<Recorder, 3, true>),
      &typeid(kelvano_names::Holder<const char*, -12, false>),
      &typeid(kelvano_names::Holder<std::vector<std::vector<int>>, 0, true>),
      &typeid(kelvano_names::Holder<std::vector<std::string>, 1, false>),
      &typeid(std::map<std::string, std::vector<GameObject*>>),
      &typeid(Local<GameObject, Component, GameObject&, const GameObject*, unsigned long long>),
      &typeid(Local<Local<int>, Local<Local<int>>, std::pair<Local<int>, kelvano_names::Outer>>),
  };
  for (const std::type_info* type : types) EXPECT_EQ(FullTypeName(*type), runtime(*type)) << type->name();
  // Spelled out, so these two names do not rest on the runtime's reader alone.
  EXPECT_EQ(FullTypeName<GameObject>(), "engine.GameObject");
  EXPECT_EQ(FullTypeName<kelvano_names::Outer::Inner>(), "kelvano_names.Outer.Inner");
}
