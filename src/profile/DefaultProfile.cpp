/*
 * Turns the default profile asset into a DefaultProfile and back, and fills its owned objects from
 * a catalogue. Load hands the text to Parse, which checks the keys in turn and stops at the first
 * problem it reports.
 */
#include "profile/DefaultProfile.h"


#include "platform/Assets.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "profile/ProfileCodec.h"

namespace kelvano {

void DefaultProfile::AddAllObject() {
  // A count of 0 passes and gives entries holding 0; a negative one leaves the list alone.
  if (!_ObjectConfigEditor || CountObjEditor < 0) return;
  if (!profileData.PlayerData) profileData.PlayerData.emplace();
  std::vector<ObjectPlayer> objects;
  objects.reserve(_ObjectConfigEditor->ObjectData().size());
  for (const auto& entry : _ObjectConfigEditor->ObjectData()) objects.emplace_back(entry.TypeObject(), CountObjEditor);
  // Replaces the list instead of merging: three catalogue entries and a count of 5 leave exactly
  // three entries of 5, and the starting 10 of Object1 is gone.
  profileData.PlayerData->ObjectPlayer = std::move(objects);
}

nlohmann::ordered_json DefaultProfile::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["profileData"] = ProfileCodec::ToJson(profileData);
  j["CountObjEditor"] = CountObjEditor;
  // An empty name is written as null, which Parse reads back as no catalogue.
  j["_ObjectConfigEditor"] = objectConfigAsset.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(objectConfigAsset);
  return j;
}

std::optional<DefaultProfile> DefaultProfile::Load(const std::string& assetName) {
  auto text = engine::Assets::ReadText(assetName);
  if (!text) return std::nullopt;
  return Parse(*text, assetName);
}

std::optional<DefaultProfile> DefaultProfile::Parse(std::string_view text, const std::string& source) {
  auto malformed = [&](const std::string& problem) {
    engine::Assets::ReportMalformed(source, problem);
    return std::nullopt;
  };
  std::string problem;
  std::optional<nlohmann::ordered_json> parsed = engine::ParseJson<nlohmann::ordered_json>(text, problem);
  if (!parsed) return malformed("not JSON: " + problem);
  const nlohmann::ordered_json& doc = *parsed;
  if (!doc.is_object()) return malformed("the top level must be an object");

  DefaultProfile profile;
  auto data = doc.find("profileData");
  if (data == doc.end()) return malformed("profileData is missing");
  ProfileReadResult read = ProfileCodec::FromJson(*data);
  if (!read.data) return malformed("profileData: " + read.error);
  profile.profileData = std::move(*read.data);

  auto count = doc.find("CountObjEditor");
  // A missing key keeps the default 0, but a present value that is no 32-bit integer rejects the
  // whole asset.
  if (count != doc.end()) {
    const std::optional<std::int32_t> number = engine::JsonInteger<std::int32_t>(*count);
    if (!number) return malformed("CountObjEditor must be a 32-bit integer");
    profile.CountObjEditor = *number;
  }

  auto config = doc.find("_ObjectConfigEditor");
  if (config != doc.end() && !config->is_null()) {
    if (!config->is_string()) return malformed("_ObjectConfigEditor must be an asset name or null");
    // Stored before the catalogue loads, so ToJson still writes the name when loading fails;
    // _ObjectConfigEditor then stays null and AddAllObject does nothing.
    profile.objectConfigAsset = config->get<std::string>();
    // A broken catalogue is reported by its own loader; the profile is still usable.
    if (auto catalogue = ObjectConfig::Load(profile.objectConfigAsset))
      profile._ObjectConfigEditor = std::make_shared<const ObjectConfig>(std::move(*catalogue));
  }
  return profile;
}

}  // namespace kelvano
