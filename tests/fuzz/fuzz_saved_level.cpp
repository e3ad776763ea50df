// The saved level in play, read the way a start reads it (SavedLevelFile),
// then checked against the shipped level its slot names, as the menu does
// before it resumes anything.
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "game/SavedLevel.h"

namespace {

const std::vector<kelvano::LevelData>& ShippedLevels() {
  static const std::vector<kelvano::LevelData> levels = [] {
    std::vector<kelvano::LevelData> out;
    const auto list = kelvano::LoadLevelList(kelvano::kLevelListAsset);
    if (!list) return out;
    for (size_t i = 0; i < list->_files.size(); ++i)
      if (auto level = kelvano::LoadLevelData(list->_files[i], static_cast<int>(i), fuzzing::ShippedFigures()))
        out.push_back(std::move(*level));
    return out;
  }();
  return levels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  fuzzing::MemoryFileSystem fs;
  fs.files[kelvano::SavedLevelFile::Path()] = fuzzing::Bytes(data, size);
  std::string dropped;
  const std::optional<kelvano::SavedLevel> saved = kelvano::SavedLevelFile::Read(dropped);
  // Nothing read means a reason to give; something read, none.
  if (saved.has_value() == !dropped.empty()) __builtin_trap();
  if (!saved) return 0;

  // What was accepted writes and reads back as the same record.
  const std::string text = kelvano::EncodeSavedLevel(*saved);
  std::string error;
  const std::optional<kelvano::SavedLevel> again = kelvano::DecodeSavedLevel(text, error);
  if (!again || kelvano::EncodeSavedLevel(*again) != text) __builtin_trap();

  const auto& levels = ShippedLevels();
  if (levels.empty()) return 0;
  const size_t slot = saved->slot >= 0 && static_cast<size_t>(saved->slot) < levels.size() ? saved->slot : 0;
  kelvano::CheckSavedLevel(*saved, levels[slot]);
  kelvano::SavedLevelFile::Remove();
  return 0;
}
