/*
 * Fills the two registries the game is built from: first the screen templates, then the scene
 * list, so the templates are known before a scene builder can ask for one.
 */
#include "app/scenes/Scenes.h"

#include "app/scenes/EditorScreens.h"
#include "app/scenes/MapScreens.h"
#include "app/scenes/MenuScreens.h"
#include "app/scenes/PlayScreens.h"
#include "app/scenes/ResultScreens.h"
#include "app/scenes/SceneBuilders.h"
#include "platform/Scene.h"

namespace kelvano {

void RegisterScenes() {
  RegisterPlayScreenTemplates();
  RegisterResultScreenTemplates();
  RegisterMenuScreenTemplates();
  RegisterMapScreenTemplates();
  RegisterEditorScreenTemplates();
  // Emptied first, so that a repeated call does not list the scenes twice.
  engine::SceneManager::ClearBuildList();
  engine::SceneManager::AddToBuild(kPolicyScene, BuildPolicyScene);
  engine::SceneManager::AddToBuild(kGameScene, BuildGameScene);
  engine::SceneManager::AddToBuild(kLoadingScene, BuildLoadingScene);
}

}  // namespace kelvano
