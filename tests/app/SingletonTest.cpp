/*
 * Pins down how a singleton finds, creates, keeps and loses its instance, mostly with the game
 * manager as the example. Instance returns the cached object if there is one, then looks for a
 * component in the scene, then for an object named after the class, and otherwise makes one.
 * IsAwake merely reports whether an instance is already held. The remaining tests cover two
 * instances at once, a scene reload, and event handlers left over from an earlier run.
 */
#include "core/Singleton.h"

#include <gtest/gtest.h>

#include <string>

#include "AppTestSupport.h"
#include "core/GameManager.h"
#include "platform/Engine.h"

namespace apptest {

// Lives in the game scene without surviving reloads, like the screen controller.
class SceneScreens : public kelvano::Singleton<SceneScreens> {};

// Reads the game manager once per frame; `reached` tells whether the read returned.
class ManagerReader : public engine::Component {
 public:
  void Update() override {
    // Comes first on purpose: if the lookup is abandoned, the two lines below are skipped and
    // reached keeps its value.
    kelvano::GameManager* got = &kelvano::GameManager::Instance();
    ++reached;
    last = got;
  }
  int reached = 0;
  kelvano::GameManager* last = nullptr;
};

using SingletonTest = AppTest;

TEST_F(SingletonTest, InstanceCreatesANamedObjectOnceAndKeepsIt) {
  world().LoadScene("empty", [](engine::Scene&) {});
  // Shows that the object does not exist beforehand, so the one found below was made by Instance.
  EXPECT_EQ(engine::GameObject::Find("kelvano.GameManager"), nullptr);

  kelvano::GameManager& first = kelvano::GameManager::Instance();
  EXPECT_EQ(first.gameObject().name, "kelvano.GameManager");
  EXPECT_EQ(engine::GameObject::Find("kelvano.GameManager"), &first.gameObject());
  EXPECT_EQ(&kelvano::GameManager::Instance(), &first);
  EXPECT_EQ(engine::Engine::Current()->FindObjectsOfType<kelvano::GameManager>().size(), 1u);
}

class SingletonByNameTest : public AppTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SingletonByNameTest, ObjectNamedAfterTheClassIsUsedAndGivenTheComponent) {
  world().LoadScene("empty", [](engine::Scene&) {});
  engine::GameObject& placed = engine::GameObject::Create(GetParam());
  // The placed object has the right name but no component yet, so a component found later was
  // added by the lookup.
  ASSERT_EQ(placed.GetComponent<kelvano::GameManager>(), nullptr);

  kelvano::GameManager& got = kelvano::GameManager::Instance();
  EXPECT_EQ(&got.gameObject(), &placed);
  EXPECT_EQ(placed.GetComponent<kelvano::GameManager>(), &got);
  // Rules out a second manager made on an object of its own beside the placed one.
  EXPECT_EQ(engine::Engine::Current()->FindObjectsOfType<kelvano::GameManager>().size(), 1u);
  EXPECT_EQ(&kelvano::GameManager::Instance(), &got);
}

// The lookup must accept the plain class name and the same name with "(Clone)" after it.
INSTANTIATE_TEST_SUITE_P(Names, SingletonByNameTest,
                         ::testing::Values("kelvano.GameManager", "kelvano.GameManager(Clone)"));

TEST_F(SingletonTest, TwoInstancesAbandonTheFirstReadThenTheFirstFoundIsKept) {
  kelvano::GameManager* a = nullptr;
  world().LoadScene("two managers", [&](engine::Scene&) {
    a = &engine::GameObject::Create("a").AddComponent<kelvano::GameManager>();
    engine::GameObject::Create("b").AddComponent<kelvano::GameManager>();
  });
  // The read is done from a component's Update, so giving it up ends that update and not the test.
  // The next Step can then try again.
  auto& reader = engine::GameObject::Create("reader").AddComponent<ManagerReader>();

  world().Step();
  EXPECT_EQ(reader.reached, 0) << "the read that found two must not return";
  EXPECT_EQ(ErrorLines("Too many (2) prefab singletons of type: kelvano.GameManager"), 1);

  world().Step();
  EXPECT_EQ(reader.reached, 1);
  // The object created first wins, so the creation order in the builder matters to this check.
  EXPECT_EQ(reader.last, a);
  EXPECT_EQ(ErrorLines("Too many (2) prefab singletons of type: kelvano.GameManager"), 1)
      << "later reads return the cached one without counting again";
}

TEST_F(SingletonTest, SceneSingletonIsFoundAnewAfterTheSceneIsLoadedAgain) {
  auto builder = [](engine::Scene&) { engine::GameObject::Create("screens").AddComponent<SceneScreens>(); };
  world().LoadScene("screens", builder);
  SceneScreens* old = &SceneScreens::Instance();
  // The reload destroys the object behind old, and a new one could even get the same address. The
  // Ref can still be asked whether its object is alive.
  engine::Ref<SceneScreens> oldRef(old);

  engine::SceneManager::LoadScene("screens");
  world().Step();
  ASSERT_FALSE(oldRef.IsAlive());
  SceneScreens& now = SceneScreens::Instance();
  EXPECT_TRUE(SceneScreens::IsAwake());
  // An object made by Instance would carry the class name, so the name "screens" shows where this
  // one came from.
  EXPECT_EQ(now.gameObject().name, "screens") << "the reloaded scene's own one, not a made-up object";
  EXPECT_EQ(engine::Engine::Current()->FindObjectsOfType<SceneScreens>().size(), 1u);
}

TEST_F(SingletonTest, IsAwakeNeitherFindsNorCreates) {
  world().LoadScene("empty", [](engine::Scene&) {});
  EXPECT_FALSE(kelvano::GameManager::IsAwake());
  EXPECT_EQ(engine::GameObject::Find("kelvano.GameManager"), nullptr);

  engine::GameObject::Create("placed").AddComponent<kelvano::GameManager>();
  EXPECT_FALSE(kelvano::GameManager::IsAwake()) << "a manager in the scene that nobody read yet";
  // Called for its effect alone: it finds the placed manager and keeps it, which turns IsAwake
  // true.
  kelvano::GameManager::Instance();
  EXPECT_TRUE(kelvano::GameManager::IsAwake());
}

// A handler left connected by one run (its objects long gone) is never called
// by the next run's instances; the events start empty with every engine.
TEST(SingletonRunTest, ActivationHandlersEndWithTheirRun) {
  // Declared outside both worlds, because the handlers refer to it and it must outlive them.
  int calls = 0;
  {
    testing_support::TestWorld first;
    // Release gives up the returned connection, so the handler stays connected after this
    // statement.
    SceneScreens::OnActivated().Connect([&calls](bool) { ++calls; }).Release();
    SceneScreens::onActivated().Connect([&calls](bool, const std::type_info&) { ++calls; }).Release();
    SceneScreens::Instance();
    EXPECT_EQ(calls, 2) << "both events are raised when the instance is enabled";
  }
  // Reset after the first world has ended, so that nothing raised during its teardown counts
  // against the second.
  calls = 0;
  testing_support::TestWorld second;
  EXPECT_TRUE(SceneScreens::OnActivated().Empty());
  EXPECT_TRUE(SceneScreens::onActivated().Empty());
  EXPECT_FALSE(SceneScreens::IsAwake());
  SceneScreens::Instance();
  EXPECT_EQ(calls, 0);
}

}  // namespace apptest
