#pragma once
// The implementations a headless run uses until a platform installs real ones:
// silent, but they keep the bookkeeping the game relies on (sound ids, volumes,
// notification ids, "no ad available" reports).
#include <mutex>
#include <set>

#include "platform/services/AdsSdk.h"
#include "platform/services/AnalyticsSdk.h"
#include "platform/services/AudioService.h"
#include "platform/services/DuplicateSoundFilter.h"
#include "platform/services/HapticsService.h"
#include "platform/services/NotificationService.h"
#include "platform/services/ToastService.h"
#include "platform/services/UrlOpener.h"

namespace engine {

// Hands out ids and keeps volumes and the duplicate rule; plays nothing.
class NullAudioService final : public IAudioService {
 public:
  int Play(const AudioClip& clip) override { return Start(clip, false); }
  int PlayLoop(const AudioClip& clip) override { return Start(clip, true); }
  void Stop(int id) override;
  int PlayMusic(const AudioClip& clip, const MusicSettings& settings) override;
  void StopMusic() override { musicId_ = kNoSound; }
  float SoundVolume() const override { return soundVolume_; }
  void SetSoundVolume(float volume) override { soundVolume_ = volume; }
  float MusicVolume() const override { return musicVolume_; }
  void SetMusicVolume(float volume) override { musicVolume_ = volume; }
  float MasterVolume() const override { return masterVolume_; }
  void SetMasterVolume(float volume) override { masterVolume_ = volume; }
  bool IgnoreDuplicateSounds() const override { return ignoreDuplicates_; }
  void SetIgnoreDuplicateSounds(bool on) override { ignoreDuplicates_ = on; }
  void Update(float) override { filter_.NextFrame(); }
  void OnSceneChanged() override;

 private:
  int Start(const AudioClip& clip, bool loop);

  int nextId_ = 1;
  int musicId_ = kNoSound;
  bool musicPersists_ = false;
  float soundVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
  float masterVolume_ = 1.0f;
  bool ignoreDuplicates_ = false;
  DuplicateSoundFilter filter_;
};

// Writes each request to the debug log.
class NullHapticsService final : public IHapticsService {
 public:
  void Prepare() override {}
  void Release() override {}
  void VibrateDefault(HapticStrength strength) override;
  void Vibrate(HapticStrength strength) override;
  void Pulse(HapticType type, bool fallbackToVibrate, HapticStrength strength) override;
};

// Writes the text to the debug log; the game's toast view replaces it.
class NullToastService final : public IToastService {
 public:
  void Show(std::string_view text) override;
};

// Initialises at once; every load fails with "no ads in this build".
class NullAdsSdk final : public IAdsSdk {
 public:
  void Initialize(std::function<void()> onComplete) override;
  void InitializeMediationAdapter(MediationAdapter, const std::string&) override {}
  void SetTestDeviceIds(const std::vector<std::string>&) override {}
  std::shared_ptr<IBannerView> CreateBanner(const std::string& unitId, const AdSize& size, AdPosition position) override;
  std::shared_ptr<IInterstitialAd> CreateInterstitial(const std::string& unitId) override;
  std::shared_ptr<IRewardedAd> CreateRewarded(const std::string& unitId) override;

  static AdError NoAdsError();  // What every load reports
};

// Available at once; events go to the debug log.
class NullAnalyticsSdk final : public IAnalyticsSdk {
 public:
  void CheckDependencies(std::function<void(DependencyStatus)> onDone) override;
  AnalyticsApp DefaultApp() override { return {"default"}; }
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override;
};

// Initialises at once; activations and events are dropped.
class NullAppEventsSdk final : public IAppEventsSdk {
 public:
  bool IsInitialized() const override;
  void Initialize(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override;
  void ActivateApp() override {}
  void LogAppEvent(const std::string&, std::optional<float>, const std::vector<AnalyticsParameter>&) override {}

 private:
  mutable std::mutex mutex_;
  bool initialized_ = false;
};

// Keeps the channels so that scheduling follows the same rule as a device; shows nothing.
class NullNotificationService final : public INotificationService {
 public:
  void RegisterChannel(const NotificationChannel& channel) override { channels_.insert(channel.id); }
  int Schedule(const Notification& notification, const std::string& channelId) override;
  void Cancel(int) override {}
  void CancelAll() override {}

 private:
  std::set<std::string> channels_;
  int nextId_ = 1;
};

// There is no browser to hand an address to.
class NullUrlOpener final : public IUrlOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace engine
