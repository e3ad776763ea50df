#pragma once
// The player's profile as one record tree. Field order is the order of the
// keys in the profile file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "profile/TypeLanguageEnum.h"
#include "profile/TypeObjectEnum.h"

namespace kelvano {

// One owned collectable and how many of it.
struct ObjectPlayer {
  TypeObjectEnum TypeObject = TypeObjectEnum::Object1;
  std::int32_t count = 0;

  ObjectPlayer() = default;
  ObjectPlayer(TypeObjectEnum typeObject, std::int32_t count) : TypeObject(typeObject), count(count) {}
  bool operator==(const ObjectPlayer&) const = default;
};

struct PlayerData {
  bool adsDisabled = false;
  std::int64_t Money = 0;
  // Index of the level to play next; 0 is the first level.
  std::int32_t IdLastLevel = 0;
  std::string NickName;
  // Unique by type as long as entries are only added through the store's GetDataObject.
  std::vector<kelvano::ObjectPlayer> ObjectPlayer{kelvano::ObjectPlayer(TypeObjectEnum::Object1, 10)};
  // The best stars of each won level, packed three levels to a character
  // (LevelStars.h); the first character holds level LevelStarsFrom.
  std::string LevelStars;
  std::int32_t LevelStarsFrom = 0;
  // Coins of a win that the win screen's button has not paid yet. The win
  // writes them with its level-up; the button, or the next start when the
  // game was closed on the win screen, pays them.
  std::int64_t RewardOwed = 0;

  bool operator==(const PlayerData&) const = default;
};

struct GameData {
  // Written with every save; its stored value is never read back.
  std::string Version = "1.0";
  float SoundValue = 1.0f;
  float MusicValue = 1.0f;
  bool Vibration = true;
  bool TimeShowRateUse = false;
  // A new record has no player; the store's Clear gives it one.
  std::optional<kelvano::PlayerData> PlayerData;
  TypeLanguageEnum TypeLanguage = TypeLanguageEnum::English;

  // A new record holding a new player record.
  static GameData WithNewPlayer() {
    GameData data;
    data.PlayerData.emplace();
    return data;
  }
  bool operator==(const GameData&) const = default;
};

}  // namespace kelvano
