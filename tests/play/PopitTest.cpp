// The pop-it on the real play scene, popped by touch as a player would: taps,
// a tap on the same bubble again after a while, slides back and forth and
// quick slides. Whatever the order, the toy turns over once, when its front
// face is done, the last pop wins, and every bubble looks the way it behaves.
#include <map>
#include <random>

#include "game/BubbleItem.h"
#include "game/BubbleItemPart.h"
#include "game/FigureObject.h"
#include "game/ScreenGame.h"
#include "game/ScreenWin.h"
#include "platform/Tween.h"
#include "play/PlayFixture.h"
#include "ui/GUIController.h"

using namespace kelvano;

namespace play_test {
namespace {

// What the player sees of a side: its raised look, or its flattened look
// pressed less than half way down.
bool LooksRaised(const BubbleItemPart& side) {
  if (side._bubbleOnTransform && side._bubbleOnTransform->activeInHierarchy()) return true;
  const auto& off = side._offMeshItemBubble._meshRenderer;
  return side._bubbleOffTransform && side._bubbleOffTransform->activeInHierarchy() && off && off->pressed < 0.5f;
}

class PopitTest : public PlayFixture {
 protected:
  // The bot plays the falling phase of a level; the toy then waits at its slot.
  void ReadyToy(int lastLevel) {
    StartLevel(lastLevel);
    ASSERT_TRUE(Play([&] {
      ScreenGame* s = GUIController::Instance().FoundScreen<ScreenGame>();
      return s && s->IsShowed() && !s->_blockPanelTransform->activeInHierarchy();
    })) << "the toy never became poppable";
    bot.Reset();
    world.Step();
    toy = Level()._newFigureTransform.get();
    for (auto& copy : Level().CurrentModelLevel()->FallsObjects())
      for (auto& bubble : copy->BubbleItem().BubblesItem()) {
        bubbles.push_back(bubble.get());
        front.push_back(bubble->_backBubbleItemItem.get());
      }
    total = Level().CountPop();
    ASSERT_EQ(total, 2 * static_cast<int>(bubbles.size()));
    for (BubbleItemPart* side : front) ASSERT_TRUE(side->CanPopNow()) << "the face shown first is all raised";
  }

  std::vector<BubbleItemPart*> Sides() const {
    std::vector<BubbleItemPart*> out;
    for (BubbleItem* b : bubbles) {
      out.push_back(b->_backBubbleItemItem.get());
      out.push_back(b->_forwardBubbleItemItem.get());
    }
    return out;
  }

  glm::vec2 ScreenOf(const BubbleItemPart& side) const { return PlayerBot::ScreenPoint(side.transform().position()); }

  // One frame, watching for the start of the turn and for the frame of the win.
  void Step() {
    const bool tweening = engine::Tweens::IsTweening(toy);
    const int before = Level().CountPopKill();
    world.Step();
    const int made = Level().CountPopKill();
    if (!tweening && engine::Tweens::IsTweening(toy)) {
      ++turns;
      turnedAt = made;
      for (BubbleItemPart* side : front) frontDoneAtTurn = frontDoneAtTurn && side->IsPop();
      for (BubbleItem* b : bubbles) backUntouchedAtTurn = backUntouchedAtTurn && !b->_forwardBubbleItemItem->IsPop();
    }
    if (made >= total && before < total) wonOnLastPop = Game().IsEndGame();
    if (made < total) {
      EXPECT_FALSE(Game().IsEndGame()) << "ended with " << made << " of " << total << " pops";
    }
  }
  void StepSeconds(float seconds) {
    for (float t = 0; t < seconds; t += world.step()) Step();
  }

  void Tap(glm::vec2 at) {
    world.PointerDown(at);
    Step();
    world.PointerUp();
    Step();
  }

  // Once the animations have run out, every side looks raised exactly when it can be popped.
  void ExpectPicturesMatch(const std::string& when) {
    StepSeconds(0.3f);
    for (BubbleItemPart* side : Sides()) {
      const bool ready = side->IsCanPop() && !side->IsPop();
      EXPECT_EQ(LooksRaised(*side), ready)
          << when << ": a side that " << (side->IsPop() ? "has popped" : ready ? "can pop" : "waits") << " looks "
          << (LooksRaised(*side) ? "raised" : "flat");
    }
  }

