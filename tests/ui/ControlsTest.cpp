/*
 * Checks the listener list behind UI events, then the toggle switch built on it. The event cases
 * call Invoke directly and compare the recorded calls. The toggle cases build a switch with a
 * check mark on a canvas, change it from code or through simulated taps, and look at three results
 * together: the state, the visible graphic and the notifications collected in changes_.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/UiTestSupport.h"

using namespace engine;
using ui_test::MakeImage;

namespace {

TEST(UiEventTest, ListenersRunInOrderAndRemoveAllClearsThem) {
  UiEvent<> event;
  std::vector<std::string> calls;
  event.AddListener([&] { calls.push_back("a"); });
  Connection b = event.Connect([&] { calls.push_back("b"); });
  event.AddListener([&] { calls.push_back("c"); });
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));

  b.Disconnect();
  b.Disconnect();  // a second disconnect is ignored
  calls.clear();
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));

  // How every screen binds its buttons.
  event.RemoveAllListeners();
  event.AddListener([&] { calls.push_back("bound"); });
  calls.clear();
  event.Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"bound"}));
  // An empty callback is refused: the result is 0 and the count stays at the one bound listener.
  EXPECT_EQ(event.AddListener(nullptr), 0);
  EXPECT_EQ(event.ListenerCount(), 1);
}

TEST(UiEventTest, ChangesDuringInvokeTakeEffectNextTime) {
  UiEvent<int> event;
  std::vector<int> seen;
  event.AddListener([&](int v) {
    seen.push_back(v);
    event.RemoveAllListeners();
    event.AddListener([&](int w) { seen.push_back(w * 10); });
  });
  event.AddListener([&](int v) { seen.push_back(v + 100); });
  // The first listener clears the list while it is being run, yet the second still gets its turn
  // and records 101. The replacement runs only from the next Invoke, where 2 becomes 20.
  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{1, 101, 20}));
}

class ToggleTest : public ui_test::UiWorld {
 protected:
  ToggleTest() {
    // Placed in the middle of the canvas, so taps at (360, 640) hit its centre.
    GameObject& o = UiNode(canvasObject(), "sound", {.size = {200, 100}});
    o.AddComponent<Image>();
    toggle_ = &o.AddComponent<Toggle>();
    check_ = &MakeImage(o, "check", ui_test::Stretch());
    toggle_->graphic = check_;
    toggle_->onValueChanged.AddListener([this](bool on) { changes_.push_back(on); });
  }
  Toggle* toggle_;
  Image* check_;
  std::vector<bool> changes_;
};

TEST_F(ToggleTest, ChangingTheStateNotifiesOnlyOnRealChanges) {
  toggle_->SetIsOn(true);
  toggle_->SetIsOn(true);
  toggle_->SetIsOn(false);
  // Changes the state without adding a third entry to changes_.
  toggle_->SetIsOnWithoutNotify(true);
  EXPECT_EQ(changes_, (std::vector<bool>{true, false}));
  EXPECT_TRUE(toggle_->isOn());
}

TEST_F(ToggleTest, TapFlipsTheSwitchAndShowsItsState) {
  (void)Frame();
  EXPECT_FALSE(check_->enabled());
  world().Tap({360, 640});
  EXPECT_TRUE(toggle_->isOn());
  EXPECT_TRUE(check_->enabled());
  world().Tap({360, 640});  // lands on the check mark, which belongs to the switch
  EXPECT_FALSE(toggle_->isOn());
  EXPECT_EQ(changes_, (std::vector<bool>{true, false}));

  // A switch that is not interactable ignores the tap: neither the state nor the number of
  // notifications moves.
  toggle_->interactable = false;
  world().Tap({360, 640});
  EXPECT_FALSE(toggle_->isOn());
  EXPECT_EQ(changes_.size(), 2u);
}

TEST_F(ToggleTest, SilentSetStillShowsTheNewState) {
  Image& off = MakeImage(toggle_->gameObject(), "off", ui_test::Stretch());
  toggle_->offGraphic = &off;
  toggle_->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check_->enabled());
  // The two graphics are opposites, and both must follow a silent set although no listener is
  // called.
  EXPECT_FALSE(off.enabled());
  EXPECT_TRUE(changes_.empty());
}

TEST_F(ToggleTest, HandlersMayRebindOtherControls) {
  // The settings dialog: a switch handler writing a value, a button closing.
  Button& close = UiNode(canvasObject(), "close", {.position = {0, -300}, .size = {100, 100}}).AddComponent<Button>();
  close.gameObject().AddComponent<Image>();
  std::vector<std::string> log;
  close.onClick.AddListener([&] { log.push_back("old"); });
  toggle_->onValueChanged.AddListener([&](bool on) {
    log.push_back(on ? "on" : "off");
    close.onClick.RemoveAllListeners();
    close.onClick.AddListener([&] { log.push_back("close"); });
  });
  world().Tap({360, 640});
  // The button lies 300 below the canvas centre: 640 - 300 = 340. Its first listener was replaced
  // during the tap before, so "close" is logged and "old" is not.
  world().Tap({360, 340});
  EXPECT_EQ(log, (std::vector<std::string>{"on", "close"}));
}

}  // namespace
