/*
 * Checks the draw list that a frame produces from the object tree: the order of its items, their
 * pixel positions, colours, opacity, shape kinds and text runs. The tests hang images or labels
 * under a canvas, call Frame() and read items by index, so the expected drawing order is part of
 * what they check. No world step is run between a change and the next frame, so a changed property
 * must show in the very next list.
 */
#include <gtest/gtest.h>

#include "ui/UiTestSupport.h"

using namespace engine;
using ui_test::MakeImage;

namespace {

class RenderTest : public ui_test::UiWorld {};

// The reference points into the list, so the list must outlive it. A bad index or an item that is
// not a shape throws, which fails the test.
const ShapeItem& Shape(const RenderList& list, size_t i) { return std::get<ShapeItem>(list.ui.at(i)); }

TEST_F(RenderTest, QuadsArePixelsFromTheTopLeftInCornerOrder) {
  // Lower-left corner at canvas (100, 200), 50 x 40 units, on a 1080 x 1920 screen.
  SetScreen({1080, 1920});
  // The three zero pairs tie the image's lower-left corner to the canvas's. The factor is 1080 /
  // 720 = 1.5, so x runs from 150 to 150 + 75 = 225, and y from 200 x 1.5 = 300 to 240 x 1.5 = 360
  // above the bottom, which is then turned to count down from the top.
  MakeImage(canvasObject(), "img", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {50, 40}});
  RenderList list = Frame();
  ASSERT_EQ(list.ui.size(), 1u);
  const Quad& q = Shape(list, 0).quad;
  EXPECT_EQ(q.p[0], glm::vec2(150, 1920 - 300));  // bottom-left
  EXPECT_EQ(q.p[1], glm::vec2(225, 1920 - 300));  // bottom-right
  EXPECT_EQ(q.p[2], glm::vec2(225, 1920 - 360));  // top-right
  EXPECT_EQ(q.p[3], glm::vec2(150, 1920 - 360));  // top-left
}

TEST_F(RenderTest, DrawingOrderIsDepthFirstBySiblingAndCanvasesBySortingOrder) {
  GameObject& first = MakeImage(canvasObject(), "first", ui_test::Stretch()).gameObject();
  // Colours stand in for names in the checks below; first keeps the default white.
  MakeImage(first, "first.child", ui_test::Stretch()).color = {0, 1, 0, 1};
  MakeImage(canvasObject(), "second", ui_test::Stretch()).color = {0, 0, 1, 1};
  GameObject& other = GameObject::Create("Other");
  Canvas& behind = other.AddComponent<Canvas>();
  // Made last but ordered lowest, so its image has to come out first.
  behind.sortingOrder = -1;
  MakeImage(other, "behind", ui_test::Stretch()).color = {1, 0, 0, 1};

  RenderList list = Frame();
  ASSERT_EQ(list.ui.size(), 4u);
  EXPECT_EQ(Shape(list, 0).color, Color(1, 0, 0, 1));  // canvas -1
  EXPECT_EQ(Shape(list, 1).color, Color(1, 1, 1, 1));  // first
  EXPECT_EQ(Shape(list, 2).color, Color(0, 1, 0, 1));  // its child, above it
  EXPECT_EQ(Shape(list, 3).color, Color(0, 0, 1, 1));  // the next sibling, above both

  // first now follows second, so second's blue comes straight after the red of the rear canvas.
  first.SetAsLastSibling();
  list = Frame();
  EXPECT_EQ(Shape(list, 1).color, Color(0, 0, 1, 1));
}

TEST_F(RenderTest, GroupAlphaMultipliesDownTheTree) {
  GameObject& panel = UiNode(canvasObject(), "panel", ui_test::Stretch());
  panel.AddComponent<CanvasGroup>().alpha = 0.5f;
  GameObject& inner = UiNode(panel, "inner", ui_test::Stretch());
  inner.AddComponent<CanvasGroup>().alpha = 0.5f;
  // The image sits on the same object as the inner group and is still dimmed by it: 0.5 x 0.5 x
  // 0.8 = 0.2. The label, one level down, gets 0.5 x 0.5 x 0.5 = 0.125, carried in the item's
  // opacity.
  Image& img = inner.AddComponent<Image>();
  img.color = {1, 0, 0, 0.8f};
  Text& label = UiNode(inner, "label", ui_test::Stretch()).AddComponent<Text>();
  label.SetText("Hi");
  label.color = {1, 1, 1, 0.5f};

  RenderList list = Frame();
  ASSERT_EQ(list.ui.size(), 2u);
  EXPECT_FLOAT_EQ(Shape(list, 0).color.a, 0.2f);
  EXPECT_FLOAT_EQ(std::get<TextItem>(list.ui[1]).opacity, 0.125f);

  panel.GetComponent<CanvasGroup>()->alpha = 0;
  EXPECT_TRUE(Frame().ui.empty()) << "nothing invisible is sent to the backend";
}

