#pragma once
// Rewarded videos: shows one on request and reports how it ended. Exactly one
// of onSuccess, onFailed, onSkipped follows onAnyResult for every accepted call;
// a call made while an earlier one still waits for its result is ignored.
//
// No rewarded ad is loaded by this build (the SDK side is not connected), so
// every request fails at once, from inside ShowRewardedVideo, with the failure
// toast, exactly as on a device that has no ad to show.
#include <functional>
#include <string>

#include "platform/Object.h"

namespace kelvano {

enum class ShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

class AdmobRewardedAds : public engine::Component {
 public:
  // Configuration: localisation keys of the toasts; empty means no toast.
  std::string _msgSkipped;
  std::string _msgError;

  // The held controller, else the first live one among the scene objects;
  // null when there is none (none is created).
  static AdmobRewardedAds* Instance();

  void ShowRewardedVideo(std::function<void()> onAnyResult, std::function<void()> onSuccess,
                         std::function<void()> onFailed, std::function<void()> onSkipped);

 private:
  static engine::Ref<AdmobRewardedAds> _instance;
};

}  // namespace kelvano
