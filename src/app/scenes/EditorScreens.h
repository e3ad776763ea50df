#pragma once
// Templates of the level editor ("ScreenLevelEditor"), My levels
// ("ScreenMyLevels") and the text entry ("ScreenTextEntry"), screens for the
// GUIController list.
namespace kelvano {

void RegisterEditorScreenTemplates();

}  // namespace kelvano
