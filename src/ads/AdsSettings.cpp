#include "ads/AdsSettings.h"

#include <nlohmann/json.hpp>

#include "platform/Assets.h"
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
    const json root = json::parse(text);
    if (!root.is_object()) throw std::runtime_error("the top level is not an object");
    s.timeBetweenAds = root.value("timeBetweenAds", s.timeBetweenAds);
    s.minBannerHeight = root.value("minBannerHeight", s.minBannerHeight);
    if (root.contains("android")) s.android = ParseIds(root.at("android"));
    if (root.contains("ios")) s.ios = ParseIds(root.at("ios"));
    s.testDeviceIds = root.value("testDeviceIds", std::vector<std::string>{});
    s.mediationAppKey = root.value("mediationAppKey", std::string{});
    s.msgSkipped = root.value("msgSkipped", std::string{});
    s.msgError = root.value("msgError", std::string{});
  } catch (const std::exception& e) {
    engine::Log::Error(fileName + ": " + e.what());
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
