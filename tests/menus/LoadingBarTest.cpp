// The two bubble bars: the menu's timed bar and the loading scene's bar that
// follows the background load of the game scene.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/ScreenLoadingScene.h"
#include "app/scenes/Scenes.h"
#include "menus/MenuTestSupport.h"
#include "ui/ScreenFakeLoading.h"

namespace menus_test {
namespace {

using kelvano::ScreenFakeLoading;
using kelvano::ScreenLoadingScene;

std::vector<engine::Ref<engine::Image>> MakeBubbles(engine::GameObject& parent, int count) {
  std::vector<engine::Ref<engine::Image>> out;
  for (int i = 0; i < count; ++i) out.emplace_back(&engine::GameObject::Create("Bubble", &parent).AddComponent<engine::Image>());
  return out;
}

int Lit(const std::vector<engine::Ref<engine::Image>>& bubbles) {
  int n = 0;
  for (auto& b : bubbles) n += b->enabled() ? 1 : 0;
  return n;
}

// Lit bubbles must always be the first ones, in order.
bool LitInOrder(const std::vector<engine::Ref<engine::Image>>& bubbles) {
  bool off = false;
  for (auto& b : bubbles) {
    if (off && b->enabled()) return false;
    off = off || !b->enabled();
  }
  return true;
}

class LoadingBarTest : public MenuTest {};

TEST_F(LoadingBarTest, FourBubblesLightAtFifthsOfTheBarOnBothBars) {
  NewRun();
  engine::GameObject& object = engine::GameObject::Create("Bars");
  auto& fake = object.AddComponent<ScreenFakeLoading>();
  fake._bubbleItems = MakeBubbles(object, 4);
  auto& loading = object.AddComponent<ScreenLoadingScene>();
  loading._bubbleItems = MakeBubbles(object, 4);

  const struct {
    float value;
    int lit;
  } kFills[] = {{0.0f, 0}, {0.19f, 0}, {0.2f, 1}, {0.39f, 1}, {0.4f, 2}, {0.59f, 2}, {0.6f, 3},
                {0.79f, 3}, {0.8f, 4}, {1.0f, 4}, {0.5f, 2}, {-1.0f, 0}, {3.0f, 4}};
  const std::vector<std::pair<const char*, std::function<void(float)>>> bars = {
      {"menu bar", [&](float v) { fake.ChangeVisualLoad(v); }},
      {"loading scene bar", [&](float v) { loading.ChangeVisualLoad(v); }}};
  for (auto& [name, change] : bars) {
    const auto& bubbles = std::string(name) == "menu bar" ? fake._bubbleItems : loading._bubbleItems;
    for (auto fill : kFills) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(fill.value));
      change(fill.value);
      EXPECT_EQ(Lit(bubbles), fill.lit);
      EXPECT_TRUE(LitInOrder(bubbles));
    }
  }
}

// The bar runs in game time from its start fill to full, calls its start action
// at once and its end action when the time is up, then leaves 0.1 s later.
class FakeLoadingTest : public MenuTest {
 protected:
  struct Bar {
    ScreenFakeLoading* screen = nullptr;
    int starts = 0;
    int ends = 0;
  };
  Bar Make(int bubbles) {
    Bar bar;
    engine::GameObject& object = engine::GameObject::Create("ScreenFakeLoading", nullptr, false);
    bar.screen = &object.AddComponent<ScreenFakeLoading>();
    bar.screen->_bubbleItems = MakeBubbles(object, bubbles);
    return bar;
  }
};

TEST_F(FakeLoadingTest, HalfStartAndTwoSecondsIsThreeQuartersAfterOneSecond) {
  // Quarter-second frames keep the sums exact.
  NewRun(0.25f);
  Bar bar = Make(3);  // the third bubble lights at exactly 0.75
  bar.screen->Init(2.0f, 0.5f, [&] { ++bar.starts; }, [&] { ++bar.ends; });
  EXPECT_TRUE(bar.screen->IsShowed());
  EXPECT_EQ(bar.starts, 1);
  EXPECT_EQ(Lit(bar.screen->_bubbleItems), 2);  // 0.5 lights the bubbles of 0.25 and 0.5

  world().Step(3);  // 0.75 s: 0.6875
  EXPECT_EQ(Lit(bar.screen->_bubbleItems), 2);
  world().Step(1);  // 1 s: 0.75
  EXPECT_EQ(Lit(bar.screen->_bubbleItems), 3);
  EXPECT_EQ(bar.ends, 0);

  world().Step(3);
  EXPECT_EQ(bar.ends, 0);
  world().Step(1);  // 2 s
  EXPECT_EQ(bar.ends, 1);
  EXPECT_TRUE(bar.screen->IsShowed());
  world().Step(1);  // more than 0.1 s of real time later
  EXPECT_FALSE(bar.screen->IsShowed());
  EXPECT_EQ(bar.starts, 1);
  EXPECT_EQ(bar.ends, 1);
}

