// Every screen of the game scene in every language, laid out with the real
// fonts: no label's words run under a button of the same screen that the label
// is not part of. A long title in one language can fit its own rectangle and
// still slide under the dialog's close button.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/scenes/Scenes.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/services/ScopedFakeServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiLayerImpl.h"
#include "support/TestWorld.h"
#include "ui/GUIScreen.h"
#include "ui/LevelMapNode.h"

namespace kelvano {
namespace {

constexpr glm::vec2 kScreen{720, 1280};

// Pixels, y down, as a text layout is.
struct Box {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool Overlaps(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.left << ", " << b.top << ")-(" << b.right << ", " << b.bottom << ")";
}

bool IsWithin(const engine::GameObject& child, const engine::GameObject& ancestor) {
  for (const engine::Transform* t = &child.transform(); t; t = t->parent())
    if (&t->gameObject() == &ancestor) return true;
  return false;
}

// The level map's nodes scroll under its header, as a list does.
bool Scrolls(const engine::GameObject& object) {
  for (const engine::Transform* t = &object.transform(); t; t = t->parent())
    if (t->gameObject().GetComponent<LevelMapNode>()) return true;
  return false;
}

class LabelsClearOfButtonsTest : public ::testing::TestWithParam<const char*> {
 protected:
  LabelsClearOfButtonsTest() : language_(engine::Application::GetSystemLanguage()) {
    engine::Application::SetSystemLanguage(engine::ParseSystemLanguage(GetParam()));
    engine::Application::SetPersistentDataPath(data_.path());
    engine::PlayerPrefs::Reload();
  }
  ~LabelsClearOfButtonsTest() override {
    engine::Application::SetSystemLanguage(language_);
    engine::Application::SetPersistentDataPath(previousData_);
    engine::PlayerPrefs::Reload();
  }

  testing_support::TempDir data_;
  std::string previousData_ = engine::Application::PersistentDataPath();
  engine::SystemLanguage language_;
};

TEST_P(LabelsClearOfButtonsTest, NoLabelRunsUnderAnotherButtonOfItsScreen) {
  engine::ScopedFakeServices fakes;
  engine::SdlBackendOptions options;
  options.offscreen = true;
  options.offscreenSize = glm::ivec2(kScreen);
  engine::SdlBackend backend(options);
  testing_support::TestWorld world(1.0f / 60.0f, kScreen);
  world.engine().SetBackend(&backend);
  engine::InstallUi();
  RegisterScenes();
  engine::SceneManager::LoadScene(kGameScene);
  world.Step(5);

  int labels = 0;
  for (GUIScreen* screen : world.engine().FindObjectsOfType<GUIScreen>(true)) {
    engine::GameObject& root = screen->gameObject();
    const auto buttons = root.GetComponentsInChildren<engine::Button>(true);
    for (engine::Text* label : root.GetComponentsInChildren<engine::Text>(true)) {
      const engine::TextLayout* layout = label->Layout(kScreen, backend.Text());
      if (!layout) continue;
      if (Scrolls(label->gameObject())) continue;
      bool any = false;
      for (const engine::TextLine& line : layout->lines) {
        if (line.fragmentCount == 0) continue;
        any = true;
        const Box words{line.x, line.y, line.x + line.width, line.y + line.height};
        for (engine::Button* button : buttons) {
          if (Scrolls(button->gameObject()) || IsWithin(label->gameObject(), button->gameObject())) continue;
          const engine::UiRect r = button->gameObject().GetComponent<engine::RectTransform>()->GetScreenRect(kScreen);
          const Box area{r.min.x, kScreen.y - r.max().y, r.max().x, kScreen.y - r.min.y};
          EXPECT_FALSE(words.Overlaps(area)) << root.name << ": a line of " << label->gameObject().name << " " << words
                                             << " runs under " << button->gameObject().name << " " << area;
        }
      }
      labels += any;
    }
  }
  EXPECT_GT(labels, 20);
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelsClearOfButtonsTest, ::testing::Values("EN", "RU", "DE", "PT", "CN", "JP"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace kelvano
