#pragma once
// The advertising SDK of the desktop build. Nobody pays for these ads: they
// stand in for a real network so that a person can see and test the game's
// advertising paths. Initialisation and both mediation adapters succeed at
// once; interstitials and rewarded videos "load" after a configurable delay,
// with a configurable fill rate and failure rate; a shown one covers the game
// with a full-screen view marked as an advertisement, with a close button (a
// rewarded one counts down and grants its reward only when watched to the end;
// closing it earlier is a skip); the banner is a strip at the bottom, 50
// density-independent units tall at the screen's density.
//
// Like a device SDK it reports on a thread of its own (the game marshals the
// reports with MainThreadQueue); the views themselves are built on the main
// thread through the same queue.
#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdsSdk.h"

namespace engine {

struct DesktopAdsConfig {
  static constexpr const char* kAsset = "AdsConfig.json";  // its "desktop" section

  float loadDelaySeconds = 1.0f;  // from Load to the loaded or failed report
  float fillRate = 1.0f;          // share of loads that get an ad, 0..1
  float failureRate = 0.0f;       // share of loads that fail with an error before any fill, 0..1
  float rewardedSeconds = 5.0f;   // length of a rewarded video
  float bannerDp = 50.0f;         // banner height in density-independent units

  // The words the views show, in the player's language: asked with a text key
  // on the main thread; an empty answer (or no source) keeps the English.
  std::function<std::string(const std::string& key)> localText;
  // The text of `key`, else `english`; "{0}" becomes `arg` when one is given.
  std::string Text(const std::string& key, const std::string& english, const std::string& arg = {}) const;

  // Longer waits than an hour are no test of anything, and keep the clock's
  // arithmetic far from overflowing.
  static constexpr float kMaxSeconds = 3600.0f;
  static constexpr float kMaxBannerDp = 1000.0f;

  // Reads the "desktop" section; a malformed file or value gives one error
  // line naming the file and the problem, and the defaults.
  static DesktopAdsConfig Parse(const std::string& text, const std::string& fileName = kAsset);
  static DesktopAdsConfig Load(const std::string& asset = kAsset);
};

class DesktopAdsSdk final : public IAdsSdk {
 public:
  explicit DesktopAdsSdk(DesktopAdsConfig config = {});
  ~DesktopAdsSdk() override;  // stops the report thread; reports not yet delivered are dropped
  DesktopAdsSdk(const DesktopAdsSdk&) = delete;
  DesktopAdsSdk& operator=(const DesktopAdsSdk&) = delete;

  void Initialize(std::function<void()> onComplete) override;
  void InitializeMediationAdapter(MediationAdapter adapter, const std::string& appKey) override;
  void SetTestDeviceIds(const std::vector<std::string>& ids) override;
  std::shared_ptr<IBannerView> CreateBanner(const std::string& unitId, const AdSize& size, AdPosition position) override;
  std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string& unitId) override;
  std::shared_ptr<IRewardedAd> CreateRewarded(const std::string& unitId) override;

  const DesktopAdsConfig& Config() const;

  // The banner's height in pixels at a screen density: bannerDp x dpi / 160,
  // rounded to the nearest pixel.
  static float BannerPixels(float bannerDp, float dpi);

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};

// Installs a desktop SDK as Services::Ads() for its lifetime and puts the
// silent built-in back afterwards. Make it before the Engine, so that the
// game's ad objects are gone before the SDK is.
class InstalledDesktopAds {
 public:
  explicit InstalledDesktopAds(DesktopAdsConfig config);
  ~InstalledDesktopAds();

 private:
  std::unique_ptr<DesktopAdsSdk> sdk_;
};

}  // namespace engine
