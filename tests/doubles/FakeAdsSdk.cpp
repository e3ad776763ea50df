/*
 * Implements in-memory ads and the SDK that creates them, with a test driving each step that a
 * real ad network would. The SDK hands one shared settings block to each ad, so a change of report
 * thread or load result also reaches ads that already exist. Load counts the request, then waits
 * or calls CompleteLoad or FailLoad itself. Ad methods change state under the ad's mutex, release
 * it, and only then emit the event through DeliverFakeReport. A listener therefore sees the new
 * state and can call back into the same ad without deadlocking on that mutex.
 */
#include "doubles/FakeAdsSdk.h"

namespace engine {

AdError FakeNoFillError() { return {3, "No fill"}; }

// --- banner -------------------------------------------------------------------------

FakeBannerView::FakeBannerView(std::string unitId, AdSize size, AdPosition position,
                               std::shared_ptr<const FakeAdsSettings> settings)
    : unitId_(std::move(unitId)), size_(size), position_(position), settings_(std::move(settings)) {}

// A destroyed banner returns before the counter, so LoadRequests leaves such calls out. The inner
// block must end before the switch, because CompleteLoad locks the same non-recursive mutex. With
// Succeed or Fail the report has already run by the time Load returns.
void FakeBannerView::Load(const AdRequest&) {
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    ++loads_;
  }
  switch (settings_->loadResult.load()) {
    case FakeLoadResult::Manual: break;
    case FakeLoadResult::Succeed: CompleteLoad(settings_->bannerHeight); break;
    case FakeLoadResult::Fail: FailLoad(); break;
  }
}

void FakeBannerView::Show() {
  std::lock_guard lock(mutex_);
  // Counted even after Destroy, though a destroyed banner stays invisible.
  ++shows_;
  if (!destroyed_) visible_ = true;
}

void FakeBannerView::Hide() {
  std::lock_guard lock(mutex_);
  ++hides_;
  visible_ = false;
}

void FakeBannerView::Destroy() {
  std::lock_guard lock(mutex_);
  destroyed_ = true;
  visible_ = false;
}

float FakeBannerView::HeightInPixels() const {
  std::lock_guard lock(mutex_);
  return destroyed_ ? 0.0f : height_;
}

// The height is stored before the event, so a listener that reads HeightInPixels from OnLoaded
// gets the new value. After Destroy, HeightInPixels returns 0 whatever is stored here.
void FakeBannerView::CompleteLoad(float heightPixels) {
  {
    std::lock_guard lock(mutex_);
    height_ = heightPixels;
  }
  DeliverFakeReport(settings_->thread, [this] { OnLoaded.Emit(); });
}

// Leaves height_ alone: a banner loaded at 150 pixels whose next load fails still measures 150.
// Capturing error by reference works because DeliverFakeReport returns only after the report has
// run.
void FakeBannerView::FailLoad(AdError error) {
  DeliverFakeReport(settings_->thread, [&] { OnFailedToLoad.Emit(error); });
}

int FakeBannerView::LoadRequests() const {
  std::lock_guard lock(mutex_);
  return loads_;
}
int FakeBannerView::ShowCalls() const {
  std::lock_guard lock(mutex_);
  return shows_;
}
int FakeBannerView::HideCalls() const {
  std::lock_guard lock(mutex_);
  return hides_;
}
bool FakeBannerView::Visible() const {
  std::lock_guard lock(mutex_);
  return visible_ && !destroyed_;
}
bool FakeBannerView::Destroyed() const {
  std::lock_guard lock(mutex_);
  return destroyed_;
}

// --- interstitial and rewarded ------------------------------------------------------

template <class Base>
FakeFullScreenAd<Base>::FakeFullScreenAd(std::string unitId, std::shared_ptr<const FakeAdsSettings> settings)
    : unitId_(std::move(unitId)), settings_(std::move(settings)) {}

// Moves to Loading from any state, so asking again for an ad that is already Loaded makes IsLoaded
// false until the next CompleteLoad. As with the banner, the lock must be released before the
// switch.
template <class Base>
void FakeFullScreenAd<Base>::Load(const AdRequest&) {
  {
    std::lock_guard lock(mutex_);
    ++loads_;
    state_ = FakeAdState::Loading;
  }
  switch (settings_->loadResult.load()) {
    case FakeLoadResult::Manual: break;
    case FakeLoadResult::Succeed: CompleteLoad(); break;
    case FakeLoadResult::Fail: FailLoad(); break;
  }
}

