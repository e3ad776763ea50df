// Every screen of the game scene in every language, laid out with the real
// fonts and a coin balance of many digits: no label's words run under a button
// of the same screen that the label is not part of, nor under an icon beside
// it. A long title in one language can fit its own rectangle and still slide
// under the dialog's close button; a long balance under the coin next to it.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/scenes/Scenes.h"
#include "doubles/ScopedFakeServices.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/DataManager.h"
#include "profile/GameOptions.h"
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
  bool Contains(const Box& o) const { return left <= o.left && o.right <= right && top <= o.top && o.bottom <= bottom; }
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

// A language, and whether the player asked for larger text.
class LabelsClearOfButtonsTest : public ::testing::TestWithParam<std::tuple<const char*, bool>> {
 protected:
  // The device language, data folder and text size of the run the test starts.
  void StartRun() {
    engine::Application::SetSystemLanguage(engine::ParseSystemLanguage(std::get<0>(GetParam())));
    engine::Application::SetPersistentDataPath(data_.path());
    engine::PlayerPrefs::Reload();
    engine::PlayerPrefs::SetInt(GameOptions::kLargerText, std::get<1>(GetParam()) ? 1 : 0);
  }

  testing_support::TempDir data_;
};

TEST_P(LabelsClearOfButtonsTest, NoLabelRunsUnderAnotherButtonOfItsScreen) {
  engine::ScopedFakeServices fakes;
  engine::SdlBackendOptions options;
  options.offscreen = true;
  options.offscreenSize = glm::ivec2(kScreen);
  engine::SdlBackend backend(options);
  testing_support::TestWorld world(1.0f / 60.0f, kScreen);
  StartRun();
  world.engine().SetBackend(&backend);
  engine::InstallUi();
  RegisterScenes();
  engine::SceneManager::LoadScene(kGameScene);
  world.Step(5);
  DataManager::Instance().SetMoney(999990);  // a balance as wide as they get: "999K"
  world.StepSeconds(3);  // the counters run up to it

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
        std::vector<engine::GameObject*> marks;
        for (engine::Button* button : buttons) marks.push_back(&button->gameObject());
        if (engine::Transform* parent = label->transform().parent())
          for (const auto& sibling : parent->gameObject().Children())
            if (auto* icon = sibling->GetComponent<engine::Image>(); icon && !icon->sprite.empty())
              marks.push_back(sibling.get());
        for (engine::GameObject* mark : marks) {
          if (Scrolls(*mark) || IsWithin(label->gameObject(), *mark)) continue;
          const engine::UiRect r = mark->GetComponent<engine::RectTransform>()->GetScreenRect(kScreen);
          const Box area{r.min.x, kScreen.y - r.max().y, r.max().x, kScreen.y - r.min.y};
          if (area.Contains(words)) continue;  // a backdrop behind the words, not a neighbour
          EXPECT_FALSE(words.Overlaps(area)) << root.name << ": a line of " << label->gameObject().name << " " << words
                                             << " runs under " << mark->name << " " << area;
        }
      }
      labels += any;
    }
  }
  EXPECT_GT(labels, 20);
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelsClearOfButtonsTest,
                         ::testing::Combine(::testing::Values("EN", "RU", "DE", "PT", "CN", "JP"), ::testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + (std::get<1>(info.param) ? "_LargerText" : "");
                         });

}  // namespace
}  // namespace kelvano
