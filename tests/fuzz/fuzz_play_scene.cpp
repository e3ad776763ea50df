// The play scene's tuning; a scene that loads gets the first two shipped
// levels checked on its board, which is where a board size takes effect.
#include "fuzz/FuzzSupport.h"
#include "game/LevelCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  const kelvano::TextSource source = fuzzing::SourceWith(kelvano::kPlaySceneAsset, fuzzing::Bytes(data, size));
  std::optional<kelvano::PlaySceneData> scene = kelvano::LoadPlayScene(kelvano::kPlaySceneAsset, source);
  if (!scene) return 0;
  for (int index = 0; index < 2; ++index) {
    char name[32];
    std::snprintf(name, sizeof name, "levels/level_%02d.json", index + 1);
    std::optional<kelvano::LevelData> level = kelvano::LoadLevelData(name, index, fuzzing::ShippedFigures(), source);
    if (level) kelvano::CheckLevel(*level, index, *scene).FaultLines();
  }
  return 0;
}
