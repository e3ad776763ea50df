#pragma once
// The name a player reads for a level: its text "level_name_<slug>" in the
// player's language, or else the name the level file carries. A level added
// without a text of its own still shows its name, in English.
#include <string>

#include "game/LevelAssets.h"

namespace kelvano {

std::string LevelNameKey(const std::string& name);  // "level_name_" + the name's slug
std::string LevelDisplayName(const LevelData& level);
// The level a counter value plays, by the list's cycle; null without levels.
const LevelData* LevelForCounter(const LevelConfig& config, int counter);

}  // namespace kelvano
