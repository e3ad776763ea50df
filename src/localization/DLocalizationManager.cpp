#include "localization/DLocalizationManager.h"

#include "platform/Engine.h"

namespace kelvano {

engine::Ref<DLocalizationManager> DLocalizationManager::instance;

DLocalizationManager& DLocalizationManager::Instance() {
  if (!instance) {
    // A manager placed in the scene is built by its first lookup, not here.
    for (DLocalizationManager* found : engine::Engine::Current()->FindObjectsOfType<DLocalizationManager>()) {
      if (!found->gameObject().IsDestroying()) {
        instance = found;
        break;
      }
    }
  }
  if (!instance) {
    engine::GameObject& object = engine::GameObject::Create("Auto_DLocalizationManager");
    DLocalizationManager& manager = object.AddComponent<DLocalizationManager>();
    instance = &manager;
    manager.resource = "Localization";
    manager.runtimeLanguageDefinition = true;
    manager.Init(false);
  }
  return *instance;
}

}  // namespace kelvano
