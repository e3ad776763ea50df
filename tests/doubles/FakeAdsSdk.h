#pragma once
// A scriptable advertising SDK for tests. Nothing happens by itself unless the
// test asks for it: loads wait for CompleteLoad / FailLoad (or succeed or fail at
// once with SetLoadResult), a shown ad waits for Open, Close, EarnReward or
// FailShow, in whatever order the test wants. Reports run on the thread chosen
// with SetReportThread, so a test can deliver them from a worker thread as a
// real SDK does. Every member is thread-safe.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "doubles/FakeReportThread.h"
#include "platform/services/AdsSdk.h"

namespace engine {

enum class FakeLoadResult : int { Manual = 0, Succeed = 1, Fail = 2 };

struct FakeAdsSettings {
  std::atomic<FakeReportThread> thread{FakeReportThread::Caller};
  std::atomic<FakeLoadResult> loadResult{FakeLoadResult::Manual};
  std::atomic<float> bannerHeight{150.0f};  // Height of a banner loaded by FakeLoadResult::Succeed
};

AdError FakeNoFillError();  // The error FailLoad reports when given none: code 3, "No fill"

class FakeBannerView final : public IBannerView {
 public:
  FakeBannerView(std::string unitId, AdSize size, AdPosition position, std::shared_ptr<const FakeAdsSettings> settings);

  const std::string& UnitId() const override { return unitId_; }
  void Load(const AdRequest& request) override;
  void Show() override;
  void Hide() override;
  void Destroy() override;
  float HeightInPixels() const override;

  void CompleteLoad(float heightPixels);            // Reports loaded; the banner is that tall from now on
  void FailLoad(AdError error = FakeNoFillError()); // Reports the failure
  AdSize Size() const { return size_; }
  AdPosition Position() const { return position_; }
  int LoadRequests() const;
  int ShowCalls() const;
  int HideCalls() const;
  bool Visible() const;                             // Shown (or never hidden) and not destroyed
  bool Destroyed() const;

 private:
  const std::string unitId_;
  const AdSize size_;
  const AdPosition position_;
  std::shared_ptr<const FakeAdsSettings> settings_;
  mutable std::mutex mutex_;
  float height_ = 0.0f;
  int loads_ = 0, shows_ = 0, hides_ = 0;
  bool visible_ = true, destroyed_ = false;
};

enum class FakeAdState : int { Created, Loading, Loaded, LoadFailed, Showing, Closed, ShowFailed };

template <class Base>
class FakeFullScreenAd : public Base {
 public:
  FakeFullScreenAd(std::string unitId, std::shared_ptr<const FakeAdsSettings> settings);

  const std::string& UnitId() const override { return unitId_; }
  void Load(const AdRequest& request) override;
  bool IsLoaded() const override;
  bool Show() override;                             // Accepted when loaded and not refused; then Showing

  void CompleteLoad();                              // Reports loaded
  void FailLoad(AdError error = FakeNoFillError()); // Reports the load failure
  void Open();                                      // Reports opening
  void Close();                                     // Reports closed
  void FailShow(AdError error);                     // Reports the show failure
  void SetRefuseShow(bool refuse);                  // Show returns false even when loaded
  FakeAdState State() const;
  int LoadRequests() const;
  int ShowCalls() const;                            // Every Show, refused ones included

 protected:
  void Deliver(const std::function<void()>& report) const { DeliverFakeReport(settings_->thread, report); }

 private:
  const std::string unitId_;
  std::shared_ptr<const FakeAdsSettings> settings_;
  mutable std::mutex mutex_;
  FakeAdState state_ = FakeAdState::Created;
  bool refuseShow_ = false;
  int loads_ = 0, shows_ = 0;
};

class FakeInterstitialAd final : public FakeFullScreenAd<IInterstitialAd> {
 public:
  using FakeFullScreenAd::FakeFullScreenAd;
};

class FakeRewardedAd final : public FakeFullScreenAd<IRewardedAd> {
 public:
  using FakeFullScreenAd::FakeFullScreenAd;
  void EarnReward(AdReward reward = {"reward", 1.0});  // Reports the reward; call it before or after Close
};

struct FakeMediationInit {
  MediationAdapter adapter;
  std::string appKey;
};

class FakeAdsSdk final : public IAdsSdk {
 public:
  FakeAdsSdk();

  void Initialize(std::function<void()> onComplete) override;
  void InitializeMediationAdapter(MediationAdapter adapter, const std::string& appKey) override;
  void SetTestDeviceIds(const std::vector<std::string>& ids) override;
  std::shared_ptr<IBannerView> CreateBanner(const std::string& unitId, const AdSize& size, AdPosition position) override;
  std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string& unitId) override;
  std::shared_ptr<IRewardedAd> CreateRewarded(const std::string& unitId) override;

  void SetReportThread(FakeReportThread thread) { settings_->thread = thread; }   // For every ad, old and new
  void SetLoadResult(FakeLoadResult result) { settings_->loadResult = result; }   // What each later Load does by itself
  void SetAutoBannerHeight(float pixels) { settings_->bannerHeight = pixels; }
  void CompleteInitialize();                                                      // Runs the waiting Initialize callbacks
  int InitializeCalls() const;
  std::vector<FakeMediationInit> MediationInits() const;
  std::vector<std::string> TestDeviceIds() const;                                 // The last list set
  std::vector<std::string> Journal() const;                                       // SDK-level calls in order, e.g. "CreateInterstitial <unit>"
  std::vector<std::shared_ptr<FakeBannerView>> Banners() const;                   // Every ad created, oldest first
  std::vector<std::shared_ptr<FakeInterstitialAd>> Interstitials() const;
  std::vector<std::shared_ptr<FakeRewardedAd>> Rewardeds() const;
  std::shared_ptr<FakeBannerView> LastBanner() const;                             // Newest, or null
  std::shared_ptr<FakeInterstitialAd> LastInterstitial(std::string_view unitId = {}) const;  // Newest for that unit (any when empty), or null
  std::shared_ptr<FakeRewardedAd> LastRewarded() const;

 private:
  std::shared_ptr<FakeAdsSettings> settings_;
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pendingInit_;
  int initializeCalls_ = 0;
  std::vector<FakeMediationInit> mediation_;
  std::vector<std::string> testDevices_;
  std::vector<std::string> journal_;
  std::vector<std::shared_ptr<FakeBannerView>> banners_;
  std::vector<std::shared_ptr<FakeInterstitialAd>> interstitials_;
  std::vector<std::shared_ptr<FakeRewardedAd>> rewardeds_;
};

}  // namespace engine
