/*
 * Checks which interface object lies under a screen point, first by asking the UI layer directly
 * and then by sending pointer events through the frame loop. The direct half builds a small tree
 * of overlapping images, changes something about it and compares the name of the topmost hit. The
 * press half puts two overlapping buttons under the canvas and counts their clicks, so a press
 * that reaches the wrong object shows up in a counter. Tests that send pointer events one by one
 * step the world after each, so that it takes effect before the next check.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ui/UiTestSupport.h"

using namespace engine;
using ui_test::MakeImage;
using ui_test::Placement;

namespace {

// back: the whole screen. panel: 400 x 300 in the middle, (160, 490)-(560, 790).
// a: left part of the panel (170..370); b: a later sibling over its right half
// (270..470). Point kOverlap lies on a and b; kPanelOnly on the panel alone.
constexpr glm::vec2 kOverlap{320, 640};
constexpr glm::vec2 kAOnly{200, 640};
constexpr glm::vec2 kPanelOnly{540, 640};
constexpr glm::vec2 kBackOnly{50, 50};

class RaycastTest : public ui_test::UiWorld {
 public:
  RaycastTest() { Build(); }
  // Creation order decides what covers what: back comes before panel and a before b, so the later
  // one is on top. On the 720 x 1280 screen one unit is one pixel. a is centred at x 360 - 70 =
  // 290 and spans 190..390, b is centred at 390 and spans 290..490, and both are 100 high around y
  // 640.
  void Build() {
    back_ = &MakeImage(canvasObject(), "back", ui_test::Stretch());
    panel_ = &MakeImage(canvasObject(), "panel", {.size = {400, 300}});
    a_ = &MakeImage(panel_->gameObject(), "a", {.position = {-70, 0}, .size = {200, 100}});
    b_ = &MakeImage(panel_->gameObject(), "b", {.position = {30, 0}, .size = {200, 100}});
  }
  // Public, because the case lambdas reach these through a RaycastTest reference, and a test body,
  // being in a derived class, may not use protected members that way. Build() overwrites all four,
  // so a pointer saved before a rebuild is stale.
  Image *back_, *panel_, *a_, *b_;
};

struct HitCase {
  const char* name;
  // Runs after the tree is rebuilt and before the raycast, with no step in between, so the change
  // has to count at once.
  std::function<void(RaycastTest&)> setup;
  glm::vec2 point;
  const char* expected;
};

TEST_F(RaycastTest, TopmostTakingGraphicWins) {
  // The rotated case turns b about its centre (390, 640), so it covers x 340..440 and y 540..740;
  // the point (370, 720) is inside that but above the unturned top edge at 690, where the panel
  // would answer. A group's alpha and interactable flag leave the hit alone, while blocksRaycasts
  // takes the object and its children out of it.
  const HitCase cases[] = {
      {"later sibling on top", [](RaycastTest&) {}, kOverlap, "b"},
      {"earlier sibling where alone", [](RaycastTest&) {}, kAOnly, "a"},
      {"parent under no child", [](RaycastTest&) {}, kPanelOnly, "panel"},
      {"background elsewhere", [](RaycastTest&) {}, kBackOnly, "back"},
      {"raycastTarget off passes through", [](RaycastTest& t) { t.b_->raycastTarget = false; }, kOverlap, "a"},
      {"disabled graphic passes through", [](RaycastTest& t) { t.b_->SetEnabled(false); }, kOverlap, "a"},
      {"inactive object passes through", [](RaycastTest& t) { t.b_->gameObject().SetActive(false); }, kOverlap,
       "a"},
      {"inactive parent hides its children",
       [](RaycastTest& t) { t.panel_->gameObject().SetActive(false); }, kOverlap, "back"},
      {"group without raycast blocking passes through",
       [](RaycastTest& t) { t.b_->gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; }, kOverlap,
       "a"},
      {"group on the parent clears the whole panel",
       [](RaycastTest& t) { t.panel_->gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; },
       kOverlap, "back"},
      {"transparent group still takes presses",
       [](RaycastTest& t) { t.b_->gameObject().AddComponent<CanvasGroup>().alpha = 0; }, kOverlap, "b"},
      {"non-interactable group still takes presses",
       [](RaycastTest& t) { t.b_->gameObject().AddComponent<CanvasGroup>().interactable = false; }, kOverlap, "b"},
      {"sibling order change puts a on top",
       [](RaycastTest& t) { t.a_->gameObject().SetAsLastSibling(); }, kOverlap, "a"},
      {"scaled to nothing passes through",
       [](RaycastTest& t) { t.b_->transform().SetLocalScale({0, 0, 1}); }, kOverlap, "a"},
      {"being destroyed passes through", [](RaycastTest& t) { GameObject::Destroy(&t.b_->gameObject()); },
       kOverlap, "a"},
      {"label is no target by default",
       [](RaycastTest& t) {
         UiNode(t.panel_->gameObject(), "label", ui_test::Stretch()).AddComponent<Text>().SetText("Hi");
       },
       kOverlap, "b"},
      {"rotated graphic is hit in its turned rectangle",
       [](RaycastTest& t) { t.b_->transform().SetLocalEulerAngles({0, 0, 90}); }, {370, 720}, "b"},
      {"outside the screen hits nothing", [](RaycastTest&) {}, {-5, 640}, "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case in a fresh tree.
    GameObject::Destroy(&panel_->gameObject());
    // a and b hang under panel and go with it, so just the two top images are destroyed by hand.
    GameObject::Destroy(&back_->gameObject());
    // Gives the world a frame to finish the removals before objects with the same names are built.
    world().Step();
    Build();
    c.setup(*this);
    EXPECT_EQ(HitName(c.point), c.expected);
  }
}

TEST_F(RaycastTest, CanvasesAreHitInSortingOrder) {
  GameObject& overlay = GameObject::Create("Overlay");
  overlay.AddComponent<RectTransform>();
  Canvas& top = overlay.AddComponent<Canvas>();
  MakeImage(overlay, "veil", ui_test::Stretch());

  EXPECT_EQ(HitName(kOverlap), "veil");  // same order: the later canvas is on top
  // The order number outranks creation order: at -1 the later canvas drops beneath the first one.
  top.sortingOrder = -1;
  EXPECT_EQ(HitName(kOverlap), "b");
  top.sortingOrder = 5;
  canvas().sortingOrder = 10;
  EXPECT_EQ(HitName(kOverlap), "b");
  // Disabling the canvas with the higher order takes its graphics out of the search, so the veil
  // answers even at 5 against 10.
  canvas().SetEnabled(false);
  EXPECT_EQ(HitName(kBackOnly), "veil");
}

TEST_F(RaycastTest, RaycastAllListsTopmostFirst) {
  std::vector<GameObject*> hits;
  DefaultUiLayer().RaycastAll(kOverlap, screen(), hits);
  // Asserted, not expected, because the lines below index the list up to 3.
  ASSERT_EQ(hits.size(), 4u);
  EXPECT_EQ(hits[0]->name, "b");
  EXPECT_EQ(hits[1]->name, "a");
  EXPECT_EQ(hits[2]->name, "panel");
  EXPECT_EQ(hits[3]->name, "back");
}

TEST_F(RaycastTest, HitsScaleWithTheScreen) {
  // Points are in pixels, so dividing by 1.5 gives canvas units: 480 becomes 320, on both a and b;
  // 290 becomes 193.3, just inside a's left edge at 190; 860 becomes 573.3, past the panel's right
  // edge at 560.
  SetScreen({1080, 2340});  // factor 1.5; the panel is centred at (540, 1170)
  EXPECT_EQ(HitName({540 - 60, 1170}), "b");
  EXPECT_EQ(HitName({540 - 250, 1170}), "a");
  EXPECT_EQ(HitName({540 + 320, 1170}), "back");
}

// --- presses through the frame loop ---------------------------------------------------

class PressTest : public ui_test::UiWorld {
 protected:
  // Both buttons are centred on (360, 640): lower spans x 210..510 and y 490..790, upper x
  // 260..460 and y 590..690, so lower shows as a border around upper.
  PressTest() {
    MakeImage(canvasObject(), "back", ui_test::Stretch());
    lower_ = &UiNode(canvasObject(), "lower", {.size = {300, 300}}).AddComponent<Button>();
    lower_->gameObject().AddComponent<Image>();
    upper_ = &UiNode(canvasObject(), "upper", {.size = {200, 100}}).AddComponent<Button>();
    upper_->gameObject().AddComponent<Image>();
    lower_->onClick.AddListener([this] { ++lowerClicks_; });
    upper_->onClick.AddListener([this] { ++upperClicks_; });
  }
  Button *lower_, *upper_;
  // Running totals over a whole test; nothing resets them between taps.
  int lowerClicks_ = 0, upperClicks_ = 0;
};

TEST_F(PressTest, TapClicksTheTopmostButtonOnce) {
  world().Tap({360, 640});
  EXPECT_EQ(upperClicks_, 1);
  EXPECT_EQ(lowerClicks_, 0);
  world().Tap({360, 760});  // on the lower button only
  EXPECT_EQ(lowerClicks_, 1);
  world().Tap({20, 20});  // background
  EXPECT_EQ(upperClicks_ + lowerClicks_, 2);
}

TEST_F(PressTest, ReleaseOffTheButtonDoesNotClick) {
  world().PointerDown({360, 640});
  world().Step();
  world().PointerMove({20, 20});
  world().Step();
  world().PointerUp();
  world().Step();
  EXPECT_EQ(upperClicks_, 0);
}

TEST_F(PressTest, BlockingAndInteractableFlagsDecideWhoGetsTheTap) {
  // A button's interactable flag decides whether a caught press clicks; blocksRaycasts decides
  // whether it is caught at all. Only the last tap reaches lower, so the totals stay at zero until
  // then.
  upper_->interactable = false;
  world().Tap({360, 640});
  EXPECT_EQ(upperClicks_ + lowerClicks_, 0) << "a disabled button still catches its press";

  upper_->interactable = true;
  auto& group = upper_->gameObject().AddComponent<CanvasGroup>();
  group.interactable = false;
  world().Tap({360, 640});
  EXPECT_EQ(upperClicks_ + lowerClicks_, 0);

  group.interactable = true;
  group.blocksRaycasts = false;
  world().Tap({360, 640});
  EXPECT_EQ(upperClicks_, 0);
  EXPECT_EQ(lowerClicks_, 1) << "the press falls through to the button below";
}

TEST_F(PressTest, ButtonWithItsImageOnAChildTakesTheChildsPresses) {
  GameObject& holder = UiNode(canvasObject(), "holder", {.position = {0, -400}, .size = {200, 100}});
  Button& b = holder.AddComponent<Button>();
  // The holder has no graphic of its own, so a press on face must be passed up to the button on
  // the parent. At y 640 - 400 = 240 it is clear of the other two buttons.
  MakeImage(holder, "face", ui_test::Stretch());
  int clicks = 0;
  b.onClick.AddListener([&] { ++clicks; });
  world().Tap({360, 240});
  EXPECT_EQ(clicks, 1);
}

TEST_F(PressTest, PressedLookTintsWhileThePointerStaysOnTheButton) {
  // Returns the colour by value, so it can be called on the temporary list from Frame(). With at()
  // and std::get a missing or non-shape item throws instead of being misread.
  auto colourOf = [&](const RenderList& list, const Image& img) {
    // Items are in drawing order: back, lower, upper.
    size_t index = &img == upper_->gameObject().GetComponent<Image>() ? 2 : 1;
    return std::get<ShapeItem>(list.ui.at(index)).color;
  };
  const Image& face = *upper_->gameObject().GetComponent<Image>();
  EXPECT_EQ(colourOf(Frame(), face), Color(1, 1, 1, 1));

  world().PointerDown({360, 640});
  world().Step();
  EXPECT_EQ(colourOf(Frame(), face), upper_->pressedColor);
  // The pointer is still down here, yet the normal colour returns once it is off the button.
  world().PointerMove({20, 20});
  world().Step();
  EXPECT_EQ(colourOf(Frame(), face), Color(1, 1, 1, 1));
  world().PointerUp();
  world().Step();

  // Drawn with no step in between: the disabled colour follows the flag when the frame is built.
  upper_->interactable = false;
  EXPECT_EQ(colourOf(Frame(), face), upper_->disabledColor);
}

TEST_F(PressTest, ScaleTransitionShrinksTheButtonWhilePressed) {
  upper_->transition = Transition::Scale;
  world().PointerDown({360, 640});
  world().Step();
  // Copied out, since the list from Frame() ends with this statement. p[0] to p[1] is the bottom
  // edge, so their x distance is the drawn width.
  const auto quad = std::get<ShapeItem>(Frame().ui.at(2)).quad;
  EXPECT_NEAR(quad.p[1].x - quad.p[0].x, 200 * upper_->pressedScale, 1e-3f);
  // The shrink exists in the drawn quad alone; the object's own scale stays 1.
  EXPECT_EQ(upper_->gameObject().transform().localScale(), glm::vec3(1, 1, 1));
  world().PointerUp();
  world().Step();
  const auto after = std::get<ShapeItem>(Frame().ui.at(2)).quad;
  EXPECT_NEAR(after.p[1].x - after.p[0].x, 200, 1e-3f);
}

}  // namespace
