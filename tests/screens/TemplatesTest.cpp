// The screen templates as laid out on the portrait canvas: every control lies
// on the screen, takes a press at its centre and keeps clear of the others.
#include <string>
#include <vector>

#include "ScreensTestSupport.h"
#include "game/ScreenExtraLife.h"
#include "game/ScreenExtraTime.h"
#include "game/ScreenFail.h"
#include "game/ScreenMenu.h"
#include "game/ScreenWin.h"
#include "platform/ui/UiLayerImpl.h"
#include "ui/CustomToast.h"
#include "ui/ScreenTop.h"

namespace screens_test {
namespace {

// Walks up the parents from the object itself, so an object counts as within itself. A press may
// land on a button's label or picture, and that is still a press on the button.
bool Within(const GameObject& object, const GameObject& root) {
  for (const GameObject* o = &object; o; o = o->Parent())
    if (o == &root) return true;
  return false;
}

// The comparisons are strict, so boxes that just touch do not overlap: one ending at x = 100 and
// one starting there are apart.
bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

struct Layout {
  const char* name;
  kelvano::ScreenLayer layer;
  int buttons;  // once everything has appeared
};

class ScreenTemplates : public ScreensTest, public ::testing::WithParamInterface<Layout> {};

// Runs once for each layout in the list at the end, with all the screens built but just the one
// under test shown.
TEST_P(ScreenTemplates, ControlsSitOnScreenAndTakePresses) {
  BuildScene();
  const Layout& layout = GetParam();
  kelvano::GUIScreen* screen = nullptr;
  const auto& names = ScreenTemplateNames();
  // The controller's screens are matched to the template names by position, so they have to be
  // made in the order of that list. BuildScene has already checked that both have the same length.
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == layout.name) screen = GUIController::Instance().Screens()[i].get();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->gameObject().Parent()->name, "Screens");
  EXPECT_EQ(screen->GetScreenLayer(), layout.layer);
  EXPECT_FALSE(screen->gameObject().activeSelf());

  GUIController::Instance().ShowScreen(screen, false);
  world().StepSeconds(2.5f);  // appear effects, faded buttons, the offers' no button
  ASSERT_TRUE(screen->IsShowed());

  const glm::vec2 size = world().engine().ScreenSize();
  const engine::UiRect whole{{0, 0}, size};
  auto buttons = screen->gameObject().GetComponentsInChildren<engine::Button>();
  EXPECT_EQ(static_cast<int>(buttons.size()), layout.buttons);
  std::vector<engine::UiRect> rects;
  for (engine::Button* b : buttons) {
    engine::UiRect r = b->gameObject().GetComponent<engine::RectTransform>()->GetScreenRect();
    EXPECT_TRUE(whole.Contains(r.min) && whole.Contains(r.max())) << b->gameObject().name;
    // The ray returns what a press at that point would reach. Something lying over the button
    // gives an object outside it, and the message names that object.
    GameObject* hit = engine::DefaultUiLayer().Raycast(r.center(), size);
    ASSERT_NE(hit, nullptr) << b->gameObject().name;
    EXPECT_TRUE(Within(*hit, b->gameObject())) << b->gameObject().name << " is covered by " << hit->name;
    // Each button is compared with those before it, so every pair is checked once.
    for (const engine::UiRect& other : rects) EXPECT_FALSE(Overlap(r, other)) << b->gameObject().name;
    rects.push_back(r);
  }
  for (engine::Text* t : screen->gameObject().GetComponentsInChildren<engine::Text>()) {
    engine::UiRect r = t->gameObject().GetComponent<engine::RectTransform>()->GetScreenRect();
    EXPECT_TRUE(whole.Contains(r.min) && whole.Contains(r.max())) << t->gameObject().name;
  }
}

// The button counts are those reached after the 2.5 seconds of waiting above. A screen that gains
// or loses a button needs its number changed here.
INSTANTIATE_TEST_SUITE_P(All, ScreenTemplates,
                         ::testing::Values(Layout{"ScreenMenu", kelvano::ScreenLayer::Main, 5},
                                           Layout{"ScreenTop", kelvano::ScreenLayer::Top, 0},
                                           Layout{"ScreenWin", kelvano::ScreenLayer::Popup, 1},
                                           Layout{"ScreenFail", kelvano::ScreenLayer::Popup, 2},
                                           Layout{"ScreenExtraLife", kelvano::ScreenLayer::Popup, 2},
                                           Layout{"ScreenExtraTime", kelvano::ScreenLayer::Popup, 2}),
                         [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

TEST_F(ScreensTest, ToastViewNeverTakesPresses) {
  BuildScene({"ScreenMenu"});
  auto* toast = engine::Engine::Current()->FindObjectOfType<kelvano::CustomToast>();
  ASSERT_NE(toast, nullptr);
  toast->Show("Hello");
  world().StepSeconds(0.5f);
  // The toast has to be fully shown at this point. Were it still faded, a ray that hits nothing
  // would prove little.
  ASSERT_FLOAT_EQ(toast->canvasGroup->alpha, 1);
  engine::UiRect r = toast->gameObject().GetComponent<engine::RectTransform>()->GetScreenRect();
  // Screen y grows upwards here, so a small top edge means near the bottom.
  EXPECT_LT(r.max().y, world().engine().ScreenSize().y / 3);  // near the bottom
  EXPECT_EQ(engine::DefaultUiLayer().Raycast(r.center(), world().engine().ScreenSize()), nullptr);
}

}  // namespace
}  // namespace screens_test
