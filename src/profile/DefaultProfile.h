#pragma once
// The profile a fresh player starts from (asset "DefaultProfile.json"), with
// the two fields that feed the authoring tool's AddAllObject.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "profile/GameData.h"
#include "profile/ObjectConfig.h"

namespace kelvano {

struct DefaultProfile {
  static constexpr const char* kAssetName = "DefaultProfile.json";

  GameData profileData = GameData::WithNewPlayer();
  std::int32_t CountObjEditor = 0;
  // The catalogue AddAllObject fills from; null when the asset names none.
  std::shared_ptr<const ObjectConfig> _ObjectConfigEditor;
  // Asset name of that catalogue, written back with the asset.
  std::string objectConfigAsset;

  // With a catalogue and CountObjEditor >= 0: the player owns one entry per
  // catalogue entry, in catalogue order, each with CountObjEditor. Otherwise
  // nothing changes.
  void AddAllObject();

  // The asset as authored: keys profileData, CountObjEditor, _ObjectConfigEditor.
  nlohmann::ordered_json ToJson() const;

  // Reads the asset and the catalogue it names. A missing or malformed asset
  // gives one error line naming it and what is wrong, and nothing.
  static std::optional<DefaultProfile> Load(const std::string& assetName = kAssetName);
  static std::optional<DefaultProfile> Parse(std::string_view text, const std::string& source);
};

}  // namespace kelvano