template <class Base>
bool FakeFullScreenAd<Base>::IsLoaded() const {
  std::lock_guard lock(mutex_);
  return state_ == FakeAdState::Loaded;
}

// Accepting a show uses up the loaded state: after one CompleteLoad the first Show returns true
// and a second returns false, while ShowCalls reads 2. No event comes from here; the test calls
// Open, Close or FailShow next. A refusal leaves the state as it was, so an ad refused through
// SetRefuseShow is still Loaded.
template <class Base>
bool FakeFullScreenAd<Base>::Show() {
  std::lock_guard lock(mutex_);
  ++shows_;
  if (state_ != FakeAdState::Loaded || refuseShow_) return false;
  state_ = FakeAdState::Showing;
  return true;
}

template <class Base>
void FakeFullScreenAd<Base>::CompleteLoad() {
  {
    std::lock_guard lock(mutex_);
    state_ = FakeAdState::Loaded;
  }
  Deliver([this] { this->OnLoaded.Emit(); });
}

// Sets LoadFailed before the event, so a listener that calls Load again from OnFailedToLoad does
// not have its new state overwritten afterwards.
template <class Base>
void FakeFullScreenAd<Base>::FailLoad(AdError error) {
  {
    std::lock_guard lock(mutex_);
    state_ = FakeAdState::LoadFailed;
  }
  Deliver([&] { this->OnFailedToLoad.Emit(error); });
}

// Emits only; state_ is neither checked nor changed, so an ad that Show accepted remains Showing.
template <class Base>
void FakeFullScreenAd<Base>::Open() {
  Deliver([this] { this->OnOpening.Emit(); });
}

// Accepts any current state, which lets a test script unusual orders. Closed must be set before
// the event: if a listener preloads the next ad from OnClosed, Load sets Loading, and a later
// write of Closed would wipe that out.
template <class Base>
void FakeFullScreenAd<Base>::Close() {
  {
    std::lock_guard lock(mutex_);
    state_ = FakeAdState::Closed;
  }
  Deliver([this] { this->OnClosed.Emit(); });
}

template <class Base>
void FakeFullScreenAd<Base>::FailShow(AdError error) {
  {
    std::lock_guard lock(mutex_);
    state_ = FakeAdState::ShowFailed;
  }
  Deliver([&] { this->OnFailedToShow.Emit(error); });
}

template <class Base>
void FakeFullScreenAd<Base>::SetRefuseShow(bool refuse) {
  std::lock_guard lock(mutex_);
  refuseShow_ = refuse;
}

template <class Base>
FakeAdState FakeFullScreenAd<Base>::State() const {
  std::lock_guard lock(mutex_);
  return state_;
}

template <class Base>
int FakeFullScreenAd<Base>::LoadRequests() const {
  std::lock_guard lock(mutex_);
  return loads_;
}

template <class Base>
int FakeFullScreenAd<Base>::ShowCalls() const {
  std::lock_guard lock(mutex_);
  return shows_;
}

// The template's members are defined in this .cpp, so other translation units can link only
// against the instantiations listed here. A further Base needs its own line.
template class FakeFullScreenAd<IInterstitialAd>;
template class FakeFullScreenAd<IRewardedAd>;

// Touches no state, so State reads the same before and after, and the reward may be sent
// repeatedly.
void FakeRewardedAd::EarnReward(AdReward reward) {
  Deliver([&] { OnEarnedReward.Emit(reward); });
}

// --- SDK ------------------------------------------------------------------------------

FakeAdsSdk::FakeAdsSdk() : settings_(std::make_shared<FakeAdsSettings>()) {}

// Only queues the callback, whatever SetLoadResult says; CompleteInitialize runs it. An empty
// callback is queued too and skipped there.
void FakeAdsSdk::Initialize(std::function<void()> onComplete) {
  std::lock_guard lock(mutex_);
  ++initializeCalls_;
  journal_.push_back("Initialize");
  pendingInit_.push_back(std::move(onComplete));
}

void FakeAdsSdk::InitializeMediationAdapter(MediationAdapter adapter, const std::string& appKey) {
  std::lock_guard lock(mutex_);
  mediation_.push_back({adapter, appKey});
  // Every adapter other than First is journaled as Second. With First and the key "k1" the entry
  // is "InitializeMediationAdapter First k1"; without a key it ends after "First", with no
  // trailing space.
  std::string entry = adapter == MediationAdapter::First ? "InitializeMediationAdapter First"
                                                          : "InitializeMediationAdapter Second";
  if (!appKey.empty()) entry += " " + appKey;
  journal_.push_back(entry);
}