TEST_F(FakeLoadingTest, TheTailWaitsInRealTimeWhileGameTimeStandsStill) {
  NewRun(0.05f);
  Bar bar = Make(4);
  bar.screen->Init(0.1f, 0, [&] { ++bar.starts; }, [&] { ++bar.ends; });
  world().Step(2);
  ASSERT_EQ(bar.ends, 1);
  engine::Time::SetTimeScale(0);
  world().Step(3);
  EXPECT_FALSE(bar.screen->IsShowed());
}

TEST_F(FakeLoadingTest, ANonPositiveDurationSkipsTheBar) {
  for (float duration : {0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    NewRun();
    Bar bar = Make(4);
    std::vector<std::string> order;
    bar.screen->Init(duration, 0.3f, [&] { order.push_back("start"); }, [&] { order.push_back("end"); });
    EXPECT_EQ(order, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(Lit(bar.screen->_bubbleItems), 1);
  }
}

TEST_F(FakeLoadingTest, EmptyActionsAreSkipped) {
  NewRun();
  Bar bar = Make(4);
  bar.screen->Init(0.1f, 0, nullptr, nullptr);
  world().StepSeconds(0.5f);
  EXPECT_FALSE(bar.screen->IsShowed());
  EXPECT_EQ(Lit(bar.screen->_bubbleItems), 4);
}

// The loading scene: the menu state comes back, the game scene loads in the
// background, and the bar never goes past the loading scene's share of it.
class LoadingSceneTest : public MenuTest {
 protected:
  struct MenuRecorder : engine::Component, kelvano::IMenu {
    void StartMenu() override { ++menus; }
    static inline int menus = 0;
  };
};

TEST_F(LoadingSceneTest, TheBarStopsAtTheGameScenesShareAndTheMenuStartsAfterTheLoad) {
  NewRun();
  MenuRecorder::menus = 0;
  engine::SceneManager::AddToBuild(kelvano::kGameScene, [](engine::Scene&) {
    engine::GameObject::Create("Menu").AddComponent<MenuRecorder>();
  });
  engine::SceneManager::AddToBuild(kelvano::kLoadingScene, kelvano::BuildLoadingScene);
  kelvano::GameManager::Instance().SetStateGame(kelvano::StateGameEnum::Game);
  engine::SceneManager::LoadScene(kelvano::kLoadingScene);
  world().Step(1);

  auto* screen = world().engine().FindObjectOfType<ScreenLoadingScene>();
  ASSERT_NE(screen, nullptr);
  EXPECT_FLOAT_EQ(screen->_helperGameValue, 0.4f);
  const std::vector<engine::Ref<engine::Image>> bubbles = screen->_bubbleItems;
  ASSERT_EQ(bubbles.size(), 5u);  // 0.4 lights two of them
  auto* label = engine::GameObject::Find("LoadingText");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text(), "Loading...");

  int most = 0;
  int frames = 0;
  while (engine::SceneManager::GetActiveScene()->name() == kelvano::kLoadingScene && frames < 200) {
    world().Step(1);
    ++frames;
    if (engine::SceneManager::GetActiveScene()->name() != kelvano::kLoadingScene) break;
    most = std::max(most, Lit(bubbles));
    EXPECT_LE(Lit(bubbles), 2) << "frame " << frames;
    EXPECT_TRUE(LitInOrder(bubbles));
  }
  EXPECT_EQ(most, 2);
  ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), kelvano::kGameScene);
  EXPECT_EQ(kelvano::GameManager::Instance().CurrentStateGame(), kelvano::StateGameEnum::Menu);
  world().Step(2);
  EXPECT_EQ(MenuRecorder::menus, 1);
}

}  // namespace
}  // namespace menus_test
