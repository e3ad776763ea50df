/*
 * Builds one shared content object on the first Get, leaving defaults in any part that fails to
 * load.
 */
#include "app/scenes/GameContent.h"

#include <memory>

namespace kelvano {
namespace {
std::unique_ptr<GameContent>& Slot() {
  static std::unique_ptr<GameContent> content;
  return content;
}
}  // namespace

const GameContent& GameContent::Get() {
  auto& slot = Slot();
  if (slot) return *slot;
  // Stored before loading, so a failed file is not tried again until Reset.
  slot = std::make_unique<GameContent>();
  GameContent& c = *slot;
  if (auto figures = LoadFigureSet(kFiguresAsset)) {
    c.figures = std::move(*figures);
    // Levels are read against the figures, so without those they are skipped too.
    if (auto levels = LoadLevelConfig(kLevelListAsset, c.figures)) {
      c.levels = std::move(*levels);
      c.levelsLoaded = true;
    }
  }
  if (auto play = LoadPlayScene(kPlaySceneAsset)) {
    c.play = std::move(*play);
    c.playLoaded = true;
  }
  if (auto profile = DefaultProfile::Load()) c.defaultProfile = std::move(*profile);
  return c;
}

// References from an earlier Get dangle after this, as does the game scene's pointer to the
// levels.
void GameContent::Reset() { Slot().reset(); }

}  // namespace kelvano
