/*
 * Runs the ads from SDK start-up to removal. Awake claims the single instance, Start announces the
 * reserved height and launches PreInit, and PreInit leads to Init, which requests the ads. SDK
 * reports come back through the main-thread queue and count only while their ad is still the one
 * in use; failed loads go to the retry routines. Once _isEnabled turns false it stays false, and
 * the retries and Show respect it.
 */
#include "ads/AdmobController.h"

#include <algorithm>
#include <charconv>

#include "ads/AdmobRewardedAds.h"
#include "core/GameManager.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Time.h"
#include "platform/services/Services.h"
#include "profile/DataManager.h"

namespace kelvano {
namespace {

// The shortest text that reads back as the same float ("12.5", "0.25").
std::string FloatText(float value) {
  // The shortest form of a float fits easily in 32 characters. to_chars writes no terminating
  // zero, so the string is built from the end pointer.
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// IsAwake is tested first, so the manager's instance is not asked for before it exists.
bool RuntimeAdsOff() { return GameManager::IsAwake() && GameManager::Instance().RuntimeConfig().DisableAds; }

}  // namespace

AdmobController* AdmobController::Instance() { return Held::Get(); }

// Has to run early to take full effect: Start reads the minimum height once and PreInit reads the
// ids and keys once, while the time between ads is read at each check.
void AdmobController::ApplySettings(const AdsSettings& settings) {
  _timeBetweenAds = settings.timeBetweenAds;
  _min = settings.minBannerHeight;
  _adnroidIds = settings.android;
  _iosProperty = settings.ios;
  _testDeviceIds = settings.testDeviceIds;
  _mediationAppKey = settings.mediationAppKey;
}

void AdmobController::Awake() {
  // A later game scene brings its own controller; the first one stays in charge.
  if (Held::Get() && Held::Get() != this) {
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  Held::Set(this);
  engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void AdmobController::Start() {
  // A surplus controller that gets this far must leave before it announces a height or starts the
  // SDK a second time.
  if (Held::Get() != this) {
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  AdBannerHeight(_min);
  StartCoroutine(PreInit());
}

void AdmobController::OnDestroy() {
  // The listener is added only at the end of PreInit, so a controller destroyed earlier has
  // nothing to take back.
  if (_listening) AdmobStaticData::RemoveIDisableAdsListener(this);
  _listening = false;
  if (_adBannerView) _adBannerView->Destroy();
}

engine::Routine AdmobController::PreInit() {
  co_await engine::EndOfFrame{};
  _bannerId = _adnroidIds.BannerId();
  _interId = _adnroidIds.InterId();
  _startId = _adnroidIds.StartId();
  _rewardId = _adnroidIds.RewardId();

  engine::IAdsSdk& sdk = engine::Services::Ads();
  sdk.Initialize([] {});
  sdk.InitializeMediationAdapter(engine::MediationAdapter::First, {});
  sdk.InitializeMediationAdapter(engine::MediationAdapter::Second, _mediationAppKey);
  sdk.SetTestDeviceIds(_testDeviceIds);

  // Init waits a frame before it does anything, so the listener below is in place before the first
  // ad is requested.
  StartCoroutine(Init(true));
  AdmobStaticData::AddIDisableAdsListener(this);
  _listening = true;
}

engine::Routine AdmobController::Init(bool need) {
  co_await engine::NextFrame{};
  // Ads switched off by the runtime configuration end the routine here, so the rewarded videos get
  // no ad unit either.
  if (RuntimeAdsOff()) co_return;
  if (!need || _inited) {
    RemoveAds();
  } else {
    _inited = true;
    RequestInterstitial(InterstitialType::Interstitial);
    RequestInterstitial(InterstitialType::InterstitialStart);
    if (!AdmobStaticData::AdsDisabled()) RequestBanner();
  }
  co_await engine::NextFrame{};
  // Both branches above lead here: AdsDisabled holds back the banner but not the rewarded videos.
  if (AdmobRewardedAds* rewarded = AdmobRewardedAds::Instance()) rewarded->Init(_rewardId, &AdmobController::GetAdRequest);
}

// Replaces the ad of this type and wires up the new one. If the SDK gives no ad, the slot stays
// empty and no retry is scheduled, since retries start from a failed load.
void AdmobController::RequestInterstitial(InterstitialType type) {
  const std::string& unit = type == InterstitialType::InterstitialStart ? _startId : _interId;
  std::shared_ptr<engine::IInterstitialAd> ad = engine::Services::Ads().CreateInterstitial(unit);
  AdOf(type) = ad;
  AdHandlers& handlers = HandlersOf(type);
  handlers = AdHandlers{};
  if (!ad) return;
  engine::Ref<AdmobController> self(this);
  // A report of an ad that has since been replaced is no longer ours.
  std::weak_ptr<engine::IInterstitialAd> weak = ad;
  // The handlers hold the ad weakly: a shared pointer kept in the ad's own signals would keep the
  // ad alive through itself.
  auto current = [self, type, weak] {
    auto ad = weak.lock();
    return self && ad && self->AdOf(type) == ad;
  };
  handlers.opening = ad->OnOpening.Connect(engine::MainThreadQueue::Wrap([self, type, current] {
    if (current()) self->HandleInterstitialOpening(type);
  }));
  handlers.closed = ad->OnClosed.Connect(engine::MainThreadQueue::Wrap([self, type, current] {
    if (current()) self->HandleInterstitialClosed(type, true);
  }));
  // An ad that was accepted but never opened still has to give the game back
  // and make room for a fresh one, or the regular interstitial is gone for the run.
  handlers.failedToShow = ad->OnFailedToShow.Connect(engine::MainThreadQueue::Wrap([self, type, current](engine::AdError) {
    if (current()) self->HandleInterstitialClosed(type, true);
  }));
  handlers.loaded = ad->OnLoaded.Connect(engine::MainThreadQueue::Wrap([self, type, current] {
    if (current()) self->BackoffOf(type).Loaded();
  }));
  // Without a new load after a failed one, the run would have no interstitial
  // of this kind from then on.
  handlers.failedToLoad =
      ad->OnFailedToLoad.Connect(engine::MainThreadQueue::Wrap([self, type, weak, current](engine::AdError) {
        if (current()) self->StartCoroutine(self->RetryInterstitial(type, weak, self->BackoffOf(type).Failed()));
      }));
  ad->Load(GetAdRequest());
}

engine::Routine AdmobController::RetryInterstitial(InterstitialType type, std::weak_ptr<engine::IInterstitialAd> failed,
                                                   float seconds) {
  co_await engine::RealSeconds{seconds};
  std::shared_ptr<engine::IInterstitialAd> ad = failed.lock();
  // Everything is checked after the wait, because the ad may have been replaced or ads turned off
  // in the meantime.
  if (!ad || AdOf(type) != ad || !_isEnabled || AdmobStaticData::AdsDisabled()) co_return;
  // The menu has had its one start interstitial of the run: a new one would never be shown.
  if (type == InterstitialType::InterstitialStart && IsStartShow) co_return;
  // Makes a new ad with new handlers, whereas RetryBanner loads the same view again.
  RequestInterstitial(type);
}

void AdmobController::Show(InterstitialType interType) {
  std::shared_ptr<engine::IInterstitialAd> ad = AdOf(interType);
  _currentInterstitialType = interType;
  if (AdmobStaticData::AdsDisabled()) {
    _isEnabled = false;
    // Passing false marks this as no SDK report: nothing new is requested, but a game still paused
    // by an ad is released.
    HandleInterstitialClosed(interType, false);
    return;
  }
  if (!_isEnabled) {
    HandleInterstitialClosed(interType, false);
    return;
  }
  if (!CheckAdsTime()) return;
  if (!ad || !ad->IsLoaded()) {
    engine::Log::Error("ADS: Start Interstitial is null or not yet loaded.");
    return;
  }
  engine::Log::Info(std::string("ADS: Start Interstitial ") +
                    (interType == InterstitialType::InterstitialStart ? "Start" : ""));
  if (!ad->Show()) {
    engine::Log::Error("ADS: Start Interstitial is null or not yet loaded.");
    return;
  }
  // The close report stamps the time again, so the wait for the next ad is counted from the close.
  _lastShowingTime = engine::Time::time();
}

void AdmobController::HandleInterstitialOpening(InterstitialType type) {
  HandlersOf(type).opening.Disconnect();
  IsShowing(true);
}

void AdmobController::HandleInterstitialClosed(InterstitialType type, bool fromReport) {
  if (_isEnabled && fromReport) {
    AdHandlers& handlers = HandlersOf(type);
    // Must come before the new request, which fills this same handler slot: disconnecting
    // afterwards would cut off the new ad's reports.
    handlers.closed.Disconnect();
    handlers.failedToShow.Disconnect();
    // One start interstitial per run: only the regular one is replaced.
    if (type == InterstitialType::Interstitial) RequestInterstitial(InterstitialType::Interstitial);
    IsShowing(false);
  } else if (_isShowing) {
    // Ads went off while one was open: the game must not stay frozen.
    IsShowing(false);
  }
  // Reached on both paths, so a Show refused because ads are off also restarts the wait.
  _lastShowingTime = engine::Time::time();
}

bool AdmobController::CheckAdsTime() {
  // The first stamp is minus infinity, so the first check passes. With 30 seconds required and a
  // stamp at 100, time 112.5 logs 17.5 seconds left, and time 130 still fails because the test is
  // strict.
  const double elapsed = engine::Time::time() - _lastShowingTime;
  if (elapsed > _timeBetweenAds) return true;
  engine::Log::Info("WAITING FOR: " + FloatText(static_cast<float>(_timeBetweenAds - elapsed)) + " seconds");
  return false;
}

void AdmobController::UpdateLastShowingTime() { _lastShowingTime = engine::Time::time(); }

void AdmobController::SetPaused(bool paused) {
  // Resuming writes 1 to both settings and does not bring back an earlier time scale or volume.
  engine::Time::SetTimeScale(paused ? 0.0f : 1.0f);
  engine::Services::Audio().SetMasterVolume(paused ? 0.0f : 1.0f);
}

void AdmobController::IsShowing(bool value) {
  _isShowing = value;
  SetPaused(value);
}

void AdmobController::AdBannerHeight(float v) {
  const bool adsOff = RuntimeAdsOff() || (DataManager::IsAwake() && DataManager::Instance().IsAdsDisabled());
  // The height only grows until it is reset to 0: after 50, a 90 gives 90 and a later 60 keeps 90,
  // but 0 followed by 60 gives 60. This keeps the layout from shrinking under a smaller banner.
  _adBannerHeight = (v <= 0.0f || adsOff) ? 0.0f : std::max(_adBannerHeight, v);
  OnSetAdBannerHeight.Emit(_adBannerHeight);
}

void AdmobController::RequestBanner() {
  if (!_isEnabled) {
    engine::Log::Error("ADS: Banner NOT REQUIRED (ads disabled).");
    return;
  }
  _adBannerView = engine::Services::Ads().CreateBanner(
      _bannerId, engine::AdSize{engine::AdSize::kFullWidth, engine::AdOrientation::Current}, engine::AdPosition::Bottom);
  if (!_adBannerView) return;
  engine::Ref<AdmobController> self(this);
  std::weak_ptr<engine::IBannerView> weak = _adBannerView;
  _bannerLoaded = _adBannerView->OnLoaded.Connect(engine::MainThreadQueue::Wrap([self, weak] {
    auto banner = weak.lock();
    if (!self || !banner || self->_adBannerView != banner) return;
    self->_bannerBackoff.Loaded();
    if (self->_isBannerVisible) self->AdBannerHeight(banner->HeightInPixels());
    self->_isBannerLoaded = true;
    engine::Log::Info("ADS: Banner LoadAd SUCCESS.");
  }));
  _bannerFailed = _adBannerView->OnFailedToLoad.Connect(engine::MainThreadQueue::Wrap([self, weak](engine::AdError error) {
    auto banner = weak.lock();
    if (!self || !banner || self->_adBannerView != banner) return;
    engine::Log::Error("ADS: Banner LoadAd FAILED: " + error.ToString());
    // The SDK refreshes a banner that has loaded, not one that never did.
    self->StartCoroutine(self->RetryBanner(weak, self->_bannerBackoff.Failed()));
  }));
  _adBannerView->Load(GetAdRequest());
}

engine::Routine AdmobController::RetryBanner(std::weak_ptr<engine::IBannerView> failed, float seconds) {
  co_await engine::RealSeconds{seconds};
  std::shared_ptr<engine::IBannerView> banner = failed.lock();
  if (!banner || _adBannerView != banner || !_isEnabled || AdmobStaticData::AdsDisabled()) co_return;
  // The view is unchanged, so the handlers connected in RequestBanner also serve this load.
  banner->Load(GetAdRequest());
}

void AdmobController::IsBannerVisible(bool value) {
  if (_isBannerVisible == value) return;
  _isBannerVisible = value;
  if (value && _isEnabled) {
    if (_adBannerView) _adBannerView->Show();
    if (_isBannerLoaded) AdBannerHeight(_adBannerView ? _adBannerView->HeightInPixels() : std::max(0.0f, _adBannerHeight));
    return;
  }
  if (_adBannerView) _adBannerView->Hide();
  AdBannerHeight(0.0f);
}

void AdmobController::OnAdsDisabled() { RemoveAds(); }

void AdmobController::RemoveAds() {
  // Set before the early return, so that ads are off even when there is no banner. An interstitial
  // open at this moment is left alone, and its close report gives the game back.
  _isEnabled = false;
  if (!_adBannerView) return;
  _adBannerView->Hide();
  _adBannerView->Destroy();
  _adBannerView.reset();
  _bannerLoaded.Disconnect();
  _bannerFailed.Disconnect();
  // Announces 0 so that listeners can give the banner's room back to the layout.
  AdBannerHeight(0.0f);
  engine::Log::Info("BANNER HIDE");
}

}  // namespace kelvano
