// The screen registry: show and hide with their effects, the stack with its
// offsets, the layer sort and the back key.
#include <gtest/gtest.h>

#include "platform/Input.h"
#include "platform/Templates.h"
#include "platform/ui/Ui.h"
#include "support/TestWorld.h"
#include "ui/GUIController.h"
#include "ui/ScreenMessageExit.h"

using namespace kelvano;

namespace {

// Counts what the controller delivers. BackButton replaces the inherited reaction, so a screen
// that gets the back key stays open and can be used again in the same test.
struct CountingScreen : GUIScreen {
  int shows = 0, hides = 0, backs = 0;
  void OnShow() override { ++shows; }
  void OnHide() override { ++hides; }
  void BackButton() override { ++backs; }
};
// Empty subclasses are enough: the controller looks screens up by their exact class, so three
// types give three separate screens.
struct ScreenA : CountingScreen {};
struct ScreenB : CountingScreen {};
struct ScreenC : CountingScreen {};

// Returns a factory that makes the root inactive, fills in the fields and activates it last, so
// the screen wakes with its layer and panel in place. The lambda copies just the pointer to the
// name, so the name must outlive the registration; the string literals used here do.
template <class T>
engine::Templates::Factory Template(const char* name, ScreenLayer layer, bool withPanel) {
  return [=](engine::GameObject* parent) -> engine::GameObject& {
    engine::GameObject& root = engine::GameObject::Create(name, parent, false);
    root.AddComponent<engine::RectTransform>();
    T& screen = root.AddComponent<T>();
    screen.guiLayer = layer;
    // Without a panel no scale effect is set up, which keeps the simpler screens free of
    // animation.
    if (withPanel) {
      engine::GameObject& panel = engine::GameObject::Create("Panel", &root);
      screen.panelScreenTransform = &panel.AddComponent<engine::RectTransform>();
      screen.appearEffect = GUIScreen::EffectType::Scale;
      screen.fadeEffect = GUIScreen::EffectType::Scale;
    }
    root.SetActive(true);
    return root;
  };
}

class ScreenStackTest : public ::testing::Test {
 protected:
  ScreenStackTest() {
    engine::InstallUi();
    engine::Templates::Register("A", Template<ScreenA>("A", ScreenLayer::Main, true));
    // A second template with the class of A, needed to see how the controller treats two screens
    // of one class.
    engine::Templates::Register("A2", Template<ScreenA>("A2", ScreenLayer::Main, false));
    engine::Templates::Register("B", Template<ScreenB>("B", ScreenLayer::Top, false));
    engine::Templates::Register("C", Template<ScreenC>("C", ScreenLayer::Popup, false));
    engine::Templates::Register("Exit", [](engine::GameObject* parent) -> engine::GameObject& {
      engine::GameObject& root = engine::GameObject::Create("Exit", parent, false);
      root.AddComponent<engine::RectTransform>();
      root.AddComponent<ScreenMessageExit>().guiLayer = ScreenLayer::Message;
      root.SetActive(true);
      return root;
    });
  }

  // The canvas stays inactive until the template names are set, because the controller reads them
  // in its start. The returned reference lives as long as the scene's canvas.
  GUIController& Build(std::vector<std::string> names) {
    engine::GameObject& canvas = engine::GameObject::Create("Canvas", nullptr, false);
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    auto& gui = canvas.AddComponent<GUIController>();
    gui.screenTemplates = std::move(names);
    canvas.SetActive(true);
    world.Step();  // the controller's start creates the screens
    return gui;
  }

