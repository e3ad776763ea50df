// A phone with a notch keeps a status bar at the top of the screen and a home
// indicator at the bottom for itself: every button and label of the game, the
// coin pill and the home button among them, lies inside the safe area, and the
// banner sits above the home indicator.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/scenes/Scenes.h"
#include "core/SceneNames.h"
#include "doubles/ScopedFakeServices.h"
#include "game/ScreenGame.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/services/DesktopAdsSdk.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayerImpl.h"
#include "support/TestWorld.h"
#include "ui/GUIScreen.h"
#include "ui/LevelMapNode.h"

namespace kelvano {
namespace {

struct NotchedPhone {
  const char* name;
  glm::vec2 pixels;
  engine::SafeAreaInsets insets;  // pixels
};

// 390 x 844 and 360 x 640 CSS pixels at ratios 3 and 2, and a landscape phone
// with its notch on the left.
const NotchedPhone kNotchedPhones[] = {
    {"Tall", {1170, 2532}, {141, 0, 102, 0}},
    {"Small", {720, 1280}, {94, 0, 68, 0}},
    {"Landscape", {1800, 1000}, {0, 0, 42, 94}},
};

// The level map's stops scroll under its header, inside a clipped viewport.
// So do the rows of a scroll view, cut to its window: the window is what must stay inside.
bool Scrolls(const engine::GameObject& o) {
  for (const engine::Transform* t = &o.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<LevelMapNode>() ||
        (t != &o.transform() && t->gameObject().GetComponent<engine::ScrollRect>()))
      return true;
  return false;
}

std::string PathOf(const engine::GameObject& o) {
  std::string path = o.name;
  for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
    path = t->gameObject().name + "/" + path;
  return path;
}

class SafeAreaTest : public ::testing::TestWithParam<NotchedPhone> {
 protected:
  SafeAreaTest() : world(1.0f / 60.0f, GetParam().pixels) {
    // The desktop's ads draw a banner strip, where the fakes draw none.
    engine::DesktopAdsConfig ads;
    ads.loadDelaySeconds = 0;
    ads_ = std::make_unique<engine::InstalledDesktopAds>(ads);
  }
  ~SafeAreaTest() override {
    ads_.reset();
    engine::Application::SetSafeArea({});
  }

  // The safe area's rectangle in pixels, y up.
  engine::UiRect Safe() const {
    const NotchedPhone& p = GetParam();
    return {{p.insets.left, p.insets.bottom},
            {p.pixels.x - p.insets.left - p.insets.right, p.pixels.y - p.insets.top - p.insets.bottom}};
  }

  void ExpectInside(const engine::GameObject& o, const engine::UiRect& r, const engine::UiRect& safe) {
    const float e = 0.5f;
    EXPECT_TRUE(r.min.x >= safe.min.x - e && r.min.y >= safe.min.y - e && r.max().x <= safe.max().x + e &&
                r.max().y <= safe.max().y + e)
        << PathOf(o) << " (" << r.min.x << ", " << r.min.y << ")-(" << r.max().x << ", " << r.max().y
        << ") leaves the safe area (" << safe.min.x << ", " << safe.min.y << ")-(" << safe.max().x << ", "
        << safe.max().y << ")";
  }

  testing_support::TempDir data;
  engine::ScopedFakeServices fakes;
  testing_support::TestWorld world;
  std::unique_ptr<engine::InstalledDesktopAds> ads_;
};

TEST_P(SafeAreaTest, TheInterfaceAndTheBannerStayInsideTheSafeArea) {
  engine::Application::SetPersistentDataPath(data.path());
  engine::PlayerPrefs::Reload();
  engine::Application::SetSafeArea(GetParam().insets);
  engine::InstallUi();
  RegisterScenes();
  engine::SceneManager::LoadScene(kGameScene);
  ASSERT_TRUE(world.StepUntil([] { return engine::GameObject::Find("DesktopBanner") != nullptr; }, 600))
      << "no banner came";
  world.Step(3);
  const glm::vec2 screen = GetParam().pixels;
  const engine::UiRect safe = Safe();

  int looked = 0;
  for (GUIScreen* gui : world.engine().FindObjectsOfType<GUIScreen>(true)) {
    for (engine::Button* b : gui->gameObject().GetComponentsInChildren<engine::Button>(true)) {
      if (Scrolls(b->gameObject())) continue;
      ExpectInside(b->gameObject(), engine::RectTransform::Of(b->gameObject()).GetScreenRect(screen), safe);
      ++looked;
    }
    for (engine::Text* t : gui->gameObject().GetComponentsInChildren<engine::Text>(true)) {
      if (Scrolls(t->gameObject())) continue;
      ExpectInside(t->gameObject(), engine::RectTransform::Of(t->gameObject()).GetScreenRect(screen), safe);
      ++looked;
    }
  }
  for (engine::ScrollRect* list : world.engine().FindObjectsOfType<engine::ScrollRect>(true))
    ExpectInside(list->gameObject(), engine::RectTransform::Of(list->gameObject()).GetScreenRect(screen), safe);
  EXPECT_GT(looked, 40);

  // The ones a player misses first: the coin pill and the home button.
  for (const char* name : {"MoneyPanel", "RestartButton"}) {
    engine::GameObject* o = nullptr;
    for (GUIScreen* gui : world.engine().FindObjectsOfType<GUIScreen>(true))
      for (engine::RectTransform* r : gui->gameObject().GetComponentsInChildren<engine::RectTransform>(true))
        if (r->gameObject().name == name) o = &r->gameObject();
    ASSERT_NE(o, nullptr) << name;
    ExpectInside(*o, engine::RectTransform::Of(*o).GetScreenRect(screen), safe);
  }
  engine::GameObject* strip = engine::GameObject::Find("Strip");
  ASSERT_NE(strip, nullptr);
  const engine::UiRect banner = engine::RectTransform::Of(*strip).GetScreenRect(screen);
  ExpectInside(*strip, banner, safe);
  EXPECT_GT(banner.size.y, 0);
}

INSTANTIATE_TEST_SUITE_P(Phones, SafeAreaTest, ::testing::ValuesIn(kNotchedPhones),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvano
