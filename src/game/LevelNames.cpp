/*
 * Finds the name shown for a level, a translated text before the file's own, and the level a
 * counter value plays.
 */
#include "game/LevelNames.h"

#include "game/LevelGen.h"
#include "game/PlayRules.h"
#include "localization/DLocalizationManager.h"

namespace kelvano {

std::string LevelNameKey(const std::string& name) { return "level_name_" + PictureSlug(name); }

std::string LevelDisplayName(const LevelData& level) {
  if (level._name.empty()) return {};
  if (auto text = DLocalizationManager::Instance().FindLocalText(LevelNameKey(level._name)); text && !text->empty())
    return *text;
  return level._name;
}

// The pointer leads into the config's own list, so it holds only while that list stands unchanged.
const LevelData* LevelForCounter(const LevelConfig& config, int counter) {
  const int index = LevelIndexFor(counter, static_cast<int>(config.LevelsData().size()), config.MinRandom());
  return index < 0 ? nullptr : &config.LevelsData()[static_cast<size_t>(index)];
}

}  // namespace kelvano
