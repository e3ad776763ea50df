#pragma once
// The profile file's format: the GameData tree as compact UTF-8 JSON (keys in
// field order, every field written), then Base64.
//
// Reading accepts the keys in any order, any JSON number form for the volumes
// (1 and 1.0 alike) and integral numbers for the integer fields, and ignores
// unknown keys and the stored Version. A missing key keeps the value of a new
// record, except the player record itself, which must be there. A value of
// the wrong type (a string for Money, a number for Vibration, a Money beyond
// 64 bits) makes the whole profile unusable: it is reported, never guessed.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "profile/GameData.h"

namespace kelvano {

struct ProfileReadResult {
  std::optional<GameData> data;
  // Why `data` is empty: "not Base64", "not JSON: ...", "PlayerData.Money must be an integer"...
  std::string error;
};

class ProfileCodec {
 public:
  static nlohmann::ordered_json ToJson(const GameData& data);
  static nlohmann::ordered_json ToJson(const PlayerData& player);
  // Compact JSON text, as stored inside the Base64.
  static std::string ToJsonText(const GameData& data);
  // The whole file content.
  static std::string Encode(const GameData& data);

  static ProfileReadResult FromJson(const nlohmann::ordered_json& json);
  static ProfileReadResult FromJsonText(std::string_view text);
  static ProfileReadResult Decode(std::string_view fileText);
};

}  // namespace kelvano