  // Taps raised sides the player can see, in an order drawn from `seed`, until the level ends.
  void PopTheRestInRandomOrder(unsigned seed) {
    std::mt19937 random(seed);
    for (int guard = 0; guard < 4 * total + 600 && !Game().IsEndGame(); ++guard) {
      std::vector<BubbleItemPart*> ready;
      for (BubbleItemPart* side : Sides())
        if (side->CanPopNow()) ready.push_back(side);
      if (ready.empty()) {
        Step();  // a side rising, or the toy turning
        continue;
      }
      BubbleItemPart* side = ready[std::uniform_int_distribution<size_t>(0, ready.size() - 1)(random)];
      const int before = Level().CountPopKill();
      Tap(ScreenOf(*side));
      ASSERT_EQ(Level().CountPopKill(), before + 1) << "a tap on a raised side pops it";
      if (Level().CountPopKill() == total / 2 || guard % 7 == 0) ExpectPicturesMatch("while popping");
    }
  }

  void ExpectTurnedOnceAtHalfAndWon() {
    EXPECT_EQ(turns, 1);
    EXPECT_EQ(turnedAt, total / 2);
    EXPECT_TRUE(frontDoneAtTurn) << "the toy turned before its front face was done";
    EXPECT_TRUE(backUntouchedAtTurn) << "a side on the far face popped before the turn";
    EXPECT_TRUE(wonOnLastPop);
    EXPECT_EQ(Level().CountPopKill(), total);
    for (BubbleItemPart* side : Sides()) EXPECT_TRUE(side->IsPop());
    ExpectPicturesMatch("at the end");
    StepSeconds(1.6f);
    ScreenWin* win = GUIController::Instance().FoundScreen<ScreenWin>();
    EXPECT_TRUE(win && win->IsShowed());
  }

