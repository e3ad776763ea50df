#pragma once
// A headless world for the menu's screens: fake services, a private data
// folder with its own stored preferences, the profile store and game manager
// as the bootstrap makes them, and a game scene built in code with the screen
// controller, the menu and the play driver.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdmobController.h"
#include "app/MainMenuGame.h"
#include "app/scenes/MenuScreens.h"
#include "app/scenes/ResultScreens.h"
#include "app/scenes/SceneBuilders.h"
#include "app/scenes/Scenes.h"
#include "core/GameManager.h"
#include "core/RuntimeConsoleConfig.h"
#include "doubles/ScopedFakeServices.h"
#include "game/KelvanoGame.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "platform/Time.h"
#include "platform/ui/Ui.h"
#include "profile/DataManager.h"
#include "profile/DefaultProfile.h"
#include "support/TestWorld.h"
#include "ui/GUIController.h"
#include "ui/UiBuild.h"

namespace menus_test {

using kelvano::GUIController;

// How the test game scene is put together.
struct SceneOptions {
  bool adController = true;
  std::optional<int> lastLevel;  // written into the profile by the first build of a run
  float fakeTimeValue = 0.5f;
  float startSliderValue = 0.2f;
  bool disableAds = false;
  bool menu = true;        // the scene's MainMenuGame
  bool playDriver = true;  // the scene's KelvanoGame
  std::function<void()> extraObjects;
  std::vector<std::string> screens = {"ScreenMenu",      "ScreenTop",         "ScreenFakeLoading",
                                      "ScreenSetting",   "ScreenMessageExit", "ScreenShopSkin"};
};

// A game scene without the menu's start, so nothing is shown until a test asks.
inline SceneOptions Quiet() {
  SceneOptions options;
  options.menu = false;
  return options;
}

class MenuTest : public ::testing::Test {
 protected:
  ~MenuTest() override { world_.reset(); }

  // A new run of the game: a fresh engine on the same data folder, whose
  // stored preferences are read again from disk.
  testing_support::TestWorld& NewRun(float step = 1.0f / 60.0f) {
    world_.reset();
    world_ = std::make_unique<testing_support::TestWorld>(step);
    engine::Application::SetPersistentDataPath(dir_.path());
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    kelvano::RegisterMenuScreenTemplates();
    kelvano::RegisterResultScreenTemplates();
    firstBuildOfRun_ = true;
    return *world_;
  }

  testing_support::TestWorld& world() { return *world_; }

  // Registers the loading scene and this game scene and loads the game scene.
  void LoadGameScene(SceneOptions options) {
    options_ = std::move(options);
    engine::SceneManager::AddToBuild(kelvano::kGameScene, [this](engine::Scene&) { BuildGameScene(); });
    engine::SceneManager::AddToBuild(kelvano::kLoadingScene, kelvano::BuildLoadingScene);
    engine::SceneManager::LoadScene(kelvano::kGameScene);
    world_->Step(1);
  }

  template <class T>
  T* Screen() const {
    return GUIController::Instance().FoundScreen<T>();
  }

  // Lines written exactly so (substring matches would mix the two ad lines).
  int Lines(const std::string& text) const {
    int n = 0;
    for (const auto& line : world_->log().Lines())
      if (line.text == text) ++n;
    return n;
  }

  // The centre of an interface object in screen pixels, y up.
  static glm::vec2 CentreOf(engine::GameObject& object) {
    engine::UiRect r = engine::RectTransform::Of(object).GetScreenRect();
    return r.min + r.size * 0.5f;
  }

  engine::ScopedFakeServices fakes_;

 private:
  void BuildGameScene() {
    using engine::GameObject;
    // What the bootstrap does once per run.
    if (!kelvano::GameManager::IsAwake()) {
      kelvano::DataManager::Instance().Init("MainProfile", false, kelvano::DefaultProfile{}, "EN");
      kelvano::RuntimeConsoleConfig config = kelvano::RuntimeConsoleConfig::AllOff();
      config.DisableAds = options_.disableAds;
      kelvano::GameManager::Instance().Init(true, kelvano::StateGameEnum::Menu, {}, 1.0f, config);
    }
    if (firstBuildOfRun_ && options_.lastLevel) kelvano::DataManager::Instance().SetIdLevel(*options_.lastLevel);
    firstBuildOfRun_ = false;

    if (options_.adController) GameObject::Create("AdmobController").AddComponent<kelvano::AdmobController>();
    if (options_.playDriver) GameObject::Create("KelvanoGame").AddComponent<kelvano::KelvanoGame>();
    if (options_.extraObjects) options_.extraObjects();
    if (options_.menu) {
      auto& menu = GameObject::Create("MainMenuGame").AddComponent<kelvano::MainMenuGame>();
      menu._fakeTimeValue = options_.fakeTimeValue;
      menu._startSliderValue = options_.startSliderValue;
    }

    kelvano::BuildScreenCanvas(options_.screens).gameObject().SetActive(true);
  }

  testing_support::TempDir dir_;
  std::unique_ptr<testing_support::TestWorld> world_;
  SceneOptions options_;
  bool firstBuildOfRun_ = true;
};

}  // namespace menus_test
