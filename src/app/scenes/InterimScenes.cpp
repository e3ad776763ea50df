#include "app/scenes/SceneBuilders.h"
#include "platform/Scene.h"

namespace kelvano {

// Until the consent gate and the loading screen are built, both pass straight
// on to the game scene.
void BuildPolicyScene(engine::Scene&) { engine::SceneManager::LoadScene(1); }
void BuildLoadingScene(engine::Scene&) { engine::SceneManager::LoadScene(1); }

}  // namespace kelvano