TEST_F(RenderTest, ImageShapesIconsAndFill) {
  Image& bar = MakeImage(canvasObject(), "bar", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 20}});
  bar.fillMethod = FillMethod::Horizontal;
  // A quarter of 200 puts the bar's right edge at 50.
  bar.fillAmount = 0.25f;
  Image& icon = MakeImage(canvasObject(), "icon", {{0, 0}, {0, 0}, {0, 0}, {0, 100}, {80, 40}});
  icon.sprite = "coin";
  // Fits a 40 x 40 square into the 80 x 40 box, leaving (80 - 40) / 2 = 20 on either side.
  icon.preserveAspect = true;
  Image& round = MakeImage(canvasObject(), "round", {{0, 0}, {0, 0}, {0, 0}, {0, 200}, {100, 20}});
  round.cornerRadius = 30;  // more than half the height

  RenderList list = Frame();
  ASSERT_EQ(list.ui.size(), 3u);
  EXPECT_EQ(Shape(list, 0).kind, ShapeKind::Rect);
  EXPECT_FLOAT_EQ(Shape(list, 0).quad.p[1].x, 50);
  EXPECT_EQ(Shape(list, 1).kind, ShapeKind::Icon);
  EXPECT_EQ(Shape(list, 1).icon, "coin");
  EXPECT_FLOAT_EQ(Shape(list, 1).quad.p[0].x, 20);  // 40 x 40, centred in 80 x 40
  EXPECT_FLOAT_EQ(Shape(list, 1).quad.p[1].x, 60);
  EXPECT_EQ(Shape(list, 2).kind, ShapeKind::RoundedRect);
  // Cut down to half the height of 20.
  EXPECT_FLOAT_EQ(Shape(list, 2).radius, 10);

  bar.fillOrigin = 1;
  bar.fillAmount = 0;
  list = Frame();
  EXPECT_EQ(list.ui.size(), 2u) << "an empty bar draws nothing";
}

TEST_F(RenderTest, LabelsScaleWithTheCanvasAndTheirObject) {
  SetScreen({1080, 1920});
  GameObject& o = UiNode(canvasObject(), "label", {.size = {400, 100}});
  Text& t = o.AddComponent<Text>();
  t.SetText("Play");
  t.fontSize = 40;
  t.color = {0, 0, 0, 1};
  RenderList list = Frame();
  ASSERT_EQ(list.ui.size(), 1u);
  // Factor 1.5 turns 400 x 100 units into 600 x 150 pixels; centred on the screen that starts at x
  // (1080 - 600) / 2 = 240 and y (1920 - 150) / 2 = 885. The rectangle holds left, top, width and
  // height.
  const TextItem& item = std::get<TextItem>(list.ui[0]);
  EXPECT_FLOAT_EQ(item.fontSize, 60);
  EXPECT_EQ(item.rect, glm::vec4(240, 885, 600, 150));
  ASSERT_EQ(item.runs.size(), 1u);
  EXPECT_EQ(item.runs[0].text, "Play");
  EXPECT_EQ(item.runs[0].color, Color(0, 0, 0, 1));

  o.transform().SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_FLOAT_EQ(std::get<TextItem>(Frame().ui[0]).fontSize, 30);
  o.transform().SetLocalScale({0, 0, 1});
  EXPECT_TRUE(Frame().ui.empty()) << "a label mid-way through a scale-in from 0";
}

TEST_F(RenderTest, PlainLabelsShowMarkupAsTyped) {
  Text& t = UiNode(canvasObject(), "label", {.size = {400, 100}}).AddComponent<Text>();
  t.SetText("<#ff0000>x</color>");
  EXPECT_EQ(std::get<TextItem>(Frame().ui[0]).runs[0].text, "<#ff0000>x</color>");
  // Set without calling SetText() again: the text already stored has to be read anew as markup.
  t.richText = true;
  // A copy, because the list from Frame() is gone after this line.
  const TextItem item = std::get<TextItem>(Frame().ui[0]);
  EXPECT_EQ(item.runs[0].text, "x");
  EXPECT_EQ(item.runs[0].color, Color(1, 0, 0, 1));
}

}  // namespace
