/*
 * Keeps a rewarded video loaded, shows it on request and turns the SDK's reports into one result
 * per accepted call. Init starts the cycle through RequestRewardBasedVideo; a failed load leads to
 * RetryLoad and a closed video to DeferredResult, and both request again. Results leave through
 * Deliver, and _videoIsRequested turns further calls away until then. Opening and closing also
 * pause and resume the game through AdmobController.
 */
#include "ads/AdmobRewardedAds.h"

#include "ads/AdmobController.h"
#include "localization/DLocalizationManager.h"
#include "platform/Engine.h"
#include "platform/MainThreadQueue.h"
#include "platform/services/Services.h"

namespace kelvano {
namespace {

void ShowToast(const std::string& key) {
  if (key.empty()) return;
  engine::Services::Toast().Show(DLocalizationManager::Instance().GetLocalText(key));
}

}  // namespace


AdmobRewardedAds* AdmobRewardedAds::Instance() {
  if (AdmobRewardedAds* held = Held::Get()) return held;
  engine::Engine* e = engine::Engine::Current();
  // An empty result is stored too, so the search is repeated on later calls until an object turns
  // up.
  Held::Set(e ? e->FindObjectOfType<AdmobRewardedAds>() : nullptr);
  return Held::Get();
}

void AdmobRewardedAds::Init(std::string rewardId, std::function<engine::AdRequest()> getAdRequest) {
  if (_rewardBasedVideo) return;
  _rewardId = std::move(rewardId);
  GetAdRequest = std::move(getAdRequest);
  RequestRewardBasedVideo();
}

void AdmobRewardedAds::RequestRewardBasedVideo() {
  _adConnections.clear();
  _rewardBasedVideo = engine::Services::Ads().CreateRewarded(_rewardId);
  if (!_rewardBasedVideo) return;
  engine::IRewardedAd& ad = *_rewardBasedVideo;
  engine::Ref<AdmobRewardedAds> self(this);
  std::weak_ptr<engine::IRewardedAd> weak = _rewardBasedVideo;
  // Reports of an ad that has since been replaced are no longer ours.
  auto ours = [self, weak] {
    auto ad = weak.lock();
    return self && ad && self->_rewardBasedVideo == ad;
  };
  auto on = [&](auto& event, auto handler) {
    _adConnections.push_back(event.Connect(engine::MainThreadQueue::Wrap(std::move(handler))));
  };
  on(ad.OnOpening, [ours] {
    if (!ours()) return;
    if (AdmobController* c = AdmobController::Instance()) c->IsShowing(true);
  });
  on(ad.OnClosed, [ours] {
    if (!ours()) return;
    if (AdmobController* c = AdmobController::Instance()) c->IsShowing(false);
  });
  on(ad.OnLoaded, [] {});
  on(ad.OnFailedToLoad, [self, ours](engine::AdError) {
    if (ours()) self->OnLoadFailed();
  });
  // A reward earned in an earlier video must not count for the one now opening.
  on(ad.OnOpening, [self, ours] {
    if (ours()) self->_wasCurrentVideoRewarded = false;
  });
  on(ad.OnEarnedReward, [self, ours](engine::AdReward) {
    if (ours()) self->_wasCurrentVideoRewarded = true;
  });
  on(ad.OnClosed, [self, ours] {
    if (ours()) self->StartCoroutine(self->DeferredResult());
  });
  // Accepted but never opened: nothing is on screen and no closed report will
  // come, so the caller hears of a failure now instead of never.
  on(ad.OnFailedToShow, [self, ours](engine::AdError) {
    if (!ours()) return;
    if (self->_callback) self->Deliver(ShowResult::Failed);
    self->RequestRewardBasedVideo();
  });
  ad.Load(GetAdRequest ? GetAdRequest() : engine::AdRequest{});
}

void AdmobRewardedAds::OnLoadFailed() {
  // One retry at a time: a failure reported while the wait is running starts no second one.
  if (_retryPending) return;
  _retryPending = true;
  _rewardAdsActionDelayedRoutine = StartCoroutine(RetryLoad());
}

engine::Routine AdmobRewardedAds::RetryLoad() {
  // Real time keeps the retry running even while the game's time scale is 0.
  co_await engine::RealSeconds{kRetrySeconds};
  RequestRewardBasedVideo();
  _retryPending = false;
}

engine::Routine AdmobRewardedAds::DeferredResult() {
  // A reward report that comes right after the closed report still counts.
  co_await engine::NextFrame{};
  if (_callback) Deliver(_wasCurrentVideoRewarded ? ShowResult::Finished : ShowResult::Skipped);
  RequestRewardBasedVideo();
}

void AdmobRewardedAds::Deliver(ShowResult result) {
  // Emptied before the call, so a callback that asks for another video can store its own without
  // having it wiped afterwards.
  std::function<void(ShowResult)> callback = std::move(_callback);
  _callback = nullptr;
  if (callback) callback(result);
}

void AdmobRewardedAds::ShowRewardedVideo(std::function<void()> onAnyResult, std::function<void()> onSuccess,
                                         std::function<void()> onFailed, std::function<void()> onSkipped) {
  if (_videoIsRequested) return;
  engine::Ref<AdmobRewardedAds> self(this);
  // The caller's functions live inside the lambda, so they still run if one of them destroys the
  // component; only the flag and the toasts need self.
  _callback = [self, onAnyResult = std::move(onAnyResult), onSuccess = std::move(onSuccess),
               onFailed = std::move(onFailed), onSkipped = std::move(onSkipped)](ShowResult result) {
    // Cleared before the caller's code runs, so that code may request another video at once.
    if (self) self->_videoIsRequested = false;
    if (onAnyResult) onAnyResult();
    switch (result) {
      case ShowResult::Failed:
        if (self) ShowToast(self->_msgError);
        if (onFailed) onFailed();
        break;
      case ShowResult::Skipped:
        if (self) ShowToast(self->_msgSkipped);
        if (onSkipped) onSkipped();
        break;
      case ShowResult::Finished:
        if (onSuccess) onSuccess();
        // A fully watched video also restarts the wait before the next interstitial.
        if (AdmobController* c = AdmobController::Instance()) c->UpdateLastShowingTime();
        break;
    }
  };
  // Set before the attempt, because an immediate failure clears it through Deliver; set
  // afterwards, it would stay true and block later calls.
  _videoIsRequested = true;
  // Tested left to right, so Show is reached only on a loaded ad. A refusal delivers Failed before
  // this method returns.
  if (!_rewardBasedVideo || !_rewardBasedVideo->IsLoaded() || !_rewardBasedVideo->Show()) Deliver(ShowResult::Failed);
}

}  // namespace kelvano
