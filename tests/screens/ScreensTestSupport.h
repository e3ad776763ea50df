#pragma once
// A headless game scene cut down to what the screens need: a canvas with the
// screen controller making every screen from its template, the toast view, a
// "loading" scene to reload into, fake services, English texts and a profile
// in a fresh folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scenes/ResultScreens.h"
#include "app/scenes/SceneBuilders.h"
#include "core/GameManager.h"
#include "doubles/ScopedFakeServices.h"
#include "localization/DLocalizationManager.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "platform/ui/Ui.h"
#include "profile/DataManager.h"
#include "support/TestWorld.h"
#include "ui/GUIController.h"
#include "util/StringParser.h"

namespace screens_test {

using engine::GameObject;
using kelvano::DataManager;
using kelvano::GUIController;

inline const std::vector<std::string>& ScreenTemplateNames() {
  static const std::vector<std::string> names = {"ScreenMenu", "ScreenTop",       "ScreenWin",
                                                 "ScreenFail", "ScreenExtraLife", "ScreenExtraTime"};
  return names;
}

class ScreensTest : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  ScreensTest() {
    world_ = std::make_unique<testing_support::TestWorld>(kStep);
    engine::Application::SetPersistentDataPath(dir_.path());
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    kelvano::RegisterResultScreenTemplates();
  }
  ~ScreensTest() override { world_.reset(); }

  // The game scene with the given screens (all of them by default) and the
  // toast view; returns once the controller has made the screens.
  void BuildScene(std::vector<std::string> templates = ScreenTemplateNames(), bool withToast = true) {
    engine::SceneManager::AddToBuild("loading", [](engine::Scene&) {});
    world_->LoadScene("game", [templates, withToast](engine::Scene&) {
      GameObject& canvasObject = kelvano::BuildScreenCanvas(templates).gameObject();
      if (withToast) engine::Templates::Instantiate("CustomToast", &canvasObject);
      canvasObject.SetActive(true);
    });
    // The controller makes its screens on its first frame.
    world_->Step();
    ASSERT_EQ(GUIController::Instance().Screens().size(), templates.size());
  }

  template <class T>
  T& Screen() {
    T* s = GUIController::Instance().FoundScreen<T>();
    EXPECT_NE(s, nullptr) << engine::FullTypeName<T>();
    return *s;
  }

  // Shows through the controller and lets OnShow and the 0.2 s appear run.
  template <class T>
  T& ShowAndSettle(bool hideAll = false) {
    T& s = Screen<T>();
    GUIController::Instance().ShowScreen(&s, hideAll);
    world().StepSeconds(0.3f);
    return s;
  }

  static std::string Localised(const std::string& key, const std::vector<std::string>& args) {
    return kelvano::StringParser::Format(kelvano::DLocalizationManager::Instance().GetLocalText(key), args);
  }

  static std::string SceneName() { return engine::SceneManager::GetActiveScene()->name(); }

  // A press on the middle of the control, through the real pointer path.
  void TapOn(const engine::Component& control) {
    const auto* rt = control.gameObject().GetComponent<engine::RectTransform>();
    ASSERT_NE(rt, nullptr);
    engine::UiRect r = rt->GetScreenRect();
    world().Tap(r.center());
  }

  testing_support::TestWorld& world() { return *world_; }
  engine::ScopedFakeServices fakes_;

 private:
  testing_support::TempDir dir_;
  std::unique_ptr<testing_support::TestWorld> world_;
};

}  // namespace screens_test
