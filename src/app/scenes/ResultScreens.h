#pragma once
// Templates of the menu panel, the top bar, the result screens, the two
// second-chance offers and the toast view, each registered under its class
// name: "ScreenMenu", "ScreenTop", "ScreenWin", "ScreenFail", "ScreenExtraLife",
// "ScreenExtraTime" (screens for the GUIController list) and "CustomToast" (not
// a screen: made once under the canvas, above the screens).
namespace kelvano {

void RegisterResultScreenTemplates();

}  // namespace kelvano
