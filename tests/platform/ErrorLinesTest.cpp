// An exception never leaves a frame: whatever throws, in a hook, a routine or a
// service report, becomes its own error line with the text as thrown, then a
// debug line that says where it came from, and the frame goes on.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/MainThreadQueue.h"
#include "platform/Routine.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace error_lines {

// Throws from the one hook it is told to, once.
class Faulty : public Component {
 public:
  // The name must match one that a hook passes to Maybe, or be "a routine"; with anything else
  // nothing is thrown.
  explicit Faulty(std::string hook) : hook_(std::move(hook)) {}
  void Awake() override { Maybe("Awake"); }
  void OnEnable() override { Maybe("OnEnable"); }
  void Start() override {
    Maybe("Start");
    // Maybe has let Start pass in this case, since "a routine" is not the name of a hook.
    if (hook_ == "a routine") StartCoroutine(Throwing());
  }
  void Update() override { Maybe("Update"); }
  void LateUpdate() override { Maybe("LateUpdate"); }
  void OnDisable() override { Maybe("OnDisable"); }
  void OnDestroy() override { Maybe("OnDestroy"); }

 private:
  void Maybe(const char* hook) {
    if (hook_ != hook || thrown_) return;
    // Set before the throw, which leaves the function at once. Otherwise Update would throw in
    // each frame and the test's count of one error line would fail.
    thrown_ = true;
    throw std::runtime_error("Too many (2) prefab singletons of type: kelvano.GameManager");
  }
  Routine Throwing() {
    // Waiting a frame makes the throw happen when the routine is resumed, not inside the Start
    // that launched it.
    co_await NextFrame{};
    throw std::runtime_error("Too many (2) prefab singletons of type: kelvano.GameManager");
  }
  std::string hook_;
  bool thrown_ = false;
};

// Counts the frames it sees, to show the frame went on.
struct Ticker : Component {
  int updates = 0;
  void Update() override { ++updates; }
};

TEST(ErrorLines, AThrowingHookGivesItsOwnTextThenADebugLineNamingHookObjectAndComponent) {
  // These strings serve twice: they pick where Faulty throws, and they are the words expected
  // after "Thrown in" in the debug line.
  const char* hooks[] = {"Awake", "OnEnable", "Start", "Update", "LateUpdate", "OnDisable", "OnDestroy", "a routine"};
  for (const char* hook : hooks) {
    SCOPED_TRACE(hook);
    TestWorld world;
    Ticker& ticker = GameObject::Create("ticker").AddComponent<Ticker>();
    GameObject& board = GameObject::Create("Board");
    // Inactive at first, so Awake and OnEnable run at SetActive below, outside a frame, and must
    // be caught there too.
    GameObject& level = GameObject::Create("Level", &board, false);
    level.AddComponent<Faulty>(hook);
    level.SetActive(true);
    world.Step(3);
    // Destroying the parent takes Level with it, which is what brings on OnDisable and OnDestroy.
    // The step after it lets the destruction finish.
    GameObject::Destroy(&board);
    world.Step();

    const std::string text = "Too many (2) prefab singletons of type: kelvano.GameManager";
    const auto& lines = world.log().Lines();
    auto at = std::find_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(at->level, LogLevel::Error);
    // The debug line must follow its error directly, and this makes sure there is one before it is
    // read.
    ASSERT_NE(at + 1, lines.end());
    EXPECT_EQ((at + 1)->level, LogLevel::Debug);
    EXPECT_EQ((at + 1)->text, std::string("Thrown in ") + hook + " of error_lines.Faulty on object \"Board/Level\"");
    EXPECT_EQ(world.log().Count(text), 1);
    EXPECT_GE(ticker.updates, 3) << "the other components' frames went on";
  }
}

TEST(ErrorLines, AServiceReportThatThrowsStaysInsideTheFrameAndTheReportsBehindItRunNext) {
  TestWorld world;
  Ticker& ticker = GameObject::Create("ticker").AddComponent<Ticker>();
  // Brings the ticker to 1, so the 2 expected below stands for exactly one more frame.
  world.Step();
  std::vector<std::string> ran;
  MainThreadQueue::Post([&] { ran.push_back("first"); });
  MainThreadQueue::Post([] { throw std::runtime_error("ADS: Banner LoadAd FAILED: Code: 3"); });
  MainThreadQueue::Post([&] { ran.push_back("behind"); });
  EXPECT_NO_THROW(world.Step());
  // The throw ends the queue's work for this frame: "behind" is kept, not lost, and runs in the
  // next step.
  EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
  EXPECT_EQ(ticker.updates, 2) << "the frame of the report went on";
  EXPECT_TRUE(world.log().Contains("ADS: Banner LoadAd FAILED: Code: 3", LogLevel::Error));
  EXPECT_TRUE(world.log().Contains("Thrown in a main-thread task", LogLevel::Debug));
  world.Step();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "behind"}));
  // Nothing is left over, so the task that threw was not put back for another try.
  EXPECT_EQ(MainThreadQueue::Pending(), 0u);
}

TEST(ErrorLines, AnExceptionOfNoStandardTypeNamesTheHookInItsErrorLine) {
  struct Odd : Component {
    // An int carries no message to log, so the error line has to name the hook and the object
    // instead. There is no once-only flag here: it throws in the second step as well, next to the
    // queued task.
    void Update() override { throw 7; }
  };
  TestWorld world;
  GameObject::Create("odd").AddComponent<Odd>();
  world.Step();
  EXPECT_TRUE(world.log().Contains("Unknown exception in Update of odd", LogLevel::Error));
  MainThreadQueue::Post([] { throw 7; });
  EXPECT_NO_THROW(world.Step());
  EXPECT_TRUE(world.log().Contains("Unknown exception in a main-thread task", LogLevel::Error));
}

}  // namespace error_lines
