// What a frame costs when little or nothing changes: the world hidden behind
// full-screen panels is not built, the loop slows down while the picture rests
// or only drifts, and any input brings the full rate back at once.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/ScriptedInput.h"
#include "platform/World.h"
#include "platform/ui/Ui.h"

using namespace engine;

namespace {

// Lists the corners from (lo.x, hi.y) round to (lo.x, lo.y), so p[1] is the hi corner, the one the
// shift test moves.
ShapeItem Rect(glm::vec2 lo, glm::vec2 hi, float alpha = 1, ShapeKind kind = ShapeKind::Rect) {
  ShapeItem s;
  s.kind = kind;
  s.color = {0.2f, 0.5f, 0.9f, alpha};
  s.quad = {{{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}}};
  return s;
}

TEST(FramePacing, OnlyOpaqueUprightBandsOverTheWholeTargetHideIt) {
  const glm::vec2 size{450, 800};
  ShapeItem turned = Rect({0, 0}, size);
  // The bounding box, -150 to 600 by -100 to 900, holds the whole target, but the shape stands on
  // its tip and leaves the target's corners bare: at (0, 0) the offsets 225/375 + 400/500 add up
  // to 1.4, past the edge at 1.
  turned.quad = {{{225, -100}, {600, 400}, {225, 900}, {-150, 400}}};
  ShapeItem rounded = Rect({0, 0}, size, 1, ShapeKind::RoundedRect);
  rounded.radius = 12;
  ShapeItem cut = Rect({0, 0}, size);
  cut.clip = {0, 0, 450, 400};  // a scroll view's row cut to its window
  struct Case {
    const char* what;
    std::vector<UiItem> items;
    bool hides;
  };
  // The pair split at 742.5 shares its edge exactly and the pair out of order overlaps from 500 to
  // 520, so neither leaves a row open; the pair at 400 and 401 does.
  const std::vector<Case> cases = {
      {"one panel over everything", {Rect({0, 0}, size)}, true},
      {"a panel and a banner below it", {Rect({0, 0}, {450, 742.5f}), Rect({0, 742.5f}, size)}, true},
      {"bands in any order, overlapping", {Rect({0, 500}, size), Rect({-10, -10}, {460, 520})}, true},
      {"a row left open between two bands", {Rect({0, 0}, {450, 400}), Rect({0, 401}, size)}, false},
      {"a see-through panel", {Rect({0, 0}, size, 0.99f)}, false},
      {"a panel one pixel short of the right edge", {Rect({0, 0}, {449, 800})}, false},
      {"a turned square", {turned}, false},
      {"rounded corners", {rounded}, false},
      {"a panel cut to a window", {cut}, false},
      {"no shapes at all", {}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(HidesTarget(c.items, size), c.hides) << c.what;
}

// The result is the largest change of placement in pixels, font size included, or -1 when
// something other than placement differs. The drift test at the end shows the same split in the
// loop's pace.
TEST(FramePacing, LargestShiftMeasuresPlacementAndRefusesAnyOtherChange) {
  RenderList before;
  before.ui.push_back(Rect({10, 10}, {50, 50}));
  TextItem label;
  label.rect = {100, 100, 80, 40};
  TextRun run;
  run.text = "2";
  label.runs = {run};
  before.ui.push_back(label);

  struct Case {
    const char* what;
    void (*change)(RenderList&);
    float shift;
  };
  const std::vector<Case> cases = {
      {"nothing", [](RenderList&) {}, 0},
      {"a shape grows by 1.5 px", [](RenderList& l) { std::get<ShapeItem>(l.ui[0]).quad.p[1].x += 1.5f; }, 1.5f},
      {"a label moves 2 px down", [](RenderList& l) { std::get<TextItem>(l.ui[1]).rect.y += 2; }, 2},
      {"a label's size grows", [](RenderList& l) { std::get<TextItem>(l.ui[1]).fontSize += 0.5f; }, 0.5f},
      {"a colour fades", [](RenderList& l) { std::get<ShapeItem>(l.ui[0]).color.a = 0.5f; }, -1},
      {"a label's text changes", [](RenderList& l) { std::get<TextItem>(l.ui[1]).runs[0].text = "3"; }, -1},
      {"an item comes",
       [](RenderList& l) {
         l.ui.push_back(Rect({0, 0}, {1, 1}));
       },
       -1},
      {"the target is resized",
       [](RenderList& l) {
         l.size = {800, 450};
       },
       -1},
  };
  for (const Case& c : cases) {
    // A fresh copy per case, so one change does not add to the next.
    RenderList after = before;
    c.change(after);
    EXPECT_FLOAT_EQ(LargestShift(before, after), c.shift) << c.what;
  }
}

// Counts what reaches the screen; the clock is the frames' own.
class PacingBackend : public IBackend {
 public:
  glm::ivec2 ScreenSize() const override { return {720, 1280}; }
  void Present(const RenderList& list) override {
    ++presents;
    // A copy, so a test can look at the picture after the step. A frame that is not presented
    // leaves the earlier picture here, which is why presents is counted as well.
    last = list;
  }
  bool SavePng(const RenderList&, const std::string&, int, int) override { return false; }
  ITextMeasurer& Text() override { return measurer_; }
  double Now() const override { return 0; }
  // Returns at once: a slowed loop costs the tests no time, and they read the pace from
  // FramePeriod() instead.
  void WaitUntil(double) override {}
  bool Offscreen() const override { return true; }
  void Poll(InputSnapshot& out) override { input.Poll(out); }

  int presents = 0;
  RenderList last;
  ScriptedInput input;

 private:
  EstimateTextMeasurer measurer_;
};

// Sets up a camera ten units away from one quad, plus an empty canvas, so the world gives one item
// to draw and the interface none until a test adds a panel.
class PacedEngine : public ::testing::Test {
 protected:
  PacedEngine() : engine_(Options()) {
    engine_.SetBackend(&backend_);
    InstallUi();
    GameObject& cam = GameObject::Create("camera");
    cam.transform().SetPosition({0, 0, -10});
    // A sky of its own, unlike a list's default clear colour.
    cam.AddComponent<Camera>().background = {0.9f, 0.3f, 0.1f, 1};
    GameObject& block = GameObject::Create("block");
    auto& renderer = block.AddComponent<MeshRenderer>();
    renderer.mesh = MeshKind::Quad;
    Material m;
    m.name = "Plain";
    m.SetColor("_Color", {1, 0, 0, 1});
    renderer.SetSharedMaterial(m);
    canvas_ = &GameObject::Create("Canvas");
    canvas_->AddComponent<RectTransform>();
    canvas_->AddComponent<Canvas>();
  }

  static EngineOptions Options() {
    EngineOptions o;
    o.render = true;
    return o;
  }

  Image& Panel(glm::vec2 pos, glm::vec2 size, Color color) {
    GameObject& o = GameObject::Create("panel", canvas_);
    auto& rt = o.AddComponent<RectTransform>();
    // Anchors and pivot on one corner make pos the offset of the panel's corner and size its full
    // extent.
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    Image& image = o.AddComponent<Image>();
    image.color = color;
    return image;
  }

  void Frames(int n, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) engine_.Step(dt);
  }

  // Declared before engine_, which is given its address: members go in reverse order, so the
  // engine ends while the backend still stands.
  PacingBackend backend_;
  Engine engine_;
  GameObject* canvas_ = nullptr;
};

TEST_F(PacedEngine, TheWorldBehindAFullScreenPanelIsNotBuilt) {
  Image& panel = Panel({0, 0}, {720, 1280}, {1, 1, 1, 0.5f});
  Frames(1);
  EXPECT_EQ(backend_.last.world.size(), 1u) << "seen through a see-through panel";
  panel.color.a = 1;
  Frames(1);
  EXPECT_TRUE(backend_.last.world.empty());
  EXPECT_EQ(backend_.last.ui.size(), 1u);
  const int presents = backend_.presents;
  Frames(10);
  EXPECT_EQ(backend_.presents, presents) << "the covered picture is still, drawn once";
  panel.gameObject().SetActive(false);
  Frames(1);
  EXPECT_EQ(backend_.last.world.size(), 1u) << "back once the panel goes";
}

TEST_F(PacedEngine, AStillPictureSlowsTheLoopAndInputBringsTheFullRateBack) {
  const double frame = 1.0 / 60;
  Frames(1);
  EXPECT_DOUBLE_EQ(engine_.FramePeriod(), frame);
  // Brings the still time to about 0.35 s, and the next twenty frames to about 0.68 s; the loop
  // has to slow down somewhere between the two.
  Frames(20);
  EXPECT_DOUBLE_EQ(engine_.FramePeriod(), frame) << "a third of a second is no rest yet";
  Frames(20);
  EXPECT_GT(engine_.FramePeriod(), 0.1) << "still for two thirds of a second";
  EXPECT_EQ(backend_.presents, 1) << "a still picture is drawn once";

  backend_.input.Move({100, 100});
  // One long step, such as a slowed loop takes; the full rate must be back by its end.
  Frames(1, 0.125f);
  EXPECT_DOUBLE_EQ(engine_.FramePeriod(), frame) << "the pointer moved";
  backend_.input.Down({100, 100});
  Frames(1);
  // A full second without movement, longer than the rest that slowed the loop above, so it is the
  // held finger that keeps the rate up.
  Frames(60);
  EXPECT_DOUBLE_EQ(engine_.FramePeriod(), frame) << "a finger held on the screen";
  backend_.input.Up();
  Frames(40);
  EXPECT_GT(engine_.FramePeriod(), 0.1);
}

TEST_F(PacedEngine, ASlowDriftIsDrawnAtALowerRateAndAFastMoveAtTheFullOne) {
  Image& dot = Panel({100, 100}, {80, 80}, {1, 0, 0, 1});
  RectTransform& rt = RectTransform::Of(dot.gameObject());
  Frames(1);
  // 12 px a second on a 1280 px screen: a pulse, a slow float.
  for (int i = 0; i < 30; ++i) {
    rt.anchoredPosition.y += 0.2f;
    Frames(1);
  }
  // A middle rate: slower than the full one, yet short of the period above 0.1 s that a still
  // picture gets.
  EXPECT_GT(engine_.FramePeriod(), 1.0 / 60);
  EXPECT_LT(engine_.FramePeriod(), 0.1);
  const int presents = backend_.presents;
  // 300 px a second.
  for (int i = 0; i < 10; ++i) {
    rt.anchoredPosition.y += 5;
    Frames(1);
  }
  EXPECT_DOUBLE_EQ(engine_.FramePeriod(), 1.0 / 60);
  EXPECT_EQ(backend_.presents, presents + 10) << "every changed frame is drawn";
  // A fade is no drift, however slow.
  for (int i = 0; i < 10; ++i) {
    // Ten steps take only 0.01 off the alpha, but a colour change has no shift in pixels to
    // measure, so the full rate stays.
    dot.color.a -= 0.001f;
    Frames(1);
  }
  EXPECT_DOUBLE_EQ(engine_.FramePeriod(), 1.0 / 60);
}

}  // namespace
