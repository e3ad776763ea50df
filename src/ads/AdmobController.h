#pragma once
// The application's advertising controller: one per process, made with the
// game scene and kept across every scene change. It brings the SDK up, keeps a
// regular and a start interstitial loaded, paces the interstitials by game
// time, keeps the banner at the bottom and announces its height, and hands the
// rewarded-video controller its ad unit once the SDK is up.
//
// SDK reports arrive on the SDK's own threads; every handler goes through the
// main-thread queue, because it touches the time scale and the volume.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsSettings.h"
#include "ads/LoadBackoff.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/RunContext.h"
#include "platform/Signal.h"
#include "platform/services/AdsSdk.h"
#include "profile/AdmobStaticData.h"

namespace kelvano {

enum class InterstitialType : int {
  Interstitial = 0,       // the regular, paced interstitial
  InterstitialStart = 1,  // the one shown when the menu first opens in a run
};

class AdmobController : public engine::Component, public IDisableAdsListener {
 public:
  // Scene data (see ApplySettings).
  float _timeBetweenAds = 30.0f;  // least game time between two interstitials
  float _min = 50.0f;             // banner room in pixels reserved before any banner has loaded
  AdmobIdsProperty _adnroidIds;
  AdmobIdsProperty _iosProperty;  // kept for the iOS build; not read here
  std::vector<std::string> _testDeviceIds;
  std::string _mediationAppKey;   // what the second mediation adapter is initialised with

  // Told every new banner height, in pixels, on every write (changed or not).
  engine::Signal<float> OnSetAdBannerHeight;

  // No part of the game reads it.
  bool IsFirstStart = false;
  // The menu has made its start-interstitial decision in this run.
  bool IsStartShow = false;

  // The controller, or null before one exists.
  static AdmobController* Instance();

  // Copies the authored configuration into the scene data.
  void ApplySettings(const AdsSettings& settings);

  void Show(InterstitialType interType);
  // More than _timeBetweenAds of game time since the last stamp; writes the
  // waiting line otherwise.
  bool CheckAdsTime();
  void UpdateLastShowingTime();

  bool IsShowing() const { return _isShowing; }
  // True pauses and mutes the game (time scale 0, master volume 0); false gives both back.
  void IsShowing(bool value);

  float AdBannerHeight() const { return _adBannerHeight; }
  // 0 when v <= 0 or ads are off, else the larger of the current height and v.
  void AdBannerHeight(float v);

  // The plain request every load uses.
  static engine::AdRequest GetAdRequest() { return engine::AdRequest{}; }

  void OnAdsDisabled() override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // For the development panel and tests.
  bool IsEnabled() const { return _isEnabled; }
  bool IsBannerLoaded() const { return _isBannerLoaded; }
  double LastShowingTime() const { return _lastShowingTime; }

 private:
  engine::Routine PreInit();
  engine::Routine Init(bool need);
  void RequestInterstitial(InterstitialType type);
  // A failed load is tried again later (LoadBackoff), for as long as the ad
  // is still the one in use and ads are on.
  engine::Routine RetryInterstitial(InterstitialType type, std::weak_ptr<engine::IInterstitialAd> failed,
                                    float seconds);
  void RequestBanner();
  engine::Routine RetryBanner(std::weak_ptr<engine::IBannerView> failed, float seconds);
  void RemoveAds();
  void IsBannerVisible(bool value);
  void HandleInterstitialOpening(InterstitialType type);
  void HandleInterstitialClosed(InterstitialType type, bool fromReport);
  static void SetPaused(bool paused);

  std::shared_ptr<engine::IInterstitialAd>& AdOf(InterstitialType type) {
    return type == InterstitialType::InterstitialStart ? _interstitialStart : _interstitial;
  }

  struct AdHandlers {
    engine::Connection opening;
    engine::Connection closed;
    engine::Connection failedToShow;
    engine::Connection loaded;
    engine::Connection failedToLoad;
  };
  AdHandlers& HandlersOf(InterstitialType type) {
    return type == InterstitialType::InterstitialStart ? _startHandlers : _interHandlers;
  }
  LoadBackoff& BackoffOf(InterstitialType type) {
    return type == InterstitialType::InterstitialStart ? _startBackoff : _interBackoff;
  }

  bool _isShowing = false;
  bool _isEnabled = true;
  bool _isBannerLoaded = false;
  bool _inited = false;
  bool _isBannerVisible = true;
  float _adBannerHeight = 0.0f;
  double _lastShowingTime = -std::numeric_limits<double>::infinity();
  std::string _bannerId, _interId, _startId, _rewardId;
  std::shared_ptr<engine::IInterstitialAd> _interstitial;
  std::shared_ptr<engine::IInterstitialAd> _interstitialStart;
  InterstitialType _currentInterstitialType = InterstitialType::Interstitial;
  std::shared_ptr<engine::IBannerView> _adBannerView;
  AdHandlers _interHandlers, _startHandlers;
  engine::Connection _bannerLoaded, _bannerFailed;
  LoadBackoff _interBackoff, _startBackoff, _bannerBackoff;
  bool _listening = false;

  // Held by the run (engine::RunInstance): the first controller of the run.
  using Held = engine::RunInstance<AdmobController>;
};

}  // namespace kelvano
