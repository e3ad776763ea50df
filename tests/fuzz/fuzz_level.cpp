// One level file against the shipped figures, then the level checker's
// simulation of it on the shipped board, both as the first level (with the
// tutorial) and as a later one.
#include "fuzz/FuzzSupport.h"
#include "game/LevelCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  const std::string name = "levels/level_fuzz.json";
  const kelvano::TextSource source = fuzzing::SourceWith(name, fuzzing::Bytes(data, size));
  std::optional<kelvano::LevelData> level = kelvano::LoadLevelData(name, 0, fuzzing::ShippedFigures(), source);
  if (!level) return 0;
  (void)level->LevelModel().BubbleCount();
  kelvano::CheckLevel(*level, 0, fuzzing::ShippedPlayScene());
  kelvano::CheckLevel(*level, 1, fuzzing::ShippedPlayScene()).Line();
  return 0;
}
