#pragma once
// The application-wide text source that every screen asks.
#include "localization/DTextSource.h"

namespace kelvano {

class DLocalizationManager : public DTextSource {
 public:
  // The manager of the current scene: the one placed in a loaded scene, or
  // else a new "Auto_DLocalizationManager" reading the "Localization" table in
  // the system language. The automatic one belongs to the scene that is active
  // when it is made and goes with it, so each scene that asks for texts reads
  // the table (and the system language) afresh.
  // Held by the run like the managers (engine::RunInstance); made here, with a
  // table to read, rather than by Singleton<T>'s lookup by name and template.
  static DLocalizationManager& Instance();
};

}  // namespace kelvano