  engine::GameObject* toy = nullptr;
  std::vector<BubbleItem*> bubbles;
  std::vector<BubbleItemPart*> front;  // the sides on the face shown first
  int total = 0;
  int turns = 0;
  int turnedAt = -1;
  bool frontDoneAtTurn = true;
  bool backUntouchedAtTurn = true;
  bool wonOnLastPop = false;
};

TEST_F(PopitTest, TappingABubbleAgainAfterAWhileDoesNotReachItsFarSide) {
  ReadyToy(2);
  BubbleItemPart& side = *front[3];
  const glm::vec2 at = ScreenOf(side);
  Tap(at);
  ASSERT_EQ(Level().CountPopKill(), 1);
  StepSeconds(1.5f);
  Tap(at);
  EXPECT_EQ(Level().CountPopKill(), 1) << "the second tap popped the far side from the front";
  ExpectPicturesMatch("after tap, wait, tap");
  PopTheRestInRandomOrder(11);
  ExpectTurnedOnceAtHalfAndWon();
}

TEST_F(PopitTest, SlidingBackAndForthPopsEachSideItPassesOnceAndOnlyOnTheFaceShown) {
  ReadyToy(1);
  // The toy's widest row, left to right on the screen.
  std::map<int, std::vector<BubbleItemPart*>> rows;
  for (BubbleItemPart* side : front) rows[static_cast<int>(std::lround(ScreenOf(*side).y))].push_back(side);
  std::vector<BubbleItemPart*> row;
  for (auto& [y, sides] : rows)
    if (sides.size() > row.size()) row = sides;
  ASSERT_EQ(row.size(), 8u);
  std::sort(row.begin(), row.end(), [&](auto* a, auto* b) { return ScreenOf(*a).x < ScreenOf(*b).x; });
  const glm::vec2 left = ScreenOf(*row.front()), right = ScreenOf(*row.back());

  world.PointerDown(left);
  Step();
  for (int pass = 0; pass < 6; ++pass) {
    const glm::vec2 from = pass % 2 ? right : left, to = pass % 2 ? left : right;
    for (int i = 1; i <= 12; ++i) {
      world.PointerMove(from + (to - from) * (i / 12.0f));
      Step();
    }
  }
  world.PointerUp();
  Step();
  EXPECT_EQ(Level().CountPopKill(), 8);
  for (BubbleItemPart* side : row) EXPECT_TRUE(side->IsPop());
  ExpectPicturesMatch("after the slides");
  PopTheRestInRandomOrder(5);
  ExpectTurnedOnceAtHalfAndWon();
}

class PopitOrderTest : public PopitTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(PopitOrderTest, AToyPoppedInAnyOrderTurnsOnceAtHalfAndWinsOnTheLastPop) {
  ReadyToy(2);
  PopTheRestInRandomOrder(GetParam());
  ExpectTurnedOnceAtHalfAndWon();
}

INSTANTIATE_TEST_SUITE_P(Seeds, PopitOrderTest, ::testing::Values(1u, 2u, 3u));

TEST_F(PopitTest, AQuickSlideAcrossARowOfEightInTwoFramesPopsAllEight) {
  ReadyToy(1);
  std::map<int, std::vector<BubbleItemPart*>> rows;
  for (BubbleItemPart* side : front) rows[static_cast<int>(std::lround(ScreenOf(*side).y))].push_back(side);
  for (auto& [y, row] : rows) {
    if (row.size() != 8) continue;
    std::sort(row.begin(), row.end(), [&](auto* a, auto* b) { return ScreenOf(*a).x < ScreenOf(*b).x; });
    const int before = Level().CountPopKill();
    world.PointerDown(ScreenOf(*row.front()));
    Step();
    world.PointerMove(ScreenOf(*row.back()));
    Step();
    world.PointerUp();
    Step();
    EXPECT_EQ(Level().CountPopKill(), before + 8) << "row at y " << y;
    for (BubbleItemPart* side : row) EXPECT_TRUE(side->IsPop());
  }
  EXPECT_EQ(Level().CountPopKill(), 16) << "level 2 has two full rows and nothing else was touched";
}

// A pop-it is played with several fingers: each one pops what it presses and
// what it slides over, whichever finger came first.
TEST_F(PopitTest, EveryFingerOnTheToyPopsWhatItSlidesOver) {
  ReadyToy(1);
  std::map<int, std::vector<BubbleItemPart*>> rows;
  for (BubbleItemPart* side : front) rows[static_cast<int>(std::lround(ScreenOf(*side).y))].push_back(side);
  std::vector<std::vector<BubbleItemPart*>> full;
  for (auto& [y, row] : rows)
    if (row.size() == 8) full.push_back(row);
  ASSERT_GE(full.size(), 2u);
  for (auto& row : full)
    std::sort(row.begin(), row.end(), [&](auto* a, auto* b) { return ScreenOf(*a).x < ScreenOf(*b).x; });
  const std::vector<BubbleItemPart*>& first = full[0];
  const std::vector<BubbleItemPart*>& second = full[1];

  // The first finger rests on one bubble; a second presses another, then a
  // third slides along a row while the second one lifts.
  world.PointerDown(ScreenOf(*first[0]));
  Step();
  ASSERT_EQ(Level().CountPopKill(), 1);
  world.input().TouchDown(2, ScreenOf(*first[7]));
  Step();
  EXPECT_TRUE(first[7]->IsPop()) << "a second finger's press pops";
  world.input().TouchDown(3, ScreenOf(*second[0]));
  world.input().TouchUp(2);
  Step();
  for (int i = 1; i <= 7; ++i) {
    world.input().TouchMove(3, ScreenOf(*second[static_cast<size_t>(i)]));
    Step();
  }
  world.input().TouchUp(3);
  world.PointerUp();
  Step();
  for (BubbleItemPart* side : second) EXPECT_TRUE(side->IsPop()) << "a third finger's slide pops its row";
  for (size_t i = 1; i < 7; ++i) EXPECT_FALSE(first[i]->IsPop()) << "nothing between the fingers popped";
  EXPECT_EQ(Level().CountPopKill(), 10);

  // A finger pressed and lifted between two frames still pops.
  world.input().TouchDown(4, ScreenOf(*first[3]));
  world.input().TouchUp(4);
  Step();
  Step();
  EXPECT_TRUE(first[3]->IsPop());
  EXPECT_EQ(Level().CountPopKill(), 11);
}

// While figures fall, the game reads one finger: a second one neither rotates
// the copy nor ends the first one's long press.
TEST_F(PopitTest, WhileFiguresFallASecondFingerIsNotACommand) {
  StartLevel(1);
  ModelLevel* model = Level().CurrentModelLevel();
  ASSERT_TRUE(world.StepUntil([&] { return model->FigureFall() != nullptr; }));
  FigureObject* copy = model->FigureFall();
  const auto angle = copy->transform().rotation();
  world.input().TouchDown(2, {360, 700});
  Step();
  world.input().TouchUp(2);
  world.StepSeconds(0.3f);
  EXPECT_EQ(copy->transform().rotation(), angle) << "a second finger's tap rotated the copy";
}

TEST_F(PopitTest, SlidesWhileFiguresFallNeverPopTheFallingCopies) {
  StartLevel(1);
  ModelLevel* model = Level().CurrentModelLevel();
  ASSERT_TRUE(world.StepUntil([&] { return model->FigureFall() != nullptr; }));
  FigureObject* copy = model->FigureFall();
  world.StepSeconds(0.5f);
  const glm::vec2 at = PlayerBot::ScreenPoint(copy->transform().position());
  world.PointerDown(at + glm::vec2(-300, 0));
  world.Step();
  world.PointerMove(at + glm::vec2(300, 0));
  world.Step();
  world.PointerUp();
  world.Step();
  EXPECT_EQ(Level().CountPopKill(), 0) << "the block panel keeps the toy out of reach until it is complete";
}

}  // namespace
}  // namespace play_test
