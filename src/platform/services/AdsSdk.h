#pragma once
// The advertising SDK with its two mediation adapters: a banner, interstitials
// and rewarded videos.
//
// Threads: the SDK emits its reports (the SdkEvent members and the Initialize
// callback) on any thread, at any time after the call that caused them, even
// before that call returns. Game handlers change the time scale and the volume,
// so they connect through MainThreadQueue::Wrap. Every method is safe to call
// from any thread, also from inside a report.
//
// Ad objects are shared: the game drops its reference when it is done with an
// ad; the SDK may still hold one while a report is on its way.
#include <memory>
#include <string>
#include <vector>

#include "platform/services/SdkEvent.h"

namespace engine {

struct AdError {
  int code = 0;
  std::string message;

  std::string ToString() const;  // "Code: 3, Message: No fill"
};

// The game sends plain requests (no keywords, no extras); a request is still a
// value so that one builder function can supply every load.
struct AdRequest {};

struct AdReward {
  std::string type;
  double amount = 0.0;
};

enum class AdPosition : int { Top = 0, Bottom = 1 };
enum class AdOrientation : int { Current = 0, Portrait = 1, Landscape = 2 };

// An anchored adaptive banner size: the SDK picks the height for the width.
struct AdSize {
  static constexpr int kFullWidth = -1;

  int width = kFullWidth;                             // Density-independent pixels, or the screen's full width
  AdOrientation orientation = AdOrientation::Current;
};

enum class MediationAdapter : int { First = 0, Second = 1 };

class IBannerView {
 public:
  virtual ~IBannerView() = default;

  virtual const std::string& UnitId() const = 0;
  virtual void Load(const AdRequest& request) = 0;     // Reports OnLoaded or OnFailedToLoad; the SDK refreshes by itself after that
  virtual void Show() = 0;                             // Visible (a new banner is visible once loaded)
  virtual void Hide() = 0;                             // Invisible; keeps its ad
  virtual void Destroy() = 0;                          // Gone for good; later calls do nothing
  virtual float HeightInPixels() const = 0;            // Height on screen in physical pixels; 0 before the first load

  SdkEvent<> OnLoaded;
  SdkEvent<AdError> OnFailedToLoad;
};

// What interstitials and rewarded videos share.
class IFullScreenAd {
 public:
  virtual ~IFullScreenAd() = default;

  virtual const std::string& UnitId() const = 0;
  virtual void Load(const AdRequest& request) = 0;     // Reports OnLoaded or OnFailedToLoad
  virtual bool IsLoaded() const = 0;                   // Loaded and not shown yet: each load shows once
  virtual bool Show() = 0;                             // False when refused at once (not loaded); then no report follows

  SdkEvent<> OnLoaded;
  SdkEvent<AdError> OnFailedToLoad;
  SdkEvent<> OnOpening;                                // Covers the game
  SdkEvent<> OnClosed;                                 // Gave the game back
  SdkEvent<AdError> OnFailedToShow;                    // Accepted by Show but could not open; no OnClosed follows
};

class IInterstitialAd : public IFullScreenAd {};

// OnEarnedReward may come before or after OnClosed.
class IRewardedAd : public IFullScreenAd {
 public:
  SdkEvent<AdReward> OnEarnedReward;
};

class IAdsSdk {
 public:
  virtual ~IAdsSdk() = default;

  virtual void Initialize(std::function<void()> onComplete) = 0;                                  // Once at start, before any ad is created
  virtual void InitializeMediationAdapter(MediationAdapter adapter, const std::string& appKey) = 0;  // After Initialize; appKey empty for an adapter that takes none
  virtual void SetTestDeviceIds(const std::vector<std::string>& ids) = 0;                         // Devices that always get test ads
  virtual std::shared_ptr<IBannerView> CreateBanner(const std::string& unitId, const AdSize& size,
                                                    AdPosition position) = 0;                     // Not loaded yet
  virtual std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string& unitId) = 0;     // Not loaded yet
  virtual std::shared_ptr<IRewardedAd> CreateRewarded(const std::string& unitId) = 0;             // Not loaded yet
};

}  // namespace engine
