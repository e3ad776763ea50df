#include "app/scenes/SceneBuilders.h"
#include "platform/Scene.h"

namespace kelvano {

// Until the consent gate is built, it passes straight on to the game scene.
void BuildPolicyScene(engine::Scene&) { engine::SceneManager::LoadScene(1); }

}  // namespace kelvano
