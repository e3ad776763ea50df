// The level list: its own check, and the whole configuration it names (only
// shipped files can be named; anything else reads as missing).
#include "fuzz/FuzzSupport.h"
#include "game/LevelAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  const kelvano::TextSource source = fuzzing::SourceWith(kelvano::kLevelListAsset, fuzzing::Bytes(data, size));
  std::optional<kelvano::LevelList> list = kelvano::LoadLevelList(kelvano::kLevelListAsset, source);
  if (!list) return 0;
  kelvano::CheckLevelList(kelvano::kLevelListAsset, *list);
  kelvano::LoadLevelConfig(kelvano::kLevelListAsset, fuzzing::ShippedFigures(), source);
  return 0;
}
