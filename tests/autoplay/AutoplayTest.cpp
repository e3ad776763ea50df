// The autoplay's own parts: the finger that replaces the mouse in a window
// (the window's events must still arrive, or an autoplay could never be
// closed), and a run that cannot finish.
#include <gtest/gtest.h>

#include <sstream>

#include "app/Autoplay.h"
#include "support/TestWorld.h"

namespace {

class Device : public engine::IInputSource {
 public:
  engine::InputSnapshot next;
  void Poll(engine::InputSnapshot& out) override {
    out = next;
    next = {};
  }
};

TEST(BotFingerInput, TakesThePointerFromTheFingerAndEverythingElseFromTheDevice) {
  Device device;
  kelvano::BotFingerInput input(&device);
  device.next.pointerDown = device.next.pointerHeld = true;
  device.next.pointer = {5, 5};
  device.next.keysDown = {engine::Key::Escape};
  device.next.keysHeld = {engine::Key::Escape};
  device.next.quit = true;
  device.next.background = true;
  input.Finger().Down({100, 200});

  engine::InputSnapshot s;
  input.Poll(s);
  EXPECT_TRUE(s.pointerDown);
  EXPECT_EQ(s.pointer, glm::vec2(100, 200));
  EXPECT_EQ(s.keysDown, std::vector<engine::Key>{engine::Key::Escape});
  EXPECT_TRUE(s.quit);
  EXPECT_TRUE(s.background);

  // A mouse press of the person at the window does not reach the game.
  device.next.pointerDown = device.next.pointerHeld = true;
  device.next.pointer = {1, 1};
  input.Finger().Up();
  input.Poll(s);
  EXPECT_FALSE(s.pointerDown);
  EXPECT_TRUE(s.pointerUp);
  EXPECT_EQ(s.pointer, glm::vec2(100, 200));
  EXPECT_FALSE(s.quit);
}

TEST(BotFingerInput, WorksWithoutADevice) {
  kelvano::BotFingerInput input(nullptr);
  input.Finger().Down({10, 20});
  engine::InputSnapshot s;
  input.Poll(s);
  EXPECT_TRUE(s.pointerHeld);
  EXPECT_FALSE(s.quit);
}

}  // namespace

namespace {

// A run that can never finish must say so and fail, not wait forever or pass.
TEST(Autoplay, ReportsAStuckRunAndFailsIt) {
  testing_support::TestWorld world;
  world.LoadScene("empty", [](engine::Scene&) {});
  kelvano::Autoplay autoplay(2, world.engine(), nullptr);
  int frames = 0;
  while (frames < 60 * 60 * 10) {
    world.engine().Step(1.0f / 60.0f);
    ++frames;
    if (!autoplay.Frame()) break;
  }
  EXPECT_LT(frames, 60 * 60 * 10) << "the run never gave up";
  std::ostringstream out;
  EXPECT_EQ(autoplay.Finish(out), 1);
  EXPECT_NE(out.str().find("levels=0/2"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("stuck waiting for level 1 to start"), std::string::npos) << out.str();
}

}  // namespace
