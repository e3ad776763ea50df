#pragma once
// The authored advertising configuration ("AdsConfig.json" in assets/): ad unit
// identifiers per platform, test devices, the mediation adapter's key, the
// interstitial pacing and the rewarded-video toasts. The desktop SDK reads its
// own section of the same file.
#include <string>
#include <vector>

namespace kelvano {

struct AdmobIdsProperty {
  std::string _bannerId;
  std::string _interId;
  std::string _startId;
  std::string _rewardId;

  const std::string& BannerId() const { return _bannerId; }
  const std::string& InterId() const { return _interId; }
  const std::string& StartId() const { return _startId; }
  const std::string& RewardId() const { return _rewardId; }
};

struct AdsSettings {
  static constexpr const char* kAsset = "AdsConfig.json";

  float timeBetweenAds = 30.0f;
  float minBannerHeight = 50.0f;
  AdmobIdsProperty android;
  AdmobIdsProperty ios;
  std::vector<std::string> testDeviceIds;
  std::string mediationAppKey;
  std::string msgSkipped;
  std::string msgError;

  // Parses the file's text; a malformed file gives one error line naming the
  // file and the problem, and the defaults (no ad units: nothing loads).
  static AdsSettings Parse(const std::string& text, const std::string& fileName = kAsset);
  // Read once per process from assets/.
  static const AdsSettings& Get();
};

}  // namespace kelvano
