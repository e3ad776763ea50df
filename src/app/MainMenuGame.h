#pragma once
// The game scene's menu. When the game manager starts it, it runs the timed
// loading bar during which the level is built, then shows the menu panel or
// goes straight into play, and decides whether to ask for an interstitial.
#include "core/IMenu.h"
#include "platform/Object.h"

namespace kelvano {

class MainMenuGame : public engine::Component, public IMenu {
 public:
  // Stored once per device by the very first menu.
  static constexpr const char* kFirstMenuKey = "IS_FIRST_MENU";

  // Scene data.
  float _fakeTimeValue = 1.5f;    // seconds of the loading bar
  float _startSliderValue = 0.2f; // fill of the bar when it starts

  void StartMenu() override;

 private:
  static void StartFakeLoading();
  static void EndFakeLoading();
};

}  // namespace kelvano
