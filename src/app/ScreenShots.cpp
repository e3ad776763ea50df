#include "app/ScreenShots.h"

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "game/PlayerLevelCode.h"
#include "game/PlayerLevels.h"
#include "game/ScreenExtraLife.h"
#include "game/ScreenExtraTime.h"
#include "game/ScreenFail.h"
#include "game/ScreenGame.h"
#include "game/ScreenLevelEditor.h"
#include "game/ScreenLevelMap.h"
#include "game/ScreenMenu.h"
#include "game/ScreenMyLevels.h"
#include "game/ScreenWin.h"
#include "localization/DLocalizationManager.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "policy/PolicyView.h"
#include "profile/DataManager.h"
#include "profile/GameOptions.h"
#include "profile/LevelProgress.h"
#include "shop/ScreenShopSkin.h"
#include "ui/GUIController.h"
#include "ui/ScreenFakeLoading.h"
#include "ui/ScreenMessageExit.h"
#include "ui/ScreenSetting.h"
#include "ui/ScreenTextEntry.h"
#include "ui/ScreenTop.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;

// Long enough for every show effect to have finished.
constexpr int kSettleFrames = 45;

class Shooter {
 public:
  Shooter(const std::string& dir, engine::Engine& engine, engine::IBackend& backend, std::ostream& out)
      : dir_(dir), engine_(engine), backend_(backend), out_(out) {}

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(1.0f / 60.0f);
  }
  // Frames until `done`, at most `limit`; false (named on the output) when it never held.
  bool Until(const std::function<bool()>& done, const char* what, int limit = 60 * 20) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      engine_.Step(1.0f / 60.0f);
    }
    out_ << "screens: gave up waiting for " << what << "\n";
    ++failures_;
    return false;
  }
  void Shot(const std::string& name) {
    engine::RenderList list;
    engine_.BuildFrame(list);
    const std::string path = (fs::path(dir_) / (name + ".png")).string();
    if (backend_.SavePng(list, path)) {
      out_ << path << "\n";
    } else {
      out_ << "screens: could not write " << path << "\n";
      ++failures_;
    }
  }
  void Missing(const std::string& name) {
    out_ << "screens: no " << name << " in its scene\n";
    ++failures_;
  }
  int Failures() const { return failures_; }

 private:
  std::string dir_;
  engine::Engine& engine_;
  engine::IBackend& backend_;
  std::ostream& out_;
  int failures_ = 0;
};

GUIController& Gui() { return GUIController::Instance(); }

bool InScene(const char* name) {
  engine::Scene* s = engine::SceneManager::GetActiveScene();
  return s && s->name() == name;
}

// Shows one screen over whatever is up, draws it, and takes it away again.
template <class T>
void Over(Shooter& shots, const std::string& name, const std::function<void(T&)>& prepare = {},
          int settle = kSettleFrames) {
  T* screen = Gui().FoundScreen<T>();
  if (!screen) return shots.Missing(name);
  if (prepare) prepare(*screen);
  Gui().ShowScreen(screen, false);
  shots.Frames(settle);
  shots.Shot(name);
  Gui().HideScreen(screen);
  shots.Frames(kSettleFrames / 2);
}

void PolicyScene(Shooter& shots) {
  engine::SceneManager::LoadScene(kPolicyScene);
  shots.Frames(kSettleFrames);
  engine::Engine* e = engine::Engine::Current();
  PolicyView* view = e->FindObjectOfType<PolicyView>();
  if (!view || !view->Window()) return shots.Missing("PolicyWindow");
  shots.Shot("PolicyWindow");
}

