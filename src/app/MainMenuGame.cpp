#include "app/MainMenuGame.h"

#include <optional>

#include "ads/AdmobController.h"
#include "core/GameManager.h"
#include "game/DailyPuzzle.h"
#include "game/KelvanoGame.h"
#include "game/LevelResume.h"
#include "game/PlayerLevelCode.h"
#include "game/ScreenMenu.h"
#include "game/OffListLevel.h"
#include "platform/PlayerPrefs.h"
#include "profile/DataManager.h"
#include "ui/GUIController.h"
#include "ui/ScreenFakeLoading.h"
#include "ui/ScreenTop.h"

namespace kelvano {

void MainMenuGame::StartMenu() {
  // A level given at launch replaces the first menu: its scene loads now.
  if (OpenPendingLevelCode()) return;
  GUIController& gui = GUIController::Instance();
  ScreenFakeLoading* screen = gui.FoundScreen<ScreenFakeLoading>();

  float duration = _fakeTimeValue;
  // The first menu of a later run gives the start interstitial time to load.
  AdmobController* ads = AdmobController::Instance();
  if (engine::PlayerPrefs::HasKey(kFirstMenuKey) && ads && !ads->IsStartShow) duration = 2 * _fakeTimeValue;

  // --daily: the first start plays today's puzzle instead of the level it would build.
  if (TakeDailyAtStart())
    if (std::optional<OffListLevel> daily = TodaysDailyLevel()) {
      SetOffListLevel(std::move(*daily));
      GameManager::Instance().NeedSkipMenu = true;
    }
  if (DataManager::Instance().LastLevel() == 0) GameManager::Instance().NeedSkipMenu = true;
  // A level the system cut short goes on at once, past the menu, as a restart does.
  if (LevelResume* resume = LevelResume::InScene())
    if (resume->TakeSaved(KelvanoGame::Instance()._levelConfig)) GameManager::Instance().NeedSkipMenu = true;

  if (!screen) {
    // Without the bar the level is still built and the menu still opens.
    StartFakeLoading();
    EndFakeLoading();
    return;
  }
  screen->Init(duration, _startSliderValue, &MainMenuGame::StartFakeLoading, &MainMenuGame::EndFakeLoading);
  gui.ShowScreen(screen, false);
}

void MainMenuGame::StartFakeLoading() {
  GameManager::Instance().StartGame(StateGameEnum::Menu);
  // Behind the loading bar, so the menu's daily button opens it without a wait.
  PrepareTodaysDaily();
}

void MainMenuGame::EndFakeLoading() {
  GUIController& gui = GUIController::Instance();
  if (GameManager::Instance().NeedSkipMenu)
    KelvanoGame::Instance().Play();
  else if (ScreenMenu* menu = gui.FoundScreen<ScreenMenu>())
    gui.ShowScreen(menu, false);
  if (ScreenTop* top = gui.FoundScreen<ScreenTop>()) gui.ShowScreen(top, false);

  AdmobController* ads = AdmobController::Instance();
  if (!ads) return;
  if (!engine::PlayerPrefs::HasKey(kFirstMenuKey)) {
    // The very first menu on this device: no advertisement before the first play.
    engine::PlayerPrefs::SetInt(kFirstMenuKey, 1);
    ads->IsStartShow = true;
    return;
  }
  if (DataManager::Instance().LastLevel() == 0) return;
  if (ads->IsStartShow) {
    ads->Show(InterstitialType::Interstitial);
  } else {
    ads->IsStartShow = true;
    ads->Show(InterstitialType::InterstitialStart);
  }
}

}  // namespace kelvano
