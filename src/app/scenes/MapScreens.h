#pragma once
// Template of the level map, registered under its class name "ScreenLevelMap"
// (a screen for the GUIController list).
namespace kelvano {

void RegisterMapScreenTemplates();

}  // namespace kelvano
