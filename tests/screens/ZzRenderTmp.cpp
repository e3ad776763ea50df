/*
 * Renders the screens to PNG files under /tmp for looking at; it makes no checks of its own. Both
 * tests fill in money and a level, show screens through GUIController, let the appear effects run
 * and save the picture. One captures the play screen together with the top bar, the other walks
 * through the built templates one by one.
 */
#include "ScreensTestSupport.h"
#include "ui/ScreenWin.h"
#include "ui/ScreenFail.h"
#include "ui/CustomToast.h"
#include "app/scenes/PlayScreens.h"
#include "game/ScreenGame.h"
namespace screens_test {
TEST_F(ScreensTest, ZzRenderGame) {
  // The play templates are registered before BuildScene asks for them by name.
  kelvano::RegisterPlayScreenTemplates();
  DataManager::Instance().SetMoney(12345);
  DataManager::Instance().SetIdLevel(11);
  BuildScene({"ScreenGame", "ScreenTop"});
  GUIController::Instance().ShowScreen(GUIController::Instance().Screens()[0].get(), false);
  GUIController::Instance().ShowScreen(GUIController::Instance().Screens()[1].get(), false);
  engine::Engine::Current()->FindObjectOfType<kelvano::CustomToast>()->Show("Watch the video to the end to get the reward");
  world().StepSeconds(0.5f);
  world().SavePng("/tmp/screens_game.png");
}
TEST_F(ScreensTest, ZzRender) {
  BuildScene();
  DataManager::Instance().SetMoney(12345);
  DataManager::Instance().SetIdLevel(11);
  const auto& names = ScreenTemplateNames();
  Screen<kelvano::ScreenWin>().Init(25);
  Screen<kelvano::ScreenFail>().Init();
  // Screen 1 is shown once here and skipped in the loop, so the loop never hides it.
  GUIController::Instance().ShowScreen(GUIController::Instance().Screens()[1].get(), false);
  for (size_t i = 0; i < names.size(); ++i) {
    if (i == 1) continue;
    auto* s = GUIController::Instance().Screens()[i].get();
    GUIController::Instance().ShowScreen(s, false);
    if (i == 2) engine::Engine::Current()->FindObjectOfType<kelvano::CustomToast>()->Show("Watch the video to the end to get the reward");
    world().StepSeconds(2.5f);
    world().SavePng("/tmp/screens_" + names[i] + ".png");
    GUIController::Instance().HideScreen(s);
    // Gives the hidden screen time to go before the next one is shown.
    world().StepSeconds(0.5f);
  }
}
}
