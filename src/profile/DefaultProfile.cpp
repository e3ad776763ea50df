/*
 * Turns the default profile asset into a DefaultProfile and back. Load fetches the text and hands
 * it to Parse, which requires a usable profile but lets the object count and the catalogue name be
 * absent. ToJson writes the same three keys, and AddAllObject fills the player's objects from the
 * catalogue that Parse attached.
 */
#include "profile/DefaultProfile.h"


#include "platform/Assets.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "profile/ProfileCodec.h"

namespace kelvano {

void DefaultProfile::AddAllObject() {
  if (!_ObjectConfigEditor || CountObjEditor < 0) return;
  if (!profileData.PlayerData) profileData.PlayerData.emplace();
  std::vector<ObjectPlayer> objects;
  objects.reserve(_ObjectConfigEditor->ObjectData().size());
  for (const auto& entry : _ObjectConfigEditor->ObjectData()) objects.emplace_back(entry.TypeObject(), CountObjEditor);
  // Replaces the list instead of adding to it: with three catalogue entries and CountObjEditor 5
  // the player ends with three entries of 5, and the 10 of Object1 from a new record are gone.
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
  // Ordered, so the profile it holds keeps its fields in the order written.
  engine::BasicJsonReader<nlohmann::ordered_json> r(engine::Assets::MalformedText(source, ""));
  // The reader keeps the first fault; a problem of this loader's own is added only when none was found.
  auto malformed = [&](const std::string& problem = {}) {
    if (!problem.empty()) r.Fail(problem);
    engine::Log::Error(r.Error());
    return std::nullopt;
  };
  const std::optional<nlohmann::ordered_json> doc = r.ParseObject(text);
  if (!doc) return malformed();

  DefaultProfile profile;
  const nlohmann::ordered_json* data = r.Field(*doc, "profileData", "profileData");
  if (!data) return malformed();
  ProfileReadResult read = ProfileCodec::FromJson(*data);
  if (!read.data) return malformed("profileData: " + read.error);
  profile.profileData = std::move(*read.data);

  // Without a count the field keeps its initial 0, which AddAllObject still accepts.
  if (const auto* count = r.Optional(*doc, "CountObjEditor", "CountObjEditor");
      count && !r.IntValue(*count, "CountObjEditor", profile.CountObjEditor, INT32_MIN, INT32_MAX))
    return malformed();

  if (const auto* config = r.Optional(*doc, "_ObjectConfigEditor", "_ObjectConfigEditor");
      config && !config->is_null()) {
    if (!config->is_string()) return malformed("field \"_ObjectConfigEditor\" must be an asset name or null");
    // Stored before the catalogue is loaded, so ToJson still writes the name when that load fails
    // and AddAllObject has nothing to fill from.
    profile.objectConfigAsset = config->get<std::string>();
    // A broken catalogue is reported by its own loader; the profile is still usable.
    if (auto catalogue = ObjectConfig::Load(profile.objectConfigAsset))
      profile._ObjectConfigEditor = std::make_shared<const ObjectConfig>(std::move(*catalogue));
  }
  return profile;
}

}  // namespace kelvano
