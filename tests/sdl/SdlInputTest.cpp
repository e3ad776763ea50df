/*
 * Feeds hand-made SDL events to the SDL backend and checks the input snapshot each poll yields.
 * Small builders fill in SDL_Event values; the fixture's Frame pushes them onto SDL's queue, polls
 * the backend once and returns a copy of the snapshot, so one call stands for one frame. Backend
 * and snapshot carry state from frame to frame, which makes the order of calls inside a test
 * matter; calling SetUp again gives a new backend and an emptied queue. The last test lets the
 * engine do the polling, to see game time stop and resume.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/sdl/SdlBackend.h"
#include "support/TestWorld.h"

namespace {

using engine::InputSnapshot;
using engine::Key;

// Coordinates are window pixels counted from the top left. Passing SDL_TOUCH_MOUSEID as which
// imitates the mouse events SDL makes out of touches.
SDL_Event MouseButton(bool down, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// Takes x and y as fractions of the window from the top left, as SDL reports touches. On the 720 x
// 1280 surface (0.25, 0.75) is expected at (180, 320): 0.25 * 720 across, and (1 - 0.75) * 1280
// because the snapshot's y grows upwards.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// With repeat set, the event is the one SDL sends while a key is kept down, not a new press.
SDL_Event KeyEvent(bool down, SDL_Scancode code, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = code;
  return e;
}

SDL_Event Simple(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

// Leaves windowID at 0, so these events do not name the backend's own window.
SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// What one frame should report; pointer checked only when `checkPointer`.
struct Expect {
  bool down, held, up;
  bool checkPointer = false;
  glm::vec2 pointer{0, 0};
};

struct Script {
  std::string name;
  std::vector<std::vector<SDL_Event>> frames;  // events pushed before each poll
  // Needs one entry per frame, since the test indexes it with the frame number.
  std::vector<Expect> expected;
};

class SdlInputTest : public ::testing::Test {
 protected:
  // Runs before each test, and again by hand where a test needs a backend with nothing held.
  void SetUp() override {
    engine::SdlBackendOptions o;
    o.offscreen = true;  // 720 x 1280, mouse coordinates are pixels
    backend_ = std::make_unique<engine::SdlBackend>(o);
    // Drops whatever is queued by now, from creating the backend or from an earlier script, so
    // that the first poll sees only the test's events.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // The loop copies each event because SDL_PushEvent takes a non-const pointer. Returning by value
  // keeps an earlier frame's result intact when the next poll overwrites snapshot_.
  InputSnapshot Frame(const std::vector<SDL_Event>& events) {
    for (SDL_Event e : events) SDL_PushEvent(&e);
    backend_->Poll(snapshot_);
    return snapshot_;
  }

  // Declared ahead of backend_, so it is built first and destroyed last and outlives the backend.
  testing_support::TestWorld world_;  // keeps the backend's lines off stderr
  std::unique_ptr<engine::SdlBackend> backend_;
  // Passed to Poll again each frame; SetUp does not clear it.
  InputSnapshot snapshot_;
};

// Mouse positions are expected at pixel centres with y flipped: (100, 200) becomes (100.5,
// 1079.5), as 1280 - 200 - 0.5. A frame reports at most one edge of the pointer, so a second edge
// queued in the same frame is expected on the next poll, even when that frame brings no events.
TEST_F(SdlInputTest, PrimaryPointerEdgesPerFrame) {
  const std::vector<Script> scripts = {
      {"press, hold, release",
       {{MouseButton(true, 100, 200)}, {}, {MouseButton(false, 110, 210)}, {}},
       {{true, true, false, true, {100.5f, 1079.5f}},
        {false, true, false},
        {false, false, true, true, {110.5f, 1069.5f}},
        {false, false, false}}},
      {"a tap inside one frame is a press now and a release next frame",
       {{MouseButton(true, 10, 10), MouseButton(false, 10, 10)}, {}, {}},
       {{true, true, false, true, {10.5f, 1269.5f}}, {false, false, true, true, {10.5f, 1269.5f}}, {false, false, false}}},
      {"release and press again inside one frame keep their order",
       {{MouseButton(true, 5, 5)}, {MouseButton(false, 5, 5), MouseButton(true, 50, 50)}, {}},
       {{true, true, false}, {false, false, true}, {true, true, false, true, {50.5f, 1229.5f}}}},
      {"mouse events made from touch are ignored, the finger is the pointer",
       {{Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), MouseButton(true, 180, 960, SDL_TOUCH_MOUSEID)},
        {Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f), MouseMotion(1, 1, SDL_TOUCH_MOUSEID)},
        {Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), MouseButton(false, 360, 640, SDL_TOUCH_MOUSEID)}},
       {{true, true, false, true, {180.0f, 320.0f}},
        {false, true, false, true, {360.0f, 640.0f}},
        {false, false, true, true, {360.0f, 640.0f}}}},
      {"a second finger does not take over the pointer",
       {{Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f)},
        {Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f), Finger(SDL_FINGERUP, 2, 0.9f, 0.9f)},
        {Finger(SDL_FINGERUP, 1, 0.1f, 0.1f)}},
       {{true, true, false}, {false, true, false, true, {72.0f, 1152.0f}}, {false, false, true}}},
      {"other mouse buttons are not the pointer",
       {{[] {
          // MouseButton always fills in the left button, so the right one is patched in
          // afterwards.
          SDL_Event e = MouseButton(true, 3, 3);
          e.button.button = SDL_BUTTON_RIGHT;
          return e;
        }()}},
       {{false, false, false}}},
      {"leaving for the background releases a held pointer",
       {{MouseButton(true, 30, 30)}, {Simple(SDL_APP_WILLENTERBACKGROUND)}, {MouseButton(false, 30, 30)}},
       {{true, true, false}, {false, false, true}, {false, false, false}}},
  };
  for (const Script& script : scripts) {
    SCOPED_TRACE(script.name);
    // A new backend per script keeps a press or a postponed edge from leaking into the next one.
    SetUp();
    for (size_t f = 0; f < script.frames.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f));
      InputSnapshot s = Frame(script.frames[f]);
      const Expect& e = script.expected[f];
      EXPECT_EQ(s.pointerDown, e.down);
      EXPECT_EQ(s.pointerHeld, e.held);
      EXPECT_EQ(s.pointerUp, e.up);
      if (e.checkPointer) {
        EXPECT_FLOAT_EQ(s.pointer.x, e.pointer.x);
        EXPECT_FLOAT_EQ(s.pointer.y, e.pointer.y);
      }
    }
  }
}

TEST_F(SdlInputTest, KeysQuitAndBackground) {
  // The key lists are compared as vectors, so their order counts as well as their contents.
  InputSnapshot s = Frame({KeyEvent(true, SDL_SCANCODE_ESCAPE), KeyEvent(true, SDL_SCANCODE_AC_BACK),
                           KeyEvent(true, SDL_SCANCODE_E), KeyEvent(true, SDL_SCANCODE_F1)});
  EXPECT_EQ(s.keysDown, (std::vector<Key>{Key::Escape, Key::Back, Key::E, Key::F1}));
  EXPECT_EQ(s.keysHeld, s.keysDown);

  // Held keys stay held; a key repeat is not a new press; a press and release
  // inside one frame still counts as a press.
  s = Frame({KeyEvent(true, SDL_SCANCODE_E, true), KeyEvent(false, SDL_SCANCODE_ESCAPE),
             KeyEvent(false, SDL_SCANCODE_AC_BACK), KeyEvent(false, SDL_SCANCODE_F1), KeyEvent(true, SDL_SCANCODE_SPACE),
             KeyEvent(false, SDL_SCANCODE_SPACE)});
  // Unlike the pointer, a key tapped within one frame has no postponed release: Space is in
  // keysDown but already missing from keysHeld.
  EXPECT_EQ(s.keysDown, std::vector<Key>{Key::Space});
  EXPECT_EQ(s.keysHeld, std::vector<Key>{Key::E});

  // E is still held here, which is what makes the empty keysHeld below meaningful.
  s = Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST), Simple(SDL_APP_WILLENTERBACKGROUND)});
  EXPECT_TRUE(s.background);
  EXPECT_FALSE(s.foreground);
  EXPECT_TRUE(s.keysHeld.empty());  // their releases will never come
  // The background flag marks the moment of leaving and lasts one poll; it is not a lasting state.
  s = Frame({});
  EXPECT_FALSE(s.background);
  s = Frame({Simple(SDL_APP_DIDENTERFOREGROUND), Window(SDL_WINDOWEVENT_FOCUS_GAINED)});
  EXPECT_TRUE(s.foreground);
  EXPECT_FALSE(s.background);

  // Away and back between two frames: both are reported, in order.
  s = Frame({Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)});
  EXPECT_TRUE(s.background);
  s = Frame({});
  EXPECT_TRUE(s.foreground);

  EXPECT_FALSE(s.quit);
  s = Frame({Window(SDL_WINDOWEVENT_CLOSE)});
  EXPECT_TRUE(s.quit);
  // A quit request stays set on later polls, unlike the one-frame flags.
  s = Frame({});
  EXPECT_TRUE(s.quit);
  // Starts over with another backend to try SDL_QUIT apart from the window's close event.
  SetUp();
  EXPECT_TRUE(Frame({Simple(SDL_QUIT)}).quit);
}

// A window that cannot be seen is an app in the background; shown again, its
// picture must be drawn anew (the window system kept none).
TEST_F(SdlInputTest, AHiddenOrMinimisedWindowIsInTheBackgroundAndRedrawsWhenShown) {
  const struct {
    const char* name;
    Uint8 away, back;
  } kCases[] = {{"minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                {"hidden", SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    InputSnapshot s = Frame({Window(c.away)});
    EXPECT_TRUE(s.background);
    s = Frame({});
    EXPECT_FALSE(s.background);
    s = Frame({Window(c.back)});
    EXPECT_TRUE(s.foreground);
    EXPECT_TRUE(s.redraw);
    // The redraw request lasts a single poll.
    EXPECT_FALSE(Frame({}).redraw);
  }
  EXPECT_TRUE(Frame({Window(SDL_WINDOWEVENT_EXPOSED)}).redraw) << "uncovered by another window";
  InputSnapshot s = Frame({Window(SDL_WINDOWEVENT_FOCUS_LOST)});
  EXPECT_FALSE(s.background) << "a window behind another one is still seen";
}

// Every finger is in the touch list with its own edges; the first one is also
// the primary pointer.
TEST_F(SdlInputTest, EveryFingerIsReportedAndTheFirstIsThePrimary) {
  // Returns a pointer into the given snapshot's touch list, or null when the id is absent. It must
  // not be used after that snapshot is assigned anew, hence the repeated lookups below.
  auto find = [](const InputSnapshot& s, SDL_FingerID id) -> const engine::Touch* {
    for (const engine::Touch& t : s.touches)
      if (t.id == static_cast<long long>(id)) return &t;
    return nullptr;
  };
  InputSnapshot s = Frame({Finger(SDL_FINGERDOWN, 1, 0.25f, 0.75f)});
  ASSERT_EQ(s.touches.size(), 1u);
  EXPECT_TRUE(s.touches[0].primary);
  EXPECT_TRUE(s.touches[0].began);

  // Finger 1 moves to 0.3 * 720 = 216 across; finger 2 lands at (1 - 0.5) * 1280 = 640 up.
  s = Frame({Finger(SDL_FINGERDOWN, 2, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 1, 0.3f, 0.75f)});
  ASSERT_EQ(s.touches.size(), 2u);
  ASSERT_NE(find(s, 1), nullptr);
  EXPECT_FALSE(find(s, 1)->began);
  EXPECT_FLOAT_EQ(find(s, 1)->position.x, 216.0f);
  ASSERT_NE(find(s, 2), nullptr);
  EXPECT_TRUE(find(s, 2)->began);
  EXPECT_FALSE(find(s, 2)->primary);
  EXPECT_FLOAT_EQ(find(s, 2)->position.y, 640.0f);
  EXPECT_TRUE(s.pointerHeld);

  // The primary finger lifts; the second one stays a second finger.
  s = Frame({Finger(SDL_FINGERUP, 1, 0.3f, 0.75f), Finger(SDL_FINGERMOTION, 2, 0.6f, 0.5f)});
  // A lifted finger stays listed for the frame that reports its end and is gone on the next poll.
  ASSERT_NE(find(s, 1), nullptr);
  EXPECT_TRUE(find(s, 1)->ended);
  EXPECT_TRUE(s.pointerUp);
  s = Frame({});
  EXPECT_EQ(find(s, 1), nullptr);
  ASSERT_NE(find(s, 2), nullptr);
  EXPECT_FALSE(find(s, 2)->primary);
  // Finger 2 is still down, but without a primary finger the pointer counts as not held.
  EXPECT_FALSE(s.pointerHeld);

  // A finger down and up between two frames: a press now, the release next.
  s = Frame({Finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f), Finger(SDL_FINGERUP, 3, 0.1f, 0.1f)});
  ASSERT_NE(find(s, 3), nullptr);
  EXPECT_TRUE(find(s, 3)->began);
  EXPECT_FALSE(find(s, 3)->ended);
  s = Frame({});
  ASSERT_NE(find(s, 3), nullptr);
  EXPECT_TRUE(find(s, 3)->ended);
  EXPECT_EQ(find(Frame({}), 3), nullptr);

  // Leaving for the background lifts every finger.
  s = Frame({Simple(SDL_APP_WILLENTERBACKGROUND)});
  ASSERT_NE(find(s, 2), nullptr);
  EXPECT_TRUE(find(s, 2)->ended);
  EXPECT_TRUE(Frame({}).touches.empty());
}

// Through the backend's own events: a minimised window's game stands still
// and goes on once the window is restored.
TEST_F(SdlInputTest, AMinimisedWindowsGameStandsStillUntilRestored) {
  // From here each world step takes its input from the backend, which is why events are pushed
  // straight onto the queue and Frame is not used.
  world_.engine().SetInputSource(backend_.get());
  world_.Step(3);
  const double before = engine::Time::time();
  SDL_Event e = Window(SDL_WINDOWEVENT_MINIMIZED);
  SDL_PushEvent(&e);
  world_.Step(120);
  // Exact equality is intended: 120 steps while minimised must add nothing to the game time.
  EXPECT_EQ(engine::Time::time(), before);
  e = Window(SDL_WINDOWEVENT_RESTORED);
  SDL_PushEvent(&e);
  world_.Step(60);
  // More than 0.9 over 60 steps means an average above 0.015 a step, which leaves some slack
  // around the restore.
  EXPECT_GT(engine::Time::time(), before + 0.9);
  // The engine holds a plain pointer to the backend, and backend_ is destroyed before world_, so
  // the world's own input is put back first.
  world_.engine().SetInputSource(&world_.input());
}

}  // namespace
