#pragma once
// One start of the game on a data folder, as a player's start goes: the game
// scene, its menu, the play, with the player bot at the controls; and what
// the saved level of a play looks like from outside.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/PlayerBot.h"
#include "app/scenes/Scenes.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "doubles/ScopedFakeServices.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/LevelResume.h"
#include "game/ModelLevel.h"
#include "game/SavedLevel.h"
#include "game/ScreenMenu.h"
#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/Scene.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/DataManager.h"
#include "support/BotPlay.h"
#include "support/TestWorld.h"
#include "ui/GUIController.h"
#include "ui/ScreenFakeLoading.h"

namespace resume_support {

// The game started on `dir`, up to its first frames in the game scene.
struct GameRun {
  explicit GameRun(const std::string& dir) {
    fakes.Ads().SetLoadResult(engine::FakeLoadResult::Succeed);
    world.emplace();
    world->log().Clear();
    engine::Application::SetPersistentDataPath(dir);
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    bot = std::make_unique<kelvano::PlayerBot>(world->input());
    engine::InstallUi();
    kelvano::RegisterScenes();
    engine::SceneManager::LoadScene(kelvano::kGameScene);
    world->Step(2);
    fakes.Ads().CompleteInitialize();
    world->Step();
  }

  static bool InPlay() {
    using namespace kelvano;
    return GameManager::IsAwake() && KelvanoGame::IsAwake() &&
           GameManager::Instance().CurrentStateGame() == StateGameEnum::Game && !KelvanoGame::Instance().IsEndGame();
  }

  // Back to the menu with the counter at `level` (a counter value), written to
  // disk, then into play by the menu's button.
  bool PlayLevel(int level) {
    using namespace kelvano;
    DataManager::Instance().SetIdLevel(level);
    GameManager::Instance().NeedSkipMenu = false;
    GameManager::Instance().LoadMenu();
    if (!world->StepUntil([] { return ShownScreen<ScreenMenu>() && !ShownScreen<ScreenFakeLoading>(); }, 600))
      return false;
    DataManager::Instance().Save();
    return testing_support::PlayUntil(*world, *bot, [] { return InPlay(); });
  }

  kelvano::ModelLevel* Model() const {
    using namespace kelvano;
    LevelController* level = KelvanoGame::IsAwake() ? KelvanoGame::Instance().LevelController() : nullptr;
    return level ? level->CurrentModelLevel() : nullptr;
  }

  // What the play would be saved as now.
  std::optional<kelvano::SavedLevel> Live() const {
    kelvano::LevelResume* resume = kelvano::LevelResume::InScene();
    return resume ? resume->Capture() : std::nullopt;
  }

  std::vector<std::string> LinesStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : world->log().Lines())
      if (line.text.rfind(prefix, 0) == 0) out.push_back(line.text);
    return out;
  }

  engine::ScopedFakeServices fakes;
  std::optional<testing_support::TestWorld> world;
  std::unique_ptr<kelvano::PlayerBot> bot;
};

// The record on disk, as the next start would read it.
inline std::optional<kelvano::SavedLevel> SavedOnDisk(const std::string& dir, std::string* error = nullptr) {
  engine::AtomicFile::ReadResult read = engine::AtomicFile::Read(dir + "/" + kelvano::SavedLevel::kFileName);
  if (read.status != engine::FileSystem::ReadStatus::Ok) return std::nullopt;
  std::string problem;
  auto saved = kelvano::DecodeSavedLevel(read.data, problem);
  if (error) *error = saved ? "" : problem;
  if (!saved && error && error->empty()) *error = "unreadable";
  return saved;
}

inline bool SavedFileExists(const std::string& dir) {
  return engine::FileSystem::Current().Exists(dir + "/" + kelvano::SavedLevel::kFileName);
}

}  // namespace resume_support
