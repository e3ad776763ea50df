// The sliding panel and the toast view, on the clocks the player sees.
#include <string>
#include <vector>

#include "ScreensTestSupport.h"
#include "platform/Time.h"
#include "ui/AppearObject.h"
#include "ui/CustomToast.h"
#include "ui/CustomToastService.h"
#include "ui/UiBuild.h"

namespace screens_test {
namespace {

using kelvano::AppearObject;
using kelvano::CustomToast;

constexpr glm::vec2 kShown{0, 0};
// The slide covers 600 units, all of them vertical, so the y values expected below are plain
// fractions of 600.
constexpr glm::vec2 kHidden{0, -600};

// A panel under a canvas with a group and a button, hidden to begin with.
class AppearObjectTest : public ScreensTest {
 protected:
  void SetUp() override {
    world().Step();
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& panel = engine::UiNode(canvas, "Panel", kelvano::ui::At({0.5f, 0.5f}, kHidden, {400, 300}));
    group = &panel.AddComponent<engine::CanvasGroup>();
    // A second child after the panel: without it the panel would already be last and a move to the
    // top of the drawing order could not be seen.
    engine::UiNode(canvas, "Other", kelvano::ui::Fill());
    appear = &panel.AddComponent<AppearObject>();
    appear->_canvasGroup = group;
    appear->_showLocalPosition = kShown;
    appear->_hideLocalPosition = kHidden;
    // Reports are collected in order, which lets a test check both which ones came and that no
    // extra one did.
    appear->Init([this](bool shown) { reports.push_back(shown); });
    rect = panel.GetComponent<engine::RectTransform>();
    // Every test starts from the hidden state: panel at kHidden, alpha 0, touches blocked from the
    // group. It comes after the group and positions are set, since it applies them.
    appear->HideForce(true);
  }

  // Runs until `seconds` of real time have passed since the call that started
  // the tweens; the tweens read their start in the first frame.
  void RunFor(float seconds) { world().Step(1 + static_cast<int>(seconds / kStep + 0.5f)); }

