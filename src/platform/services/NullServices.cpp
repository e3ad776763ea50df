/*
 * Stands in for sound, haptics, toasts, ads, analytics, notifications and links when nothing real
 * is installed. Requests leave a debug line, hand out an id or report failure, and completion
 * callbacks run before the call returns, so callers take the same steps as on a device. Sound
 * effects and music draw ids from one counter, while the duplicate filter is told of the effects
 * alone.
 */
#include "platform/services/NullServices.h"

#include <string>

#include "platform/Log.h"

namespace engine {

// --- audio ------------------------------------------------------------------

int NullAudioService::Start(const AudioClip& clip, bool loop) {
  if (clip.Empty()) return kNoSound;
  // With the rule on, a match returns the earlier sound's id and takes no new one; two equal
  // requests can both get 1, and the next different clip gets 2.
  if (ignoreDuplicates_)
    if (int id = filter_.Find(clip, loop); id != kNoSound) return id;
  int id = nextId_++;
  // Recorded even while the rule is off, so the filter already knows this sound if the rule is
  // switched on afterwards.
  filter_.Remember(clip, loop, id);
  return id;
}

void NullAudioService::Stop(int id) {
  if (id == kNoSound) return;
  filter_.Forget(id);
  // Effects and music never share an id, so stopping an effect leaves the music alone.
  if (id == musicId_) musicId_ = kNoSound;
}

int NullAudioService::PlayMusic(const AudioClip& clip, const MusicSettings& settings) {
  // An empty clip leaves the current music and its persist setting as they were.
  if (clip.Empty()) return kNoSound;
  musicId_ = nextId_++;
  musicPersists_ = settings.persist;
  return musicId_;
}

void NullAudioService::OnSceneChanged() {
  if (!musicPersists_) musicId_ = kNoSound;
}

// --- haptics and toast --------------------------------------------------------

void NullHapticsService::VibrateDefault(HapticStrength strength) {
  Log::Debug(std::string("Haptics: default vibration, ") + HapticStrengthName(strength));
}
void NullHapticsService::Vibrate(HapticStrength strength) {
  Log::Debug(std::string("Haptics: vibration, ") + HapticStrengthName(strength));
}
void NullHapticsService::Pulse(HapticType type, bool, HapticStrength strength) {
  Log::Debug(std::string("Haptics: pulse ") + HapticTypeName(type) + ", " + HapticStrengthName(strength));
}

void NullToastService::Show(std::string_view text) { Log::Debug("Toast: " + std::string(text)); }

// --- ads ------------------------------------------------------------------------

namespace {
class NullBanner final : public IBannerView {
 public:
  explicit NullBanner(std::string unitId) : unitId_(std::move(unitId)) {}
  const std::string& UnitId() const override { return unitId_; }
  // The failure goes out inside Load, so handlers must be connected before Load is called.
  void Load(const AdRequest&) override { OnFailedToLoad.Emit(NullAdsSdk::NoAdsError()); }
  void Show() override {}
  void Hide() override {}
  void Destroy() override {}
  float HeightInPixels() const override { return 0.0f; }

 private:
  std::string unitId_;
};

template <class Base>
class NullFullScreenAd final : public Base {
 public:
  explicit NullFullScreenAd(std::string unitId) : unitId_(std::move(unitId)) {}
  const std::string& UnitId() const override { return unitId_; }
  // Base is a template parameter, so its inherited event is found only through this->.
  void Load(const AdRequest&) override { this->OnFailedToLoad.Emit(NullAdsSdk::NoAdsError()); }
  bool IsLoaded() const override { return false; }
  bool Show() override { return false; }

 private:
  std::string unitId_;
};
}  // namespace

AdError NullAdsSdk::NoAdsError() { return {0, "No ads in this build"}; }

void NullAdsSdk::Initialize(std::function<void()> onComplete) {
  if (onComplete) onComplete();
}

std::shared_ptr<IBannerView> NullAdsSdk::CreateBanner(const std::string& unitId, const AdSize&, AdPosition) {
  return std::make_shared<NullBanner>(unitId);
}
std::shared_ptr<IInterstitialAd> NullAdsSdk::CreateInterstitial(const std::string& unitId) {
  return std::make_shared<NullFullScreenAd<IInterstitialAd>>(unitId);
}
std::shared_ptr<IRewardedAd> NullAdsSdk::CreateRewarded(const std::string& unitId) {
  return std::make_shared<NullFullScreenAd<IRewardedAd>>(unitId);
}

// --- analytics --------------------------------------------------------------------

void NullAnalyticsSdk::CheckDependencies(std::function<void(DependencyStatus)> onDone) {
  if (onDone) onDone(DependencyStatus::Available);
}

void NullAnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>&) {
  Log::Debug("Analytics event: " + name);
}

bool NullAppEventsSdk::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void NullAppEventsSdk::Initialize(std::function<void()> onInitComplete, std::function<void(bool)>) {
  {
    std::lock_guard lock(mutex_);
    initialized_ = true;
  }
  // Runs after the lock is released: the mutex is not recursive, and a callback that asks
  // IsInitialized would otherwise deadlock.
  if (onInitComplete) onInitComplete();
}

// --- notifications and links ----------------------------------------------------------

int NullNotificationService::Schedule(const Notification&, const std::string& channelId) {
  // A refused request uses up no id: after one success (1) and one refusal (-1), the next success
  // returns 2.
  if (!channels_.contains(channelId)) return -1;
  return nextId_++;
}

bool NullUrlOpener::Open(const std::string& url) {
  // False comes back either way; the log line appears only for addresses that pass IsWebUrl.
  if (IsWebUrl(url)) Log::Debug("No browser to open: " + url);
  return false;
}

}  // namespace engine
