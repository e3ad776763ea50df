// The top bar's coin counter, as the label shows it frame by frame.
#include <string>
#include <vector>

#include "ScreensTestSupport.h"
#include "ui/ScreenTop.h"

namespace screens_test {
namespace {

using kelvano::ScreenTop;

// The scene holds a single screen, ScreenTop, and the store's balance is set before that scene
// exists, so a test starts from a label already at rest.
class MoneyViewerTest : public ScreensTest {
 protected:
  void SetUp() override { Build(0); }
  void Build(std::int64_t money) {
    DataManager::Instance().SetMoney(money);
    BuildScene({"ScreenTop"});
    ShowAndSettle<ScreenTop>();
  }
  ScreenTop& Top() { return Screen<ScreenTop>(); }
  std::string Shown() { return Top()._moneyViewer.MoneyText()->text(); }

  // The label after each of `frames` frames.
  std::vector<std::string> Frames(int frames) {
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
      world().Step();
      out.push_back(Shown());
    }
    return out;
  }
};

// Expected counting: a frame adds a fifth of what is left, rounded down but at least 1, and a rest
// of 2 is closed at once. From 0 to 3 a fifth is 0.6, so the first frame adds 1; the rest is then
// 2 and the second frame lands on 3.
TEST_F(MoneyViewerTest, GainOfThreeCountsOneThenCloses) {
  EXPECT_EQ(Shown(), "0");
  DataManager::Instance().AddMoney(3);
  EXPECT_EQ(Shown(), "0");  // counted by the frames, not by the change
  EXPECT_EQ(Frames(3), (std::vector<std::string>{"1", "3", "3"}));
}

TEST_F(MoneyViewerTest, GainOfHundredFrameByFrame) {
  DataManager::Instance().AddMoney(100);
  // 100 gives 20, the remaining 80 gives 16, the remaining 64 gives 12 (12.8 rounded down). From
  // 91 on the step is 1, until 98 leaves a rest of 2 and 99 is skipped. The doubled 100 at the end
  // shows that the counter rests there.
  EXPECT_EQ(Frames(21), (std::vector<std::string>{"20", "36", "48", "58", "66", "72", "77", "81", "84", "87", "89",
                                                  "91", "92", "93", "94", "95", "96", "97", "98", "100", "100"}));
}

TEST_F(MoneyViewerTest, SpendingCountsDownTheSameWay) {
  DataManager::Instance().SetMoney(100);
  // One second is 50 frames, more than the 20 a count from 0 to 100 takes, so the spending starts
  // from a settled label.
  world().StepSeconds(1);
  ASSERT_EQ(Shown(), "100");
  ASSERT_TRUE(DataManager::Instance().SpendMoney(100));
  EXPECT_EQ(Frames(4), (std::vector<std::string>{"80", "64", "52", "42"}));
}

// The short form cuts digits off instead of rounding: 1999999 reads 1.99M, not 2.00M. The counter
// itself must still end on the exact balance.
TEST_F(MoneyViewerTest, LargeBalancesUseTheShortForm) {
  DataManager::Instance().AddMoney(1999999);
  world().StepSeconds(2);
  EXPECT_EQ(Shown(), "1.99M");
  EXPECT_EQ(Top()._moneyViewer.Changer().CurValue(), 1999999);
}

// With the flag set, the label changes inside AddMoney, so the first check passes before a frame
// has run.
TEST_F(MoneyViewerTest, FastCounterJumpsAtOnce) {
  Top()._moneyViewer._isFastCounter = true;
  DataManager::Instance().AddMoney(1234);
  EXPECT_EQ(Shown(), "1.23K");
  EXPECT_EQ(Top()._moneyViewer.Changer().CurValue(), 1234);
  EXPECT_EQ(Frames(1), (std::vector<std::string>{"1.23K"}));
}

// The change made while hidden is neither lost nor counted unseen: after a second the label still
// reads 0, and the usual 1, 3 follows once the bar is back.
TEST_F(MoneyViewerTest, ChangeWhileHiddenIsCountedWhenShownAgain) {
  GUIController::Instance().HideScreen(&Top());
  world().Step();
  DataManager::Instance().AddMoney(3);
  world().StepSeconds(1);
  EXPECT_EQ(Shown(), "0");
  GUIController::Instance().ShowScreen(&Top(), false);
  EXPECT_EQ(Frames(2), (std::vector<std::string>{"1", "3"}));
}

class MoneyViewerStart : public MoneyViewerTest {
 protected:
  // Builds nothing, so a test can pick its own starting balance or do without the scene.
  void SetUp() override {}
};

// The settling time in Build is 15 frames, too few to count from 0 to 45678, so reading 45.6K here
// means the label started at the balance.
TEST_F(MoneyViewerStart, ShowsTheBalanceFromCreation) {
  Build(45678);
  EXPECT_EQ(Shown(), "45.6K");
  EXPECT_EQ(Frames(1), (std::vector<std::string>{"45.6K"}));
}

TEST_F(MoneyViewerStart, ReleaseStopsListening) {
  // The store outlives every scene; a viewer gone with its bar must not be told.
  world().Step();
  kelvano::MoneyViewer viewer;
  viewer.Init();
  DataManager::Instance().AddMoney(5);
  // newValue is the target of the count and is set within AddMoney, so no frame is needed before
  // checking it.
  EXPECT_EQ(viewer.Changer().newValue, 5);
  viewer.Release();
  DataManager::Instance().AddMoney(5);
  EXPECT_EQ(viewer.Changer().newValue, 5);
  viewer.Release();  // twice is fine
}

}  // namespace
}  // namespace screens_test