  testing_support::TestWorld world;
};

// Half a second lets the first appear finish. The second call puts the panel back to scale 0
// within the call itself, while OnShow follows in the next frame, so code that relies on OnShow
// must not expect it straight after ShowScreen.
TEST_F(ScreenStackTest, ShowingAShownScreenReplaysItsEffectAndDeliversOnShowAgain) {
  GUIController& gui = Build({"A"});
  auto* a = gui.FoundScreen<ScreenA>();
  ASSERT_NE(a, nullptr);
  gui.ShowScreen(a, false);
  world.StepSeconds(0.5f);
  ASSERT_EQ(a->shows, 1);
  gui.ShowScreen(a, false);
  EXPECT_EQ(a->panelScreenTransform->gameObject().transform().localScale().x, 0.0f) << "the appear starts again";
  EXPECT_EQ(a->shows, 1) << "OnShow comes a frame later";
  world.Step();
  EXPECT_EQ(a->shows, 2);
}

TEST_F(ScreenStackTest, ShowScreenWithHideAllSparesItsOwnClassAndEmptiesTheStack) {
  GUIController& gui = Build({"A", "A2", "B", "C"});
  auto* b = gui.FoundScreen<ScreenB>();
  auto* c = gui.FoundScreen<ScreenC>();
  ScreenA* a = gui.FoundScreen<ScreenA>();
  ScreenA* a2 = nullptr;
  // FoundScreen returns one screen per class, so the other ScreenA is picked by its object name,
  // which carries the suffix added on instantiation. The cast holds because the A2 template makes
  // a ScreenA.
  for (auto& s : gui.Screens())
    if (s && s->gameObject().name == "A2(Clone)") a2 = static_cast<ScreenA*>(s.get());
  ASSERT_TRUE(a && a2 && b && c);
  gui.PushScreen(c, true);
  gui.ShowScreen(b, false);
  gui.ShowScreen(a2, false);
  // Only the pushed screen counts: b and a2 were shown with ShowScreen, which leaves the stack
  // alone.
  ASSERT_EQ(gui.CountScreenInStack(), 1);
  // Hiding the others goes by class, not by object: a2 survives, while b and the pushed c are
  // hidden and the stack is emptied.
  gui.ShowScreen(a, true);
  EXPECT_TRUE(a->IsShowed());
  EXPECT_TRUE(a2->IsShowed()) << "a screen of the same class stays";
  EXPECT_FALSE(b->IsShowed());
  EXPECT_FALSE(c->IsShowed());
  EXPECT_EQ(gui.CountScreenInStack(), 0);
}

// An OnHide override therefore has to cope with a call that no OnShow came before.
TEST_F(ScreenStackTest, HideAllAlsoHidesScreensThatWereHidden) {
  GUIController& gui = Build({"A", "B"});
  auto* a = gui.FoundScreen<ScreenA>();
  auto* b = gui.FoundScreen<ScreenB>();
  gui.ShowScreen(a, false);
  gui.HideAll();
  EXPECT_EQ(a->hides, 1);
  EXPECT_EQ(b->hides, 1) << "OnHide reaches a screen that was never shown";
  EXPECT_FALSE(a->IsShowed());
}

// Offsets are handed out from the top down, so pushing b gives it 0 and moves a to 1. Hiding and
// popping are separate: HideScreen leaves b in the stack, and the later pop hides it once more,
// which makes two OnHide calls.
TEST_F(ScreenStackTest, PushAndPopKeepOrderAndOffsets) {
  GUIController& gui = Build({"A", "B", "C"});
  auto* a = gui.FoundScreen<ScreenA>();
  auto* b = gui.FoundScreen<ScreenB>();
  gui.PushScreen(a, false);
  gui.PushScreen(b, true);
  EXPECT_TRUE(a->IsShowed() && b->IsShowed());
  EXPECT_EQ(b->OffsetZ(), 0) << "the top gets the smallest offset";
  EXPECT_EQ(a->OffsetZ(), 1);
  EXPECT_EQ(gui.GetTopPopupScreen(), b);

  gui.HideScreen(b);
  EXPECT_EQ(gui.CountScreenInStack(), 2) << "hiding does not pop";
  gui.PopScreen();
  EXPECT_EQ(b->hides, 2) << "the pop hides it again";
  EXPECT_EQ(gui.GetTopPopupScreen(), a);
  gui.PopScreen();
  gui.PopScreen();  // empty: nothing happens
  EXPECT_EQ(gui.GetTopPopupScreen(), nullptr);
}

// The screens are created in the reverse of their layer order, so a correct result must come from
// the sort. The sort key is the layer plus a hundredth of the offset: 50 puts a at 2 + 0.5, still
// under b at 3.
TEST_F(ScreenStackTest, LayersDecideTheDrawingOrderAndAHundredOffsetsMakeALayer) {
  GUIController& gui = Build({"C", "B", "A"});
  auto* a = gui.FoundScreen<ScreenA>();  // Main
  auto* b = gui.FoundScreen<ScreenB>();  // Top
  auto* c = gui.FoundScreen<ScreenC>();  // Popup
  a->SetOffsetZ(50);
  gui.ShowScreen(c, false);  // any show sorts
  EXPECT_LT(a->gameObject().SiblingIndex(), b->gameObject().SiblingIndex());
  EXPECT_LT(b->gameObject().SiblingIndex(), c->gameObject().SiblingIndex());
  // A large enough offset carries a screen past the next layer, so offsets under 100 are what
  // keeps the layers apart. Setting it does not sort by itself; the next show does.
  a->SetOffsetZ(150);  // 2 + 1.5 > 3
  gui.ShowScreen(c, false);
  EXPECT_GT(a->gameObject().SiblingIndex(), b->gameObject().SiblingIndex());
}

// Both screens are open, and b lies on the higher layer, so it alone receives the key.
TEST_F(ScreenStackTest, TheBackKeyGoesToTheTopmostEligibleScreenOrAsksToQuit) {
  GUIController& gui = Build({"A", "B", "Exit"});
  auto* a = gui.FoundScreen<ScreenA>();
  auto* b = gui.FoundScreen<ScreenB>();
  auto* exit = gui.FoundScreen<ScreenMessageExit>();
  gui.ShowScreen(a, false);
  gui.ShowScreen(b, false);
  world.PressKey(engine::Key::Escape);
  world.Step();
  EXPECT_EQ(b->backs, 1);
  EXPECT_EQ(a->backs, 0);

  // ignoreLastScreen takes a screen out of the search without hiding it. With both out, the key
  // opens the quit question although a and b are still showing.
  b->ignoreLastScreen = true;
  a->ignoreLastScreen = true;
  world.PressKey(engine::Key::Escape);
  world.Step();
  EXPECT_TRUE(exit->IsShowed()) << "no eligible screen: the quit question opens";
}

// A base class does not match: ScreenA derives from CountingScreen, yet looking for the latter
// gives null. ScreenB has a template but was not in the list passed to Build, so showing it ends
// in a warning.
TEST_F(ScreenStackTest, LookupsMatchTheExactClassAndMissingClassesWarn) {
  GUIController& gui = Build({"A"});
  EXPECT_EQ(gui.FoundScreen<CountingScreen>(), nullptr);
  EXPECT_NE(gui.FoundScreen<ScreenA>(), nullptr);
  gui.ShowScreen<ScreenB>(false);
  EXPECT_TRUE(world.log().Contains("ScreenB not found!", engine::LogLevel::Warning));
}

}  // namespace
