// Pop-it bubbles: raise and flatten timing, presses and slides through the
// real pointer dispatch, pop reports, sounds and colours.
#include <gtest/gtest.h>

#include "game/BubbleItem.h"
#include "game/BubbleItemPart.h"
#include "game/PuzzleTestSupport.h"

using namespace kelvano;
using namespace puzzle_test;

namespace {

// Drives a row of three cells, each with a two-sided bubble, through fixed frames and checks when
// a side can be pressed, what a pop reports and how each side looks. BubbleRow holds the world,
// camera and figure, and its Report installs the callback that fills the list of reports. After
// that call one world step is needed before the back sides accept a press. Presses go in as
// pointer events at a cell's screen position, or straight to a side's handler where its own guard
// is under test.
constexpr float kStep = 0.02f;  // 0.16 s of raise is exactly eight frames

// A row of three cells with one bubble each, seen by an orthographic camera.
struct BubbleRow {
  PlayWorld play{1, kStep};
  engine::Camera* camera = nullptr;
  FigureObject* figure = nullptr;
  // World positions of the pops in the order they happened; stays empty unless Report has been
  // called.
  std::vector<glm::vec3> reports;

  explicit BubbleRow(std::vector<engine::AudioClip> clips = {}) {
    auto& cameraObject = engine::GameObject::Create("Camera");
    // The cells stand at x = 0, 1 and 2, so x = 1 centres the view on the row, and from z = -10
    // the camera sees the back sides first.
    cameraObject.transform().SetPosition({1, 0, -10});
    camera = &cameraObject.AddComponent<engine::Camera>();
    FigureStyle style;
    style._buttonsClickAudioClip = std::move(clips);
    figure = &BuildFigure(Bar({0, 0, 0}, 3), style, nullptr);
  }

  BubbleItem& Bubble(int i) const { return *figure->BubbleItem().BubblesItem()[static_cast<size_t>(i)]; }
  BubbleItemPart& Back(int i) const { return *Bubble(i)._backBubbleItemItem; }
  BubbleItemPart& Forward(int i) const { return *Bubble(i)._forwardBubbleItemItem; }

  // The callback keeps this row's address, so the row must not be moved or destroyed while its
  // bubbles can still pop.
  void Report() {
    for (int i = 0; i < 3; ++i)
      Bubble(i).Init(figure->BubbleItem()._onPopitColor, figure->BubbleItem()._offPopitColor,
                     [this](glm::vec3 position, engine::Color) { reports.push_back(position); });
  }

  // Reads the cell's present position, so a press still finds the cell after the figure has been
  // turned.
  glm::vec2 ScreenOf(int cell) const {
    const glm::vec3 s = camera->WorldToScreenPoint(figure->PartFigures()[static_cast<size_t>(cell)]->transform().position());
    return {s.x, s.y};
  }

