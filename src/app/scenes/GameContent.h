#pragma once
// The authored content the game scene is built from, read once per process and
// kept for every reload of the scene.
#include <optional>

#include "game/LevelAssets.h"
#include "profile/DefaultProfile.h"

namespace kelvano {

struct GameContent {
  FigureSet figures;
  LevelConfig levels;
  PlaySceneData play;
  DefaultProfile defaultProfile;
  bool levelsLoaded = false;
  bool playLoaded = false;

  // Loads on first use; a file that fails to load has logged its error line.
  static const GameContent& Get();
  // Forgets what was loaded (tests that swap assets).
  static void Reset();
};

}  // namespace kelvano
