/*
 * Turns the text of the advertising configuration into an AdsSettings value. Parse builds the JSON
 * root, then ReadSettings fills one settings object in place: numbers first, then the ids per
 * platform, the test devices and the remaining texts. The first reader that returns false stops
 * the rest, and the error kept in the shared JsonReader is logged once. Get runs this on first use
 * and keeps the result for the process.
 */
#include "ads/AdsSettings.h"

#include <nlohmann/json.hpp>

#include "platform/Assets.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"

namespace kelvano {
namespace {

using nlohmann::json;

// Every text of the file may be left out and then stays empty.
bool OptionalText(engine::JsonReader& r, const json& object, const char* key, const std::string& path,
                  std::string& out) {
  return !r.Optional(object, key, path) || r.String(object, key, path, out);
}

bool ReadIds(engine::JsonReader& r, const json& root, const char* platform, AdmobIdsProperty& ids) {
  const json* units = r.Optional(root, platform, platform);
  // A null section is either left out, which is fine, or a reading error; Failed tells the two
  // apart.
  if (!units) return !r.Failed();
  const std::string at = std::string(platform) + ".";
  return OptionalText(r, *units, "banner", at + "banner", ids._bannerId) &&
         OptionalText(r, *units, "interstitial", at + "interstitial", ids._interId) &&
         OptionalText(r, *units, "interstitialStart", at + "interstitialStart", ids._startId) &&
         OptionalText(r, *units, "rewarded", at + "rewarded", ids._rewardId);
}

bool ReadSettings(engine::JsonReader& r, const json& root, AdsSettings& s) {
  // A day between ads already means none; a banner taller than any screen reserves it all.
  const std::pair<const char*, std::pair<float*, float>> numbers[] = {
      {"timeBetweenAds", {&s.timeBetweenAds, 86400.0f}}, {"minBannerHeight", {&s.minBannerHeight, 10000.0f}}};
  // A number left out keeps the struct's initial value, 30 for timeBetweenAds and 50 for
  // minBannerHeight.
  for (const auto& [key, field] : numbers)
    if (const json* value = r.Optional(root, key, key); value && !r.FloatValue(*value, key, *field.first, 0.0, field.second))
      return false;
  if (!ReadIds(r, root, "android", s.android) || !ReadIds(r, root, "ios", s.ios)) return false;
  if (const json* ids = r.Optional(root, "testDeviceIds", "testDeviceIds")) {
    if (!ids->is_array()) return r.FailField("testDeviceIds", "must be a list");
    // One entry that is no text rejects the whole file, not just that entry.
    for (std::size_t i = 0; i < ids->size(); ++i) {
      if (!(*ids)[i].is_string()) return r.FailField(engine::JsonReader::Index("testDeviceIds", i), "must be a text");
      s.testDeviceIds.push_back((*ids)[i].get<std::string>());
    }
  }
  return OptionalText(r, root, "mediationAppKey", "mediationAppKey", s.mediationAppKey) &&
         OptionalText(r, root, "msgSkipped", "msgSkipped", s.msgSkipped) &&
         OptionalText(r, root, "msgError", "msgError", s.msgError);
}

}  // namespace

AdsSettings AdsSettings::Parse(const std::string& text, const std::string& fileName) {
  engine::JsonReader r(engine::Assets::MalformedText(fileName, ""));
  AdsSettings s;
  const std::optional<json> root = r.ParseObject(text);
  if (root && ReadSettings(r, *root, s)) return s;
  engine::Log::Error(r.Error());
  // By now s may be partly filled, so a fresh object is returned instead.
  return AdsSettings{};
}

const AdsSettings& AdsSettings::Get() {
  // The static is initialised once, so a file that could not be read is not tried again and later
  // edits go unseen.
  static const AdsSettings settings = [] {
    std::optional<std::string> text = engine::Assets::ReadText(kAsset);
    return text ? Parse(*text) : AdsSettings{};
  }();
  return settings;
}

}  // namespace kelvano