  AppearObject* appear = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::RectTransform* rect = nullptr;
  std::vector<bool> reports;
};

TEST_F(AppearObjectTest, HideForceIsImmediateAndSilent) {
  EXPECT_EQ(rect->anchoredPosition, kHidden);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->blocksRaycasts);
  // A second is longer than the default slide of 0.5 s, so a late report would have arrived by
  // now.
  world().StepSeconds(1);
  EXPECT_TRUE(reports.empty());
}

// The slide takes 0.5 s and the fade 0.4 s. Touches are let through when the fade ends, while the
// panel is still moving; the report waits for the end of the slide.
TEST_F(AppearObjectTest, AppearWithAlphaFadesIn80PercentOfTheSlide) {
  appear->Appear(true, false);
  world().Step(1 + 19);  // 0.38 s
  EXPECT_LT(group->alpha, 1);
  EXPECT_FALSE(group->blocksRaycasts);
  world().Step(1);  // 0.40 s
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_TRUE(reports.empty());
  // At 0.4 of 0.5 s a fifth of the way is left, about 120 units.
  EXPECT_GT(glm::distance(rect->anchoredPosition, kShown), 1);
  world().Step(5);  // 0.50 s
  EXPECT_EQ(rect->anchoredPosition, kShown);
  EXPECT_EQ(reports, (std::vector<bool>{true}));
}

// With the time scale at 0 the tween still advances, so it runs on real time. After 0.2 of 0.5 s
// the panel has covered 40 percent and stands at -360; after 0.3 s it stands at -240.
TEST_F(AppearObjectTest, SlideIsLinearAndRunsWhileThePauseHoldsGameTime) {
  engine::Time::SetTimeScale(0);
  appear->Appear(false, false);
  RunFor(0.2f);
  EXPECT_NEAR(rect->anchoredPosition.y, kHidden.y * 0.6f, 1e-3);
  world().Step(5);  // 0.3 s
  EXPECT_NEAR(rect->anchoredPosition.y, kHidden.y * 0.4f, 1e-3);
  world().Step(10);
  EXPECT_EQ(rect->anchoredPosition, kShown);
  EXPECT_EQ(reports, (std::vector<bool>{true}));
}

// Hiding mirrors appearing except for touches: they are cut inside the Hide call, not at the end
// of the fade, so a panel on its way out cannot be pressed.
TEST_F(AppearObjectTest, HideStopsTouchesAtOnceAndReportsFalse) {
  appear->Appear(true, false);
  RunFor(0.5f);
  ASSERT_TRUE(group->blocksRaycasts);
  appear->Hide(true);
  EXPECT_FALSE(group->blocksRaycasts);
  RunFor(0.4f);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  RunFor(0.1f);
  EXPECT_EQ(rect->anchoredPosition, kHidden);
  EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

// The first argument decides whether the group is touched at all. Without it the panel slides in
// but keeps the alpha 0 and blocked touches that SetUp left, so a caller who wants a usable panel
// must pass true or set the group itself.
TEST_F(AppearObjectTest, AppearWithoutAlphaLeavesControlsDeaf) {
  appear->Appear(false, true);
  RunFor(0.5f);
  EXPECT_EQ(rect->anchoredPosition, kShown);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_EQ(group->alpha, 0);
  // Moved to the top of the drawing order.
  GameObject& panel = appear->gameObject();
  EXPECT_EQ(panel.SiblingIndex(), panel.Parent()->ChildCount() - 1);
}

// Hide cancels the running appear along with its pending report. The 0.6 s after the call goes
// past the moment the appear would have ended, so a surviving true would show up in the list.
TEST_F(AppearObjectTest, HideDuringAppearReportsOnlyTheHide) {
  appear->Appear(true, false);
  RunFor(0.2f);
  appear->Hide(true);
  RunFor(0.6f);
  EXPECT_EQ(rect->anchoredPosition, kHidden);
  EXPECT_EQ(group->alpha, 0);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_EQ(reports, (std::vector<bool>{false}));
}

// A second Init replaces both the duration and the callback: at 0.5 of 1.0 s the panel is halfway,
// at -300, and the callback given in SetUp hears nothing.
TEST_F(AppearObjectTest, InitSetsTheDuration) {
  std::vector<bool> mine;
  appear->Init(1.0f, [&](bool shown) { mine.push_back(shown); });
  appear->Appear();
  RunFor(0.5f);
  EXPECT_NEAR(rect->anchoredPosition.y, kHidden.y / 2, 1e-3);
  RunFor(0.5f);
  EXPECT_EQ(mine, (std::vector<bool>{true}));
  EXPECT_TRUE(reports.empty());
}

TEST_F(AppearObjectTest, FirstAppearTakesTheGroupOfItsOwnObject) {
  GameObject& canvas = *appear->gameObject().Parent();
  GameObject& bare = engine::UiNode(canvas, "Bare", kelvano::ui::At({0.5f, 0.5f}, kHidden, {100, 100}));
  auto& ownGroup = bare.AddComponent<engine::CanvasGroup>();
  ownGroup.alpha = 0;
  auto& other = bare.AddComponent<AppearObject>();
  // The group's own alpha is 0 here, so the answer 1 is the fallback for a missing group and not a
  // value read from it. Appear then finds the group, and from there Alpha and SetAlpha work on it.
  EXPECT_EQ(other.Alpha(), 1);  // no group known yet
  other.Appear(true, false);
  RunFor(0.5f);
  EXPECT_FLOAT_EQ(ownGroup.alpha, 1);
  EXPECT_FLOAT_EQ(other.Alpha(), 1);
  other.SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(ownGroup.alpha, 0.25f);
}

class CustomToastTest : public ScreensTest {
 protected:
  void SetUp() override {
    // No screens are needed, just the canvas with the toast view.
    BuildScene({}, true);
    toast = engine::Engine::Current()->FindObjectOfType<CustomToast>();
    ASSERT_NE(toast, nullptr);
  }
  float Alpha() const { return toast->canvasGroup->alpha; }
  std::string Shown() const { return toast->text->text(); }
  CustomToast* toast = nullptr;
};

// The timeline from Show is 0.2 s of fading in, full alpha until 1.0 s, then 0.2 s of fading out.
// The extra 1 in the first step is the frame in which the tween reads its start.
TEST_F(CustomToastTest, FadesInHoldsAndFadesOut) {
  EXPECT_EQ(Alpha(), 0);
  toast->Show("Hello");
  EXPECT_EQ(Shown(), "Hello");
  world().Step(1 + 10);  // 0.2 s
  EXPECT_FLOAT_EQ(Alpha(), 1);
  world().Step(40);  // 1.0 s: the hold has just ended
  EXPECT_FLOAT_EQ(Alpha(), 1);
  world().Step(5);
  EXPECT_GT(Alpha(), 0);
  EXPECT_LT(Alpha(), 1);
  world().Step(5);  // 1.2 s
  EXPECT_FLOAT_EQ(Alpha(), 0);
}

// Show during the hold restarts the whole timeline from alpha 0 instead of extending the old one.
// Counted from the second call, the checks fall at 0.1, 1.0 and 1.2 s.
TEST_F(CustomToastTest, SecondMessageReplacesTheFirstAndStaysItsFullTime) {
  toast->Show("First");
  world().Step(1 + 25);  // 0.5 s
  ASSERT_FLOAT_EQ(Alpha(), 1);
  toast->Show("Second");
  EXPECT_EQ(Shown(), "Second");
  EXPECT_EQ(Alpha(), 0);
  world().Step(1 + 5);
  EXPECT_GT(Alpha(), 0);
  EXPECT_LT(Alpha(), 1);
  // The first message would have begun to fade at 1.0 s; the second holds
  // until 0.5 + 1.0 s.
  world().Step(5 + 40);
  EXPECT_FLOAT_EQ(Alpha(), 1);
  world().Step(10);
  EXPECT_FLOAT_EQ(Alpha(), 0);
  EXPECT_EQ(Shown(), "Second");
}

// The service is constructed directly, so the text goes to the view in the scene and not to the
// fake toast that other tests read.
TEST_F(CustomToastTest, ServiceHandsTheTextToTheSceneToast) {
  kelvano::CustomToastService().Show("Not enough coins");
  EXPECT_EQ(Shown(), "Not enough coins");
  world().StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(Alpha(), 1);
}

// A scene without a toast view is a valid case: the message is dropped and not even a log line is
// written.
TEST(CustomToastService, WithoutToastViewShowsNothing) {
  testing_support::TestWorld world;
  world.Step();
  kelvano::CustomToastService().Show("nobody listens");
  world.Step();
  EXPECT_TRUE(world.log().Lines().empty());
}

}  // namespace
}  // namespace screens_test