  // The first step delivers the press and the second the release, so two calls in a row make two
  // separate presses. One call moves time on by two frames, 0.04 s.
  void Press(int cell) {
    play.world.PointerDown(ScreenOf(cell));
    play.world.Step();
    play.world.PointerUp();
    play.world.Step();
  }
};

TEST(BubbleTest, FreshBubbleRaisesItsBackSideAtOnceAndKeepsTheForwardSideFlat) {
  BubbleRow row;
  row.Report();
  EXPECT_FALSE(row.Back(0).IsCanPop()) << "the zero-length raise completes in the next tween pass";
  row.play.world.Step();

  EXPECT_TRUE(row.Back(0).IsCanPop());
  EXPECT_FALSE(row.Forward(0).IsCanPop());
  EXPECT_TRUE(row.Back(0)._collider->enabled());
  EXPECT_FALSE(row.Forward(0)._collider->enabled());
  EXPECT_TRUE(row.Back(0)._bubbleOnTransform->activeSelf());
  EXPECT_FALSE(row.Back(0)._bubbleOffTransform->activeSelf());
  EXPECT_FALSE(row.Forward(0)._bubbleOnTransform->activeSelf());
  EXPECT_TRUE(row.Forward(0)._bubbleOffTransform->activeSelf());
  EXPECT_FLOAT_EQ(row.Forward(0)._bubbleOffTransform->transform().localScale().y, 0.3677363f);
  EXPECT_FALSE(row.Back(0).IsPop());
  EXPECT_FALSE(row.Forward(0).IsPop()) << "the forced flattening at start is not a pop";

  // Calls the handler directly: the collider of the flat side is off, so a pointer could not reach
  // it and the handler's own check would go untested.
  row.Forward(0).OnPointerDown({});
  EXPECT_TRUE(row.reports.empty()) << "a flat side ignores presses";
}

TEST(BubbleTest, PressingTheBackSideReportsOnePopAndRaisesTheForwardSideAfterPointSixteenSeconds) {
  BubbleRow row;
  row.Report();
  row.play.world.Step();

  row.play.world.PointerDown(row.ScreenOf(1));
  row.play.world.Step();
  // The pop is reported in the step that delivers the press, before the pointer is released.
  ASSERT_EQ(row.reports.size(), 1u);
  EXPECT_TRUE(Near(row.reports[0], {1, 0, 0})) << "reported with the bubble's world position";
  EXPECT_TRUE(row.Back(1).IsPop());
  EXPECT_FALSE(row.Back(1).IsCanPop());
  row.play.world.PointerUp();

  // The raise takes 0.8 x 0.2 s from the frame of the press.
  for (int frame = 1; frame < 8; ++frame) {
    // The seventh pass ends at 7 x 0.02 = 0.14 s, still short of 0.16 s; the step after the loop
    // is the eighth and completes the raise.
    row.play.world.Step();
    ASSERT_FALSE(row.Forward(1).IsCanPop()) << "already pressable after " << frame * kStep << " s";
    row.Forward(1).OnPointerDown({});
  }
  EXPECT_EQ(row.reports.size(), 1u) << "pressing a rising side does nothing";
  row.play.world.Step();
  EXPECT_TRUE(row.Forward(1).IsCanPop());
  EXPECT_TRUE(row.Forward(1)._collider->enabled());
  EXPECT_TRUE(row.Back(0).IsCanPop() && row.Back(2).IsCanPop()) << "the neighbours are untouched";
}

TEST(BubbleTest, EachSidePopsOnceAndOnlyWhileItFacesThePlayer) {
  BubbleRow row;
  row.Report();
  row.play.world.Step();

  row.Press(0);
  // Press and click are separate handlers, so both are tried on the spent side.
  row.Back(0).OnPointerDown({});
  row.Back(0).OnPointerClick({});
  EXPECT_EQ(row.reports.size(), 1u) << "a popped side does not pop again";

  // Far longer than the 0.16 s raise, so from here on only the way the forward side faces can keep
  // it from popping.
  row.play.world.StepSeconds(1.5f);
  ASSERT_TRUE(row.Forward(0).IsCanPop()) << "raised on the far face";
  EXPECT_FALSE(row.Forward(0).FacesPlayer());
  // The pointer press checks that dispatch does not reach through the cell, and the direct call
  // below checks the side's own facing test.
  row.Press(0);
  row.Forward(0).OnPointerDown({});
  EXPECT_EQ(row.reports.size(), 1u) << "the far face cannot be popped through the cell";

  // Turned over, as the toy turns at half way: now the forward side faces the camera.
  row.figure->transform().SetEulerAngles({0, 180, 0});
  EXPECT_TRUE(row.Forward(0).FacesPlayer());
  EXPECT_FALSE(row.Back(0).FacesPlayer());
  // Cell 0 stands at the figure's origin, so the half turn leaves it in place, while cells 1 and 2
  // swing round to negative x.
  row.Press(0);
  EXPECT_EQ(row.reports.size(), 2u);
  EXPECT_TRUE(row.Forward(0).IsPop());

  // Gives the flattening time to finish, because pressed is compared with its end value of 1
  // below.
  row.play.world.StepSeconds(0.3f);
  for (BubbleItemPart* side : {&row.Back(0), &row.Forward(0)}) {
    EXPECT_FALSE(side->IsCanPop());
    EXPECT_FALSE(side->_bubbleOnTransform->activeSelf()) << side->gameObject().name << ": a spent side never looks raised";
    EXPECT_TRUE(side->_bubbleOffTransform->activeSelf());
    EXPECT_FLOAT_EQ(side->_offMeshItemBubble._meshRenderer->pressed, 1.0f);
  }
  row.Press(0);
  EXPECT_EQ(row.reports.size(), 2u) << "a finished bubble is inert";
}

TEST(BubbleTest, SlidingOverThreeRaisedSidesPopsEachOnce) {
  BubbleRow row;
  row.Report();
  row.play.world.Step();

  row.play.world.PointerDown(row.ScreenOf(0));
  row.play.world.Step();
  // The pointer is still down, so cells 1 and 2 pop by being slid over, without a press of their
  // own. Each move gets its own step so that every cell is dispatched.
  row.play.world.PointerMove(row.ScreenOf(1));
  row.play.world.Step();
  row.play.world.PointerMove(row.ScreenOf(2));
  row.play.world.Step();
  row.play.world.PointerUp();
  row.play.world.Step();

  ASSERT_EQ(row.reports.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(row.reports[static_cast<size_t>(i)], {static_cast<float>(i), 0, 0}));
}

TEST(BubbleTest, BaseFigureBubblesNeverReportButCopyBubblesReachThePlayDriver) {
  BubbleRow row;
  row.play.level->SetCountPop(12);
  // Report is left out here on purpose of the check: the figure's own Init decides whether a pop
  // has anywhere to go.
  row.figure->Init();  // a base figure's bubbles
  row.play.world.Step();
  row.Press(0);
  EXPECT_EQ(row.play.level->CountPopKill(), 0);
  EXPECT_FALSE(row.Back(0).IsPop()) << "no pop action at all on a base figure";

  // The first press left the back side unpopped, so after this call the same press on the same
  // cell can count once in the level and give one haptic pulse.
  row.figure->BubbleItem().Init();  // as a falling copy's bubbles
  row.play.world.Step();
  row.Press(0);
  EXPECT_EQ(row.play.level->CountPopKill(), 1);
  EXPECT_EQ(row.play.fakes.Haptics().Pulses(), std::vector<engine::HapticType>{engine::HapticType::MediumImpact});
}

TEST(BubbleTest, WithoutClipsAPopIsSilentButReported) {
  BubbleRow row;
  row.Report();
  row.play.world.Step();
  // The row was built with the default empty clip list, so there is no clip to choose from and the
  // report must still go out.
  row.Press(0);
  EXPECT_EQ(row.reports.size(), 1u);
  EXPECT_TRUE(row.play.fakes.Audio().Sounds().empty());
}

TEST(BubbleTest, EveryPopPlaysOneOfItsClips) {
  BubbleRow row({{"pop1"}, {"pop2"}, {"pop3"}});
  row.Report();
  row.play.world.Step();
  row.play.world.PointerDown(row.ScreenOf(0));
  row.play.world.Step();
  row.play.world.PointerMove(row.ScreenOf(1));
  row.play.world.Step();
  row.play.world.PointerUp();
  row.play.world.Step();

  const auto& sounds = row.play.fakes.Audio().Sounds();
  ASSERT_EQ(sounds.size(), 2u);
  // Which clip is played is left open; only the number of sounds, one for each pop, and their
  // origin in the list are fixed.
  for (const auto& sound : sounds) EXPECT_TRUE(sound.clip == "pop1" || sound.clip == "pop2" || sound.clip == "pop3");
}

TEST(BubbleTest, SidesTakeTheRaisedAndFlattenedColoursOnTheirOwnMaterialOnly) {
  BubbleRow row;
  row.Report();
  const BubblePopitModel& model = row.figure->BubbleItem();
  // The colours are already in place without a world step, unlike the raise, which needs one.
  auto& on = row.Back(0)._onMeshItemBubble._meshRenderer->materials()[0];
  EXPECT_EQ(on.GetColor("_Color"), model._onPopitColor.BaseColor());
  EXPECT_EQ(on.GetColor("_HColor"), model._onPopitColor.HColor());
  EXPECT_EQ(on.GetColor("_SColor"), model._onPopitColor.SColor());
  auto& off = row.Back(0)._offMeshItemBubble._meshRenderer->materials()[0];
  EXPECT_EQ(off.GetColor("_Color"), model._offPopitColor.BaseColor());
  EXPECT_EQ(row.Bubble(0).BubbleColor(), model._onPopitColor.BaseColor()) << "reported colour: the raised base colour";

  auto& renderer = *row.Back(1)._onMeshItemBubble._meshRenderer;
  renderer.SetSharedMaterials({row.Back(1)._onMeshItemBubble._mainMaterial, engine::Material{"PopitBubbleShine", {}}});
  // The flattened colour differs in role from the raised one set before, so a change here comes
  // from this call. The match is by material name: the first slot carries the main material and is
  // coloured, the second is not.
  row.Back(1)._onMeshItemBubble.SetColor(model._offPopitColor);
  EXPECT_EQ(renderer.materials()[0].GetColor("_Color"), model._offPopitColor.BaseColor());
  EXPECT_FALSE(renderer.materials()[1].HasColor("_Color")) << "a material of another name is left alone";
}

TEST(BubbleTest, FlattenedLookShowsHowFarItIsPressed) {
  BubbleRow row;
  row.Report();
  row.play.world.Step();
  auto& mesh = *row.Back(0)._offMeshItemBubble._meshRenderer;
  row.Press(0);
  // Outlasts the 0.16 s raise, so both sides are read at rest: the back side at 1 and the risen
  // forward side at 0.
  row.play.world.StepSeconds(0.4f);
  EXPECT_TRUE(row.Back(0)._bubbleOffTransform->activeSelf());
  EXPECT_FLOAT_EQ(mesh.pressed, 1.0f);
  EXPECT_FLOAT_EQ(row.Forward(0)._onMeshItemBubble._meshRenderer->pressed, 0.0f);
}

}  // namespace
