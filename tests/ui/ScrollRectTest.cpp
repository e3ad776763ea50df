// The scroll view and the slider under a finger: a drag up or down moves the
// list and flips no switch it started on, a tap still flips one, rows outside
// the window are neither drawn outside it nor pressed, a list that fits does
// not move; a slider takes taps and sideways drags, and leaves an up-or-down
// drag to the list around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/Engine.h"

namespace ui_test {
namespace {

constexpr float kRow = 100;  // canvas units; the screen is 720 x 1280, one unit a pixel

class ScrollRectTest : public UiWorld {
 protected:
  // A window 300 tall at the canvas's middle, over a backdrop that takes presses, with `rows` switch rows.
  void Build(int rows) {
    MakeImage(canvasObject(), "Backdrop", Stretch());
    engine::Image& window =
        MakeImage(canvasObject(), "Window", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}});
    window.color = {0, 0, 0, 0};
    scroll = &window.gameObject().AddComponent<engine::ScrollRect>();
    engine::GameObject& content =
        engine::UiNode(window.gameObject(), "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kRow * rows}});
    scroll->content = &engine::RectTransform::Of(content);
    for (int i = 0; i < rows; ++i) {
      engine::Image& row =
          MakeImage(content, "Row" + std::to_string(i), {{0, 1}, {1, 1}, {0.5f, 1}, {0, -kRow * i}, {0, kRow}});
      toggles.push_back(&row.gameObject().AddComponent<engine::Toggle>());
    }
    engine::Image& bar = MakeImage(window.gameObject(), "Bar", {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {8, 50}});
    scroll->scrollbar = &engine::RectTransform::Of(bar.gameObject());
    this->bar = &bar;
    world().Step(1);
    Frame();  // a layout pass, as every drawn frame makes
  }
  // The window's top edge is at y = 640 + 150 on screen (pixels, y up).
  static glm::vec2 RowCentre(int i, float scroll) {
    return {360, 790 - kRow * (static_cast<float>(i) + 0.5f) + scroll};
  }
  void Drag(glm::vec2 from, glm::vec2 by, int steps = 6) {
    world().PointerDown(from);
    world().Step(1);
    for (int k = 1; k <= steps; ++k) {
      world().PointerMove(from + by * (static_cast<float>(k) / steps));
      world().Step(1);
    }
    world().PointerUp();
    world().Step(1);
  }
  engine::ScrollRect* scroll = nullptr;
  engine::Image* bar = nullptr;
  std::vector<engine::Toggle*> toggles;
};

TEST_F(ScrollRectTest, ADragScrollsWithTheFingerAndFlipsNothingATapFlipsTheRowUnderIt) {
  Build(10);
  EXPECT_FLOAT_EQ(scroll->MaxScroll(), 10 * kRow - 300);
  EXPECT_TRUE(bar->enabled()) << "there is more below: the handle shows";
  // A finger moving up 180 pixels from the middle of row 1 brings the list up as far.
  Drag(RowCentre(1, 0), {0, 180});
  EXPECT_NEAR(scroll->Scroll(), 180, 0.5f);
  for (engine::Toggle* t : toggles) EXPECT_FALSE(t->isOn()) << "a drag is no tap";
  // Row 4 is now where row 2.2 was: a tap there flips it, and only it.
  world().Tap(RowCentre(4, 180));
  EXPECT_TRUE(toggles[4]->isOn());
  for (int i = 0; i < 10; ++i)
    if (i != 4) EXPECT_FALSE(toggles[static_cast<size_t>(i)]->isOn()) << i;
  // Past the end the list stops at its last row.
  Drag(RowCentre(4, 180), {0, 900});
  EXPECT_FLOAT_EQ(scroll->Scroll(), scroll->MaxScroll());
  Drag(RowCentre(8, scroll->Scroll()), {0, -2000});
  EXPECT_FLOAT_EQ(scroll->Scroll(), 0);
}

TEST_F(ScrollRectTest, RowsOutsideTheWindowAreCutFromTheFrameAndTakeNoPress) {
  Build(10);
  // Row 3 lies below the window (its centre at 440, the window's bottom at 490).
  EXPECT_EQ(HitName(RowCentre(3, 0)), "Backdrop");
  EXPECT_EQ(HitName(RowCentre(2, 0)), "Row2");
  world().Tap(RowCentre(3, 0));
  EXPECT_FALSE(toggles[3]->isOn());
  // Every row's item carries the window's cut (pixels, y down); the backdrop none.
  const engine::RenderList list = Frame();
  int cut = 0;
  for (const engine::UiItem& item : list.ui) {
    const auto& shape = std::get<engine::ShapeItem>(item);
    if (shape.clip.z <= 0) continue;
    ++cut;
    EXPECT_FLOAT_EQ(shape.clip.x, 160);
    EXPECT_FLOAT_EQ(shape.clip.y, 490);
    EXPECT_FLOAT_EQ(shape.clip.z, 400);
    EXPECT_FLOAT_EQ(shape.clip.w, 300);
  }
  EXPECT_EQ(cut, 11) << "ten rows and the handle";
}

TEST_F(ScrollRectTest, AListThatFitsDoesNotMoveAndAPressOnItStillTaps) {
  Build(3);
  EXPECT_FALSE(scroll->Scrollable());
  EXPECT_FALSE(bar->enabled());
  // A wobble of a finger that stays on its row is still a tap.
  Drag(RowCentre(1, 0), {0, 30});
  EXPECT_EQ(scroll->Scroll(), 0);
  EXPECT_TRUE(toggles[1]->isOn());
}

TEST_F(ScrollRectTest, ASliderTakesTapsAndSidewaysDragsAndLeavesUpAndDownToTheList) {
  Build(10);
  engine::GameObject& row = toggles[0]->gameObject();
  engine::Image& strip = MakeImage(row, "Slider", Stretch());
  engine::Slider& slider = strip.gameObject().AddComponent<engine::Slider>();
  std::vector<float> heard, settled;
  slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  slider.onChangeEnded.AddListener([&](float v) { settled.push_back(v); });
  world().Step(1);
  // The strip spans 160..560 on screen: a tap at 260 is a quarter.
  world().Tap({260, RowCentre(0, 0).y});
  EXPECT_FLOAT_EQ(slider.value(), 0.25f);
  ASSERT_EQ(settled.size(), 1u);
  // Sideways: follows the finger, heard on the way, settled once at the end.
  heard.clear();
  Drag({260, RowCentre(0, 0).y}, {200, 0});
  EXPECT_FLOAT_EQ(slider.value(), 0.75f);
  EXPECT_GT(heard.size(), 2u);
  EXPECT_EQ(settled.size(), 2u);
  EXPECT_EQ(scroll->Scroll(), 0);
  // Up: the list scrolls and the level stays.
  Drag({260, RowCentre(0, 0).y}, {0, 120});
  EXPECT_FLOAT_EQ(slider.value(), 0.75f);
  EXPECT_NEAR(scroll->Scroll(), 120, 0.5f);
  EXPECT_FALSE(toggles[0]->isOn());
}

}  // namespace
}  // namespace ui_test
