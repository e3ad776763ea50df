// The menu's Play button names the level it starts and leaves the toy waiting
// under it in view: on every authored level, on a tall notched phone, a small
// one and a landscape window, no cell of the level's figures lies under it.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/Scenes.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "doubles/ScopedFakeServices.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/PartFigure.h"
#include "game/ScreenMenu.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/DataManager.h"
#include "support/TestWorld.h"
#include "ui/GUIController.h"
#include "ui/GUIScreen.h"

namespace kelvano {
namespace {

// One menu screen to try. The name becomes the suffix of the generated test's name, so it must be
// unique and hold only letters, digits or underscores.
struct MenuScreenCase {
  const char* name;
  glm::vec2 pixels;
  engine::SafeAreaInsets insets;
};

const MenuScreenCase kMenuScreens[] = {
    {"TallNotched", {1170, 2532}, {141, 0, 102, 0}},
    {"Small", {720, 1280}, {}},
    {"Landscape", {900, 500}, {}},
};

class PlayButtonTest : public ::testing::TestWithParam<MenuScreenCase> {
 protected:
  PlayButtonTest() : world(1.0f / 60.0f, GetParam().pixels) {}
  // The safe area is static state that outlives the fixture, so it is set back to the default
  // here. Otherwise the notched case would leave its insets to whichever test runs next.
  ~PlayButtonTest() override { engine::Application::SetSafeArea({}); }

  // Members are destroyed in reverse order: the world goes first, while the fakes and the data
  // folder it ran with still exist.
  testing_support::TempDir data;
  engine::ScopedFakeServices fakes;
  testing_support::TestWorld world;
};

TEST_P(PlayButtonTest, ItNamesItsLevelAndCoversNoCellOfTheToy) {
  // The path is set before Reload, so the preferences are read for this test's own folder and not
  // for an earlier test's.
  engine::Application::SetPersistentDataPath(data.path());
  engine::PlayerPrefs::Reload();
  engine::Application::SetSafeArea(GetParam().insets);
  engine::InstallUi();
  RegisterScenes();
  engine::SceneManager::LoadScene(kGameScene);
  world.Step(5);
  // A missing level config counts as 0 levels, so the assertion below stops the test instead of a
  // null dereference.
  const int levels = KelvanoGame::Instance()._levelConfig
                         ? static_cast<int>(KelvanoGame::Instance()._levelConfig->LevelsData().size())
                         : 0;
  // The loop starts at index 1, so with a single level it would run no pass and the test would
  // succeed without looking at anything.
  ASSERT_GT(levels, 1);
  const glm::vec2 screen = GetParam().pixels;
  // The index is zero-based and each pass levels up once before it looks. The first pass has level
  // = 1 and expects "2" on the button.
  for (int level = 1; level < levels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level + 1));
    DataManager::Instance().LevelUp();
    // As the win screen's Next leaves it: the menu comes before the level.
    GameManager::Instance().NeedSkipMenu = false;
    engine::SceneManager::LoadScene(kLoadingScene);
    // Polled while scenes are being swapped, so it asks IsAwake before touching the controller and
    // finds the menu afresh each time, keeping no pointer into a scene that has gone.
    auto menuShown = [] {
      ScreenMenu* menu = GUIController::IsAwake() ? GUIController::Instance().FoundScreen<ScreenMenu>() : nullptr;
      return menu && menu->IsShowed();
    };
    // At 1/60 s a step, 60 * 20 steps give the menu 20 seconds of game time to appear.
    const bool shown = world.StepUntil(menuShown, 60 * 20);
    std::string showing;
    for (GUIScreen* g : world.engine().FindObjectsOfType<GUIScreen>(true))
      if (g->IsShowed()) showing += g->gameObject().name + " ";
    ASSERT_TRUE(shown) << "shown: " << showing << " frames " << engine::Time::frameCount();
    world.StepSeconds(0.5f);
    ScreenMenu* menu = GUIController::Instance().FoundScreen<ScreenMenu>();
    ASSERT_NE(menu->_playText.get(), nullptr);
    EXPECT_NE(menu->_playText->text().find(std::to_string(level + 1)), std::string::npos) << menu->_playText->text();

    // This rectangle and the projected cells below both have y up, so they are compared directly,
    // with no flip.
    const engine::UiRect play = engine::RectTransform::Of(menu->_playButton->gameObject()).GetScreenRect(screen);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const engine::Camera::Projection view(*camera);
    LevelController* controller = KelvanoGame::Instance().LevelController();
    ASSERT_TRUE(controller && controller->CurrentModelLevel());
    // Counted so that a level whose figures yield no cells fails instead of passing with nothing
    // compared.
    int cells = 0;
    for (const auto& figure : controller->CurrentModelLevel()->_baseFigures)
      for (PartFigure* cell : figure->gameObject().GetComponentsInChildren<PartFigure>(false)) {
        const glm::vec3 at = cell->transform().position();
        // A cell is taken as a unit square around its position: one at (2, 3) spans (1.5, 2.5) to
        // (2.5, 3.5).
        const glm::vec3 low = view.WorldToScreenPoint(at - glm::vec3(0.5f, 0.5f, 0));
        const glm::vec3 high = view.WorldToScreenPoint(at + glm::vec3(0.5f, 0.5f, 0));
        // Sorting the two corners per axis keeps lo at or below hi, which the overlap test relies
        // on.
        const glm::vec2 lo = glm::min(glm::vec2(low), glm::vec2(high)), hi = glm::max(glm::vec2(low), glm::vec2(high));
        ++cells;
        // The comparisons are strict, so a cell that only touches the button's edge does not count
        // as under it.
        EXPECT_FALSE(lo.x < play.max().x && play.min.x < hi.x && lo.y < play.max().y && play.min.y < hi.y)
            << "a cell at (" << lo.x << ", " << lo.y << ")-(" << hi.x << ", " << hi.y
            << ") lies under the Play button (" << play.min.x << ", " << play.min.y << ")-(" << play.max().x << ", "
            << play.max().y << ")";
      }
    EXPECT_GT(cells, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayButtonTest, ::testing::ValuesIn(kMenuScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvano
