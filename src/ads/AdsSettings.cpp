#include "ads/AdsSettings.h"

#include <nlohmann/json.hpp>

#include "platform/Assets.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"

namespace kelvano {
namespace {

using nlohmann::json;

AdmobIdsProperty ParseIds(const json& units) {
  AdmobIdsProperty ids;
  ids._bannerId = units.value("banner", std::string{});
  ids._interId = units.value("interstitial", std::string{});
  ids._startId = units.value("interstitialStart", std::string{});
  ids._rewardId = units.value("rewarded", std::string{});
  return ids;
}

}  // namespace

AdsSettings AdsSettings::Parse(const std::string& text, const std::string& fileName) {
  AdsSettings s;
  try {
    engine::JsonReader r(engine::Assets::MalformedText(fileName, ""));
    const std::optional<json> parsed = r.ParseObject(text);
    // A day between ads already means none; a banner taller than any screen reserves it all.
    const std::pair<const char*, std::pair<float*, float>> numbers[] = {
        {"timeBetweenAds", {&s.timeBetweenAds, 86400.0f}}, {"minBannerHeight", {&s.minBannerHeight, 10000.0f}}};
    for (const auto& [key, field] : numbers)
      if (const json* value = parsed ? r.Optional(*parsed, key, key) : nullptr)
        r.FloatValue(*value, key, *field.first, 0.0, field.second);
    if (r.Failed()) {
      engine::Log::Error(r.Error());
      return AdsSettings{};
    }
    const json& root = *parsed;
    if (root.contains("android")) s.android = ParseIds(root.at("android"));
    if (root.contains("ios")) s.ios = ParseIds(root.at("ios"));
    s.testDeviceIds = root.value("testDeviceIds", std::vector<std::string>{});
    s.mediationAppKey = root.value("mediationAppKey", std::string{});
    s.msgSkipped = root.value("msgSkipped", std::string{});
    s.msgError = root.value("msgError", std::string{});
  } catch (const std::exception& e) {
    engine::Assets::ReportMalformed(fileName, e.what());
    return AdsSettings{};
  }
  return s;
}

const AdsSettings& AdsSettings::Get() {
  static const AdsSettings settings = [] {
    std::optional<std::string> text = engine::Assets::ReadText(kAsset);
    return text ? Parse(*text) : AdsSettings{};
  }();
  return settings;
}

}  // namespace kelvano
