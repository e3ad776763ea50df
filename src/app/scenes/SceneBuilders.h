#pragma once
#include <string>
#include <vector>

#include "platform/Scene.h"

namespace kelvano {

class GUIController;

void BuildPolicyScene(engine::Scene& scene);
void BuildGameScene(engine::Scene& scene);
void BuildLoadingScene(engine::Scene& scene);

// The game scene's canvas with the screen controller, which makes the screens
// of `screenTemplates` (bottom layer first) under its "Screens" root when it
// wakes. The canvas is left inactive so that the caller can add to it first.
GUIController& BuildScreenCanvas(const std::vector<std::string>& screenTemplates);

}  // namespace kelvano
