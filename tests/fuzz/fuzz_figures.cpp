// The figure kinds; a set that loads is used to load and check the first
// shipped level, as the level checker would.
#include "fuzz/FuzzSupport.h"
#include "game/LevelCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  const kelvano::TextSource source = fuzzing::SourceWith(kelvano::kFiguresAsset, fuzzing::Bytes(data, size));
  std::optional<kelvano::FigureSet> figures = kelvano::LoadFigureSet(kelvano::kFiguresAsset, source);
  if (!figures) return 0;
  std::optional<kelvano::LevelData> level = kelvano::LoadLevelData("levels/hand_ice_cream.json", 0, *figures, source);
  if (level) kelvano::CheckLevel(*level, 0, fuzzing::ShippedPlayScene());
  return 0;
}