// Replaces the earlier list instead of adding to it. The journal keeps only the count, so two ids
// give "SetTestDeviceIds 2".
void FakeAdsSdk::SetTestDeviceIds(const std::vector<std::string>& ids) {
  std::lock_guard lock(mutex_);
  testDevices_ = ids;
  journal_.push_back("SetTestDeviceIds " + std::to_string(ids.size()));
}

std::shared_ptr<IBannerView> FakeAdsSdk::CreateBanner(const std::string& unitId, const AdSize& size,
                                                      AdPosition position) {
  auto banner = std::make_shared<FakeBannerView>(unitId, size, position, settings_);
  std::lock_guard lock(mutex_);
  // The list shares ownership, so a test can still inspect the banner after the game has dropped
  // its own pointer.
  banners_.push_back(banner);
  journal_.push_back("CreateBanner " + unitId);
  return banner;
}

std::shared_ptr<IInterstitialAd> FakeAdsSdk::CreateInterstitial(const std::string& unitId) {
  auto ad = std::make_shared<FakeInterstitialAd>(unitId, settings_);
  std::lock_guard lock(mutex_);
  interstitials_.push_back(ad);
  journal_.push_back("CreateInterstitial " + unitId);
  return ad;
}

std::shared_ptr<IRewardedAd> FakeAdsSdk::CreateRewarded(const std::string& unitId) {
  auto ad = std::make_shared<FakeRewardedAd>(unitId, settings_);
  std::lock_guard lock(mutex_);
  rewardeds_.push_back(ad);
  journal_.push_back("CreateRewarded " + unitId);
  return ad;
}

void FakeAdsSdk::CompleteInitialize() {
  std::vector<std::function<void()>> waiting;
  {
    std::lock_guard lock(mutex_);
    // Swapping empties the queue under the lock, so each callback runs once. An Initialize made
    // from inside a callback lands in the fresh queue and waits for the next CompleteInitialize.
    // Running the callbacks after the lock is released lets them create ads through this same SDK.
    waiting.swap(pendingInit_);
  }
  DeliverFakeReport(settings_->thread, [&] {
    for (auto& done : waiting)
      if (done) done();
  });
}

int FakeAdsSdk::InitializeCalls() const {
  std::lock_guard lock(mutex_);
  return initializeCalls_;
}

std::vector<FakeMediationInit> FakeAdsSdk::MediationInits() const {
  std::lock_guard lock(mutex_);
  return mediation_;
}

std::vector<std::string> FakeAdsSdk::TestDeviceIds() const {
  std::lock_guard lock(mutex_);
  return testDevices_;
}

std::vector<std::string> FakeAdsSdk::Journal() const {
  std::lock_guard lock(mutex_);
  return journal_;
}

// Returns a copy of the list, so the caller can walk it without the lock while more banners are
// created. The pointers still lead to the live ads.
std::vector<std::shared_ptr<FakeBannerView>> FakeAdsSdk::Banners() const {
  std::lock_guard lock(mutex_);
  return banners_;
}

std::vector<std::shared_ptr<FakeInterstitialAd>> FakeAdsSdk::Interstitials() const {
  std::lock_guard lock(mutex_);
  return interstitials_;
}

std::vector<std::shared_ptr<FakeRewardedAd>> FakeAdsSdk::Rewardeds() const {
  std::lock_guard lock(mutex_);
  return rewardeds_;
}

std::shared_ptr<FakeBannerView> FakeAdsSdk::LastBanner() const {
  std::lock_guard lock(mutex_);
  return banners_.empty() ? nullptr : banners_.back();
}

// Walks from the newest ad back. After creating units "a", "b", "a", asking for "a" gives the
// third ad and "b" the second.
std::shared_ptr<FakeInterstitialAd> FakeAdsSdk::LastInterstitial(std::string_view unitId) const {
  std::lock_guard lock(mutex_);
  for (auto it = interstitials_.rbegin(); it != interstitials_.rend(); ++it)
    if (unitId.empty() || (*it)->UnitId() == unitId) return *it;
  return nullptr;
}

std::shared_ptr<FakeRewardedAd> FakeAdsSdk::LastRewarded() const {
  std::lock_guard lock(mutex_);
  return rewardeds_.empty() ? nullptr : rewardeds_.back();
}

}  // namespace engine
