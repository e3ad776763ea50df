#pragma once
// Rewarded videos: keeps one rewarded ad loaded ahead, shows it on request and
// reports how it ended. Exactly one of onSuccess, onFailed, onSkipped follows
// onAnyResult for every accepted call; a call made while an earlier one still
// waits for its result is ignored and none of its callbacks ever runs.
//
// Idle until the ads controller calls Init once the SDK is up. A failed load is
// retried 2 s of real time later, for as long as loads fail; every showing is
// followed by a fresh ad.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/RunContext.h"
#include "platform/Signal.h"
#include "platform/services/AdsSdk.h"

namespace kelvano {

enum class ShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

class AdmobRewardedAds : public engine::Component {
 public:
  static constexpr float kRetrySeconds = 2.0f;

  // Configuration: localisation keys of the toasts; empty means no toast.
  std::string _msgSkipped;
  std::string _msgError;

  // The held controller, else the first live one among the scene objects;
  // null when there is none (none is created).
  static AdmobRewardedAds* Instance();

  // Once, after the SDK is up; nothing happens when an ad object already exists.
  void Init(std::string rewardId, std::function<engine::AdRequest()> getAdRequest);

  void ShowRewardedVideo(std::function<void()> onAnyResult, std::function<void()> onSuccess,
                         std::function<void()> onFailed, std::function<void()> onSkipped);

  // For the development panel and tests.
  bool IsInitialized() const { return static_cast<bool>(_rewardBasedVideo); }
  bool IsVideoLoaded() const { return _rewardBasedVideo && _rewardBasedVideo->IsLoaded(); }
  bool VideoIsRequested() const { return _videoIsRequested; }
  bool RetryPending() const { return _retryPending; }

 private:
  void RequestRewardBasedVideo();
  void OnLoadFailed();
  void Deliver(ShowResult result);
  engine::Routine RetryLoad();
  engine::Routine DeferredResult();

  bool _wasCurrentVideoRewarded = false;
  bool _videoIsRequested = false;
  std::string _rewardId;
  std::function<engine::AdRequest()> GetAdRequest;
  std::shared_ptr<engine::IRewardedAd> _rewardBasedVideo;
  engine::RoutineHandle _rewardAdsActionDelayedRoutine;
  bool _retryPending = false;
  std::function<void(ShowResult)> _callback;
  std::vector<engine::Connection> _adConnections;

  using Held = engine::RunInstance<AdmobRewardedAds>;
};

}  // namespace kelvano
