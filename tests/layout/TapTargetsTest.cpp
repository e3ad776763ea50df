// Every tappable thing of every screen (sliders too) is at least 44 x 44 CSS pixels on the
// small phones the game is played on, with and without the insets of a phone
// with a notch: buttons, switches, the level map's nodes and the policy's
// link. The canvas scales alike at every pixel ratio, so a screen of W x H
// pixels here is a phone of W x H CSS pixels at any ratio.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/scenes/Scenes.h"
#include "core/SceneNames.h"
#include "doubles/ScopedFakeServices.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiLayerImpl.h"
#include "policy/LinkOpener.h"
#include "profile/DataManager.h"
#include "support/TestWorld.h"
#include "ui/GUIScreen.h"
#include "ui/ScreenSetting.h"

namespace kelvano {
namespace {

constexpr float kMinTapCss = 44.0f;

struct Phone {
  const char* name;
  glm::vec2 css;
  engine::SafeAreaInsets insets;
};

const Phone kPhones[] = {
    {"Small", {360, 640}, {}},
    {"SmallWithNotch", {360, 640}, {47, 0, 34, 0}},
    {"Tall", {390, 844}, {}},
    {"TallWithNotch", {390, 844}, {47, 0, 34, 0}},
};

std::string Path(const engine::GameObject& o) {
  std::string path = o.name;
  for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
    path = t->gameObject().name + "/" + path;
  return path;
}

class TapTargetsTest : public ::testing::TestWithParam<Phone> {
 protected:
  TapTargetsTest() : world(1.0f / 60.0f, GetParam().css) {}
  ~TapTargetsTest() override { engine::Application::SetSafeArea({}); }

  void Load(const char* scene, engine::IBackend* backend = nullptr) {
    engine::Application::SetPersistentDataPath(data.path());
    engine::PlayerPrefs::Reload();
    engine::Application::SetSafeArea(GetParam().insets);
    if (backend) world.engine().SetBackend(backend);
    engine::InstallUi();
    RegisterScenes();
    engine::SceneManager::LoadScene(scene);
    world.Step(5);
  }

  // The rectangle that takes a selectable's presses: its own object's.
  void ExpectTappable(const engine::GameObject& o, const engine::UiRect& r) {
    ++checked;
    EXPECT_GE(std::min(r.size.x, r.size.y), kMinTapCss - 0.01f)
        << Path(o) << " takes presses over only " << r.size.x << " x " << r.size.y << " CSS px";
  }

  testing_support::TempDir data;
  engine::ScopedFakeServices fakes;
  testing_support::TestWorld world;
  int checked = 0;
};

TEST_P(TapTargetsTest, EveryButtonAndSwitchOfTheGameIsBigEnough) {
  Load(kGameScene);
  const glm::vec2 screen = GetParam().css;
  for (GUIScreen* gui : world.engine().FindObjectsOfType<GUIScreen>(true)) {
    engine::GameObject& root = gui->gameObject();
    for (engine::Button* b : root.GetComponentsInChildren<engine::Button>(true))
      ExpectTappable(b->gameObject(), engine::RectTransform::Of(b->gameObject()).GetScreenRect(screen));
    for (engine::Toggle* t : root.GetComponentsInChildren<engine::Toggle>(true))
      ExpectTappable(t->gameObject(), engine::RectTransform::Of(t->gameObject()).GetScreenRect(screen));
    for (engine::Slider* s : root.GetComponentsInChildren<engine::Slider>(true))
      ExpectTappable(s->gameObject(), engine::RectTransform::Of(s->gameObject()).GetScreenRect(screen));
  }
  EXPECT_GT(checked, 20) << "the screens were not built";
}

TEST_P(TapTargetsTest, ThePolicyLinkAndItsButtonAreBigEnough) {
  engine::SdlBackendOptions options;
  options.offscreen = true;
  options.offscreenSize = glm::ivec2(GetParam().css);
  engine::SdlBackend backend(options);
  Load(kPolicyScene, &backend);
  const glm::vec2 screen = GetParam().css;
  int links = 0;
  for (LinkOpener* opener : world.engine().FindObjectsOfType<LinkOpener>(false)) {
    auto* text = opener->gameObject().GetComponent<engine::RichText>();
    ASSERT_NE(text, nullptr);
    for (const engine::UiRect& box : text->LinkTapBoxes(screen, backend.Text())) {
      ExpectTappable(opener->gameObject(), box);
      ++links;
    }
  }
  EXPECT_GT(links, 0) << "the policy window shows no link";
  for (engine::Button* b : world.engine().FindObjectsOfType<engine::Button>(false))
    ExpectTappable(b->gameObject(), engine::RectTransform::Of(b->gameObject()).GetScreenRect(screen));
}

INSTANTIATE_TEST_SUITE_P(Phones, TapTargetsTest, ::testing::ValuesIn(kPhones),
                         [](const auto& info) { return std::string(info.param.name); });

// A settings row is one target: its icon and its name switch it as its switch does.
class SettingRowTest : public ::testing::Test {
 protected:
  testing_support::TempDir data;
  engine::ScopedFakeServices fakes;
  testing_support::TestWorld world;
};

TEST_F(SettingRowTest, ATapOnARowsNameFlipsItsSwitch) {
  engine::Application::SetPersistentDataPath(data.path());
  engine::PlayerPrefs::Reload();
  engine::InstallUi();
  RegisterScenes();
  engine::SceneManager::LoadScene(kGameScene);
  world.Step(5);
  ScreenSetting* settings = world.engine().FindObjectsOfType<ScreenSetting>(true).front();
  settings->Show();
  world.StepSeconds(0.5f);
  ASSERT_GT(DataManager::Instance().SoundValue(), 0);
  const glm::vec2 screen = world.engine().ScreenSize();
  struct Part {
    const char* name;
    bool soundAfter;
  };
  for (const Part& part : {Part{"Label", false}, Part{"Icon", true}}) {
    engine::GameObject* piece = nullptr;
    for (const auto& child : settings->_soundToggle->gameObject().Children())
      if (child->name == part.name) piece = child.get();
    if (!piece)  // the switch may sit beside the name rather than hold it
      for (const auto& child : settings->_soundToggle->transform().parent()->gameObject().Children())
        if (child->name == part.name) piece = child.get();
    ASSERT_NE(piece, nullptr) << part.name;
    world.Tap(engine::RectTransform::Of(*piece).GetScreenRect(screen).center());
    world.Step(2);
    EXPECT_EQ(DataManager::Instance().SoundValue() > 0, part.soundAfter) << "a tap on the row's " << part.name;
  }
}

}  // namespace
}  // namespace kelvano
