// The order of hooks along every path that moves a component through its
// lifecycle: activation, enabling, AddComponent, Destroy and scene loads, with
// hooks that themselves change what they are being told about.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Scene.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

using Events = std::vector<std::string>;

// Declared ahead because Action takes a Scripted& while the class itself holds a Script by value,
// so Script has to be complete before Scripted is.
class Scripted;
using Action = std::function<void(Scripted&)>;

// What a Scripted component does inside its hooks, set when it is added (an
// active object wakes it before AddComponent returns).
struct Script {
  // An empty action means the hook is only noted. The {} initialisers let a case name just the
  // hook it scripts, as in Script{.start = ...}.
  Action awake{}, enable{}, start{}, disable{}, destroy{};
  // Keeps an action from firing again when its own effects, or the world's teardown, bring the
  // same hook round a second time.
  bool once = true;  // each action runs the first time its hook comes only
};

// Notes every hook as "<object>.<hook>" and runs its script.
class Scripted : public Component {
 public:
  // The list is borrowed and has to outlive the world, since the world's teardown still calls
  // hooks that write to it.
  Scripted(Events* events, Script script = {}) : events_(events), script_(std::move(script)) {}
  void Awake() override { Hook("Awake", script_.awake); }
  void OnEnable() override { Hook("OnEnable", script_.enable); }
  void Start() override { Hook("Start", script_.start); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Hook("OnDisable", script_.disable); }
  void OnDestroy() override { Hook("OnDestroy", script_.destroy); }
  void OnApplicationQuit() override { Note("OnApplicationQuit"); }
  void OnApplicationPause(bool paused) override {
    Note(paused ? "OnApplicationPause(true)" : "OnApplicationPause(false)");
  }

 private:
  // Only the object's name is used, so two components on one object write identical entries and
  // are told apart by count and position alone.
  void Note(const std::string& hook) { events_->push_back(gameObject().name + "." + hook); }
  // The note is written before the action runs, so whatever the action sets off is listed after
  // the hook that caused it.
  void Hook(const char* hook, Action& action) {
    Note(hook);
    if (!action) return;
    // The action is run from a copy because clearing the member destroys the stored callable.
    // Clearing comes before the call, so a hook re-entered from inside the action finds nothing
    // left to run.
    Action run = action;
    if (script_.once) action = nullptr;
    run(*this);
  }
  Events* events_;
  Script script_;
};

struct Case {
  const char* name;
  // Builds and drives the objects; `world` steps frames as the case needs.
  std::function<void(TestWorld& world, Events& events)> run;
  // Compared as a whole, so an extra, missing or repeated hook fails the case just as a wrong
  // order does. Entries beginning with "--" are markers pushed by the case itself, to show which
  // call produced which hooks.
  Events expected;
};

const Case kCases[] = {
    {"AddComponent on an active object wakes and enables at once, starts with the next frame",
     [](TestWorld& w, Events& ev) {
       // The marker follows AddComponent directly, so Awake and OnEnable ahead of it prove that
       // both ran inside the call, and Start after it that it waited for the frame.
       GameObject::Create("a").AddComponent<Scripted>(&ev);
       ev.push_back("--frame");
       w.Step();
     },
     {"a.Awake", "a.OnEnable", "--frame", "a.Start", "a.Update"}},

    {"a component added during another's Start takes part in that same frame",
     [](TestWorld& w, Events& ev) {
       GameObject& b = GameObject::Create("b");
       // Adding to b in the middle of a's Start wakes and enables the new component on the spot.
       // Its Start still comes before a.Update, so the frame finishes all pending starts,
       // including late ones, before the first update.
       GameObject::Create("a").AddComponent<Scripted>(
           &ev, Script{.start = [&ev, &b](Scripted&) { b.AddComponent<Scripted>(&ev); }});
       ev.push_back("--frame");
       w.Step();
       ev.push_back("--frame");
       w.Step();
     },
     {"a.Awake", "a.OnEnable", "--frame", "a.Start", "b.Awake", "b.OnEnable", "b.Start", "a.Update", "b.Update",
      "--frame", "a.Update", "b.Update"}},

    {"added to an inactive object it sleeps until the object is activated",
     [](TestWorld& w, Events& ev) {
       // The null parent makes a root object and false creates it inactive. The step before the
       // marker leaves no entry, which shows that a frame passes the sleeper by.
       GameObject& a = GameObject::Create("a", nullptr, false);
       a.AddComponent<Scripted>(&ev);
       w.Step();
       ev.push_back("--activate");
       a.SetActive(true);
       w.Step();
     },
     {"--activate", "a.Awake", "a.OnEnable", "a.Start", "a.Update"}},

    {"switched off inside its Awake it is never enabled, and starts when switched on",
     [](TestWorld& w, Events& ev) {
       // AddComponent returns with the component already off. No OnDisable is expected either,
       // because that hook answers only an OnEnable that took place.
       Scripted& s = GameObject::Create("a").AddComponent<Scripted>(
           &ev, Script{.awake = [](Scripted& self) { self.SetEnabled(false); }});
       w.Step();
       ev.push_back("--enable");
       s.SetEnabled(true);
       w.Step();
     },
     {"a.Awake", "--enable", "a.OnEnable", "a.Start", "a.Update"}},

    {"switched off and on again inside its Awake it is enabled once",
     [](TestWorld& w, Events& ev) {
       // Awake finishes before the enabled state is acted on, so only its final value counts: off
       // then on gives one OnEnable and no OnDisable.
       GameObject::Create("a").AddComponent<Scripted>(&ev, Script{.awake = [](Scripted& self) {
         self.SetEnabled(false);
         self.SetEnabled(true);
       }});
       w.Step();
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update"}},

    {"an object deactivated by its own Awake enables nothing, its children stay asleep",
     [](TestWorld& w, Events& ev) {
       // Built inactive so that all three components are in place before the first Awake; on an
       // active object the first would wake before the others existed.
       GameObject& a = GameObject::Create("a", nullptr, false);
       a.AddComponent<Scripted>(&ev, Script{.awake = [](Scripted& self) { self.gameObject().SetActive(false); }});
       a.AddComponent<Scripted>(&ev);
       GameObject::Create("child", &a).AddComponent<Scripted>(&ev);
       a.SetActive(true);
       w.Step();
       ev.push_back("--activate");
       // The first component woke in the earlier attempt, so it is now only enabled. The second,
       // and then the child's, get Awake followed by their own OnEnable. No frame follows, hence
       // no Start.
       a.SetActive(true);
     },
     {"a.Awake", "--activate", "a.OnEnable", "a.Awake", "a.OnEnable", "child.Awake", "child.OnEnable"}},

    {"switched off and on before its first frame it starts once",
     [](TestWorld& w, Events& ev) {
       Scripted& s = GameObject::Create("a").AddComponent<Scripted>(&ev);
       // The component is still waiting for its Start here. Going off and on must neither lose
       // that pending start nor queue a second one.
       s.SetEnabled(false);
       s.SetEnabled(true);
       w.Step();
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start", "a.Update"}},

    {"destroyed during its OnEnable it is disabled and destroyed at the frame's end, never started",
     [](TestWorld& w, Events& ev) {
       // Destroy only marks the object, so OnEnable returns normally, but the mark already keeps
       // Start and Update away in the coming frame. The second of the two frames checks that
       // nothing follows OnDestroy.
       GameObject::Create("a").AddComponent<Scripted>(
           &ev, Script{.enable = [](Scripted& self) { GameObject::Destroy(&self.gameObject()); }});
       w.Step(2);
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}},

    {"an OnDisable that reactivates its object leaves the other components enabled",
     [](TestWorld& w, Events& ev) {
       GameObject& a = GameObject::Create("a");
       // Runs in the middle of a.SetActive(false). Once a is active again the outer deactivation
       // has to stop, or b would be disabled under an active parent.
       a.AddComponent<Scripted>(&ev, Script{.disable = [](Scripted& self) { self.gameObject().SetActive(true); }});
       GameObject& b = GameObject::Create("b", &a);
       b.AddComponent<Scripted>(&ev);
       w.Step();
       ev.push_back("--deactivate");
       a.SetActive(false);
       ev.push_back("--frame");
       // a left and rejoined the set of enabled components while b stayed in it, so b now updates
       // first.
       w.Step();
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update", "b.Update", "--deactivate",
      "a.OnDisable", "a.OnEnable", "--frame", "b.Update", "a.Update"}},

    {"destroying a tree disables all of it before anything is destroyed, children inside their parent",
     [](TestWorld& w, Events& ev) {
       GameObject& p = GameObject::Create("p", nullptr, false);
       p.AddComponent<Scripted>(&ev);
       GameObject::Create("c", &p).AddComponent<Scripted>(&ev);
       // Its own inactive flag keeps it asleep when p is activated, so it contributes no entry,
       // not even OnDestroy.
       GameObject::Create("asleep", &p, false).AddComponent<Scripted>(&ev);
       p.SetActive(true);
       w.Step();
       ev.push_back("--destroy");
       // The tree still gets the updates of the frame in which destruction is asked for. After
       // them OnDisable runs parent first and OnDestroy child first, so a child's OnDestroy can
       // still count on its parent.
       GameObject::Destroy(&p);
       w.Step();
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.Start", "c.Start", "p.Update", "c.Update", "--destroy",
      "p.Update", "c.Update", "p.OnDisable", "c.OnDisable", "c.OnDestroy", "p.OnDestroy"}},

    {"a component destroyed alone leaves its siblings running",
     [](TestWorld& w, Events& ev) {
       GameObject& a = GameObject::Create("a");
       Scripted& first = a.AddComponent<Scripted>(&ev);
       a.AddComponent<Scripted>(&ev);
       w.Step();
       ev.push_back("--destroy");
       // Passing a component instead of its object ends that component alone. Two updates in the
       // frame of the request and one in the next show that it went at the frame's end.
       GameObject::Destroy(&first);
       w.Step();
       ev.push_back("--frame");
       w.Step();
     },
     {"a.Awake", "a.OnEnable", "a.Awake", "a.OnEnable", "a.Start", "a.Start", "a.Update", "a.Update", "--destroy",
      "a.Update", "a.Update", "a.OnDisable", "a.OnDestroy", "--frame", "a.Update"}},

    {"a scene load ends the old scene's objects and wakes the new ones, which start next frame",
     [](TestWorld& w, Events& ev) {
       w.LoadScene("one", [&ev](Scene&) {
         GameObject& o = GameObject::Create("old", nullptr, false);
         o.AddComponent<Scripted>(&ev);
         o.SetActive(true);
       });
       ev.push_back("--load");
       // The frame that carries out the load first runs in full for the old scene, which is why
       // old.Start and old.Update come after the marker. Only when the old object is gone is the
       // new one built.
       w.LoadScene("two", [&ev](Scene&) {
         GameObject& n = GameObject::Create("new", nullptr, false);
         n.AddComponent<Scripted>(&ev);
         n.SetActive(true);
       });
       ev.push_back("--frame");
       w.Step();
     },
     {"old.Awake", "old.OnEnable", "--load", "old.Start", "old.Update", "old.OnDisable", "old.OnDestroy", "new.Awake",
      "new.OnEnable", "--frame", "new.Start", "new.Update"}},

    {"a component of a destroyed object that never woke gets no hook at all",
     [](TestWorld& w, Events& ev) {
       // OnDestroy is owed only to a component that had its Awake, and this object is never
       // activated.
       GameObject& a = GameObject::Create("a", nullptr, false);
       a.AddComponent<Scripted>(&ev);
       GameObject::Destroy(&a);
       w.Step();
     },
     {}},
};

TEST(LifecycleTest, HooksComeInOrderAlongEveryPath) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Outlives the world in the inner scope, whose teardown still writes hooks here.
    Events events;
    {
      TestWorld world;
      c.run(world, events);
      // The world's teardown ends what is left; only the case's own part counts.
      Events seen = events;
      EXPECT_EQ(seen, c.expected);
    }
  }
}

TEST(LifecycleTest, QuitAndPauseReachOnlyComponentsThatAreEnabledAndActive) {
  Events events;
  TestWorld world;
  GameObject::Create("on").AddComponent<Scripted>(&events);
  // Each object below is excluded for a different reason: this one is active but its component is
  // off, "asleep" was deactivated after waking, "child" is inactive only through its parent, and
  // "never" did not wake at all.
  GameObject::Create("off").AddComponent<Scripted>(&events).SetEnabled(false);
  GameObject& asleep = GameObject::Create("asleep");
  asleep.AddComponent<Scripted>(&events);
  asleep.SetActive(false);  // awoken once, then deactivated
  GameObject& parent = GameObject::Create("parent", nullptr, false);
  GameObject::Create("child", &parent).AddComponent<Scripted>(&events);
  GameObject::Create("never", nullptr, false).AddComponent<Scripted>(&events);
  world.Step();
  // Drops the hooks from setup and the first frame, leaving only what the three notifications
  // produce.
  events.clear();
  world.engine().NotifyPause(true);
  world.engine().NotifyPause(false);
  world.engine().NotifyQuit();
  EXPECT_EQ(events, (Events{"on.OnApplicationPause(true)", "on.OnApplicationPause(false)", "on.OnApplicationQuit"}));
}

}  // namespace
