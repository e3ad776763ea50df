#pragma once
// A headless world with fake services and a private data folder, plus scene
// components that stand for the game scene's menu and play driver.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/GameManager.h"
#include "core/IGame.h"
#include "core/IMenu.h"
#include "doubles/ScopedFakeServices.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Scene.h"
#include "support/TestWorld.h"

namespace apptest {

// What the scene's menu and game were asked to do, across scene reloads.
struct Starts {
  int menu = 0;
  int game = 0;
};
inline Starts g_starts;

class FakeMenu : public engine::Component, public kelvano::IMenu {
 public:
  void StartMenu() override { ++g_starts.menu; }
};

class FakeGame : public engine::Component, public kelvano::IGame {
 public:
  void StartGame() override { ++g_starts.game; }
};

// The game scene as far as the game manager sees it.
inline engine::SceneManager::Builder SceneWith(bool menu, bool game) {
  return [menu, game](engine::Scene&) {
    if (menu) engine::GameObject::Create("menu").AddComponent<FakeMenu>();
    if (game) engine::GameObject::Create("game").AddComponent<FakeGame>();
  };
}

class AppTest : public ::testing::Test {
 protected:
  AppTest() {
    g_starts = {};
    world_ = std::make_unique<testing_support::TestWorld>();
    engine::Application::SetPersistentDataPath(dataDir_.path());
  }
  ~AppTest() override { world_.reset(); }

  testing_support::TestWorld& world() { return *world_; }
  engine::LogCapture& log() { return world_->log(); }

  // Serves `text` as the asset `name` (nullopt: as if the file did not exist);
  // every other asset comes from the assets folder.
  void OverrideAsset(const std::string& name, std::optional<std::string> text) {
    overrides_[name] = std::move(text);
    engine::Assets::SetReader([this](const std::string& path) -> std::optional<std::string> {
      auto it = overrides_.find(path.substr(path.rfind('/') + 1));
      if (it != overrides_.end()) return it->second;
      return engine::Assets::ReadFile(path);
    });
  }

  int ErrorLines(const std::string& text) const {
    int n = 0;
    for (const auto& line : world_->log().Lines())
      if (line.level == engine::LogLevel::Error && line.text == text) ++n;
    return n;
  }

  static constexpr const char* kNoGame = "IGame object not found in scene! Game didn't launch..";
  static constexpr const char* kNoMenu = "IMenu object not found in scene! Game didn't launch..";

  engine::ScopedFakeServices fakes_;

 private:
  testing_support::TempDir dataDir_;
  std::map<std::string, std::optional<std::string>> overrides_;
  std::unique_ptr<testing_support::TestWorld> world_;
};

}  // namespace apptest
