/*
 * Finds or makes the text source for the current run. A manager already in the scene is taken as
 * it stands, skipping one that is being destroyed; otherwise a new one is made.
 */
#include "localization/DLocalizationManager.h"

#include "platform/Engine.h"
#include "platform/RunContext.h"

namespace kelvano {

DLocalizationManager& DLocalizationManager::Instance() {
  using Held = engine::RunInstance<DLocalizationManager>;
  if (!Held::Get()) {
    // A manager placed in the scene is built by its first lookup, not here.
    for (DLocalizationManager* found : engine::Engine::Current()->FindObjectsOfType<DLocalizationManager>()) {
      if (!found->gameObject().IsDestroying()) {
        Held::Set(found);
        break;
      }
    }
  }
  if (!Held::Get()) {
    engine::GameObject& object = engine::GameObject::Create("Auto_DLocalizationManager");
    DLocalizationManager& manager = object.AddComponent<DLocalizationManager>();
    Held::Set(&manager);
    // These fields are set before Init, which reads both while building the table.
    manager.resource = "Localization";
    manager.runtimeLanguageDefinition = true;
    manager.Init(false);
  }
  return *Held::Get();
}

}  // namespace kelvano