// The editor with a drawing it refuses (a cloud over a house), so the marks
// show; My levels with a few levels, taken away again after; the text entry.
void PlayerScreens(Shooter& shots) {
  Drawing drawing;
  const char* rows[] = {"..9999..", ".999999.", "........", "...11...", "..1111..",
                        ".111111.", "11111111", ".333333.", ".338833.", ".338833."};
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < kDrawColumns; ++c)
      drawing._cells[kDrawRows - 10 + r][c] = rows[r][c] == '.' ? 0 : static_cast<std::uint8_t>(rows[r][c] - '0');
  Over<ScreenLevelEditor>(shots, "ScreenLevelEditor", [&](ScreenLevelEditor& editor) {
    editor.SetDrawing(drawing);
    editor.ChooseColour(4);
    editor.Make();
  });
  PlayerLevels& levels = PlayerLevels::Current();
  std::vector<std::string> added;
  const char* names[] = {"Rainy house", "Heart", "Cat"};
  for (int i = 0; i < 3; ++i) {
    const char* name = names[i];
    drawing._name = name;
    drawing._cells[kDrawRows - 1][0] = static_cast<std::uint8_t>(i + 4);
    const std::string code = EncodeLevelCode(drawing);
    if (levels.Add(code, name) == PlayerLevels::AddResult::Added) added.push_back(code);
  }
  Over<ScreenMyLevels>(shots, "ScreenMyLevels");
  for (const std::string& code : added) levels.Remove(levels.Find(code));
  Over<ScreenTextEntry>(shots, "ScreenTextEntry", [](ScreenTextEntry& entry) {
    entry.Open(DLocalizationManager::Instance().GetLocalText("mylevels_rename_title"), "Rainy house",
               kMaxLevelNameChars, "", nullptr);
  });
}

void MenuScreens(Shooter& shots) {
  // A first launch plays the tutorial at once; the menu is only seen once the
  // first level is passed, so pretend it was and come back through "loading".
  engine::SceneManager::LoadScene(kGameScene);
  if (!shots.Until([] { return InScene(kGameScene) && DataManager::IsAwake() && GameManager::IsAwake(); },
                   "the game scene"))
    return;
  shots.Frames(2);
  DataManager::Instance().SetIdLevel(1);
  // An interstitial would cover the menu.
  DataManager::Instance().DisableAds();
  GameManager::Instance().NeedSkipMenu = false;
  GameManager::Instance().LoadMenu();
  if (!shots.Until([] { return InScene(kLoadingScene); }, "the loading scene")) return;
  shots.Frames(4);
  shots.Shot("ScreenLoadingScene");

  if (!shots.Until([] { return InScene(kGameScene) && ShownScreen<ScreenFakeLoading>(); }, "the loading bar")) return;
  shots.Frames(20);
  shots.Shot("ScreenFakeLoading");
  if (!shots.Until([] { return ShownScreen<ScreenMenu>(); }, "the menu")) return;
  shots.Frames(kSettleFrames);
  shots.Shot("ScreenMenu");

  // The coin bar alone, without the menu panel under it.
  if (ScreenMenu* menu = Gui().FoundScreen<ScreenMenu>()) Gui().HideScreen(menu);
  shots.Frames(kSettleFrames);
  if (ShownScreen<ScreenTop>())
    shots.Shot("ScreenTop");
  else
    Over<ScreenTop>(shots, "ScreenTop");
  Gui().ShowScreen<ScreenMenu>(false);
  shots.Frames(kSettleFrames);

  Over<ScreenSetting>(shots, "ScreenSetting");
  Over<ScreenMessageExit>(shots, "ScreenMessageExit");
  Over<ScreenShopSkin>(shots, "ScreenShopSkin");

  // The map of a player some levels in, with stars of every kind. The counter
  // goes back afterwards: the play screens show the level the menu built.
  DataManager& profile = DataManager::Instance();
  const int counter = profile.LastLevel();
  const int stars[] = {3, 2, 3, 1, 0, 3};
  for (int level = 0; level < 6; ++level) LevelProgress::RecordWin(level, stars[level]);
  profile.SetIdLevel(6);
  Over<ScreenLevelMap>(shots, "ScreenLevelMap");
  profile.SetIdLevel(counter);
  PlayerScreens(shots);
}

