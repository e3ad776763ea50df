#pragma once
// The build list: every scene of the game with the builder that makes it from
// the assets.
#include "core/SceneNames.h"

namespace kelvano {

void RegisterScenes();

}  // namespace kelvano