void PlayScreens(Shooter& shots) {
  if (!KelvanoGame::IsAwake()) return shots.Missing("KelvanoGame");
  KelvanoGame& game = KelvanoGame::Instance();
  Gui().HideAll();
  game.Play();
  // Long enough for the first copy to have dropped a few squares.
  shots.Frames(150);
  if (!ShownScreen<ScreenGame>()) return shots.Missing("ScreenGame");
  shots.Shot("ScreenGame");

  // A wrong landing ends the play; the fall stops, and the screens that follow
  // an ended play can be shown one by one over the same board.
  game.EndGame(false);
  if (!shots.Until([] { return ShownScreen<ScreenFail>(); }, "the fail screen")) return;
  shots.Frames(kSettleFrames);
  shots.Shot("ScreenFail");
  Gui().HideAll();
  shots.Frames(kSettleFrames / 2);

  Over<ScreenExtraLife>(shots, "ScreenExtraLife");
  Over<ScreenExtraTime>(shots, "ScreenExtraTime");
  Over<ScreenWin>(shots, "ScreenWin", [&](ScreenWin& win) {
    LevelController* level = game.LevelController();
    win.Init(level ? level->GetLevelData().Reward() : 0);
  }, kSettleFrames + static_cast<int>(60 * (ScreenWin::kFirstStarDelay + 2 * ScreenWin::kStarInterval)));
}

}  // namespace

const std::vector<std::string>& ScreenShotNames() {
  static const std::vector<std::string> names = {
      "PolicyWindow",    "ScreenLoadingScene", "ScreenFakeLoading", "ScreenMenu",     "ScreenTop",
      "ScreenSetting",   "ScreenMessageExit",  "ScreenShopSkin",    "ScreenLevelMap", "ScreenLevelEditor",
      "ScreenMyLevels",  "ScreenTextEntry",    "ScreenGame",        "ScreenFail",     "ScreenExtraLife",
      "ScreenExtraTime", "ScreenWin"};
  return names;
}

int RenderScreens(const std::string& dir, engine::Engine& engine, engine::IBackend* backend, std::ostream& out) {
  if (!backend) {
    out << "screens: nothing to draw with\n";
    return 1;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir)) {
    out << "screens: cannot make the folder " << dir << "\n";
    return 1;
  }
  // A fresh data folder: the pictures show a first launch, whatever the
  // player's own profile holds, and that profile stays untouched. Only the
  // options of how the game looks come along (larger text, symbols, the
  // strip...): pictures of a first launch as that player would see it.
  std::vector<std::pair<std::string, int>> looks;
  for (const char* key : {GameOptions::kControlStrip, GameOptions::kColourSymbols, GameOptions::kReducedMotion,
                          GameOptions::kLeftHand, GameOptions::kLargerText, GameOptions::kRelaxedSpeed})
    if (engine::PlayerPrefs::HasKey(key)) looks.emplace_back(key, engine::PlayerPrefs::GetInt(key));
  const fs::path data = fs::temp_directory_path() / ("kelvano-screens-" + std::to_string(getpid()));
  fs::remove_all(data, ec);
  fs::create_directories(data, ec);
  const std::string previous = engine::Application::PersistentDataPath();
  engine::Application::SetPersistentDataPath(data.string());
  engine::PlayerPrefs::Reload();
  for (const auto& [key, value] : looks) engine::PlayerPrefs::SetInt(key, value);
  GameOptions::ApplyTextScale();

  Shooter shots(dir, engine, *backend, out);
  PolicyScene(shots);
  MenuScreens(shots);
  PlayScreens(shots);

  // Everything that writes on the way out writes into the temporary folder.
  engine.Shutdown();
  engine::Application::SetPersistentDataPath(previous);
  engine::PlayerPrefs::Reload();
  fs::remove_all(data, ec);
  return shots.Failures() == 0 ? 0 : 1;
}

}  // namespace kelvano
