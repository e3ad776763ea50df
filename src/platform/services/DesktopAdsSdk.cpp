/*
 * Simulates an advertising SDK inside the game's own window: loads succeed or fail by configured
 * chance, and ads are drawn as ordinary UI canvases. A call such as Load or Show changes the ad's
 * state under its mutex and then hands work on: scene objects are touched through MainThreadQueue,
 * while reports go through Core, which runs timed tasks in order on its own thread, or from a page
 * timer in a browser. The SDK owns Core; ads and queued closures refer to it and to each other
 * weakly, so a report for a dropped ad vanishes. No mutex is held while a report is emitted, which
 * lets a handler call back into the same ad.
 */
#include "platform/services/DesktopAdsSdk.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <thread>
#include <vector>
#ifdef __EMSCRIPTEN__
#include <emscripten/eventloop.h>
#endif

#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Time.h"
#include "platform/services/Services.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiNode.h"

namespace engine {

// ---------------------------------------------------------------------------
// Configuration

DesktopAdsConfig DesktopAdsConfig::Parse(const std::string& text, const std::string& fileName) {
  // Starts from the defaults, so a key missing from the "desktop" object keeps its default. Any
  // error discards the whole result: with a valid loadDelaySeconds and a fillRate of 1.5, outside
  // 0..1, the error is logged and the delay falls back to its default as well.
  DesktopAdsConfig c;
  JsonReader r(Assets::MalformedText(fileName, ""));
  const std::optional<nlohmann::json> root = r.ParseObject(text);
  const nlohmann::json* d = root ? r.Optional(*root, "desktop", "desktop") : nullptr;
  if (d && !d->is_object()) r.FailField("desktop", "must be an object");
  if (d && !r.Failed()) {
    struct Number {
      const char* key;
      float* field;
      float min, max;
    };
    // Each row ties a JSON key to the member it fills and to the range it must lie in; a new
    // numeric setting needs only a row here.
    const Number numbers[] = {{"loadDelaySeconds", &c.loadDelaySeconds, 0, kMaxSeconds},
                              {"fillRate", &c.fillRate, 0, 1},
                              {"failureRate", &c.failureRate, 0, 1},
                              {"rewardedSeconds", &c.rewardedSeconds, 0, kMaxSeconds},
                              {"bannerDp", &c.bannerDp, 1, kMaxBannerDp}};
    // Stops at the first bad value, since nothing read after it could be used.
    for (const Number& n : numbers)
      if (const nlohmann::json* value = r.Optional(*d, n.key, "desktop." + std::string(n.key)))
        if (!r.FloatValue(*value, "desktop." + std::string(n.key), *n.field, n.min, n.max)) break;
  }
  if (!r.Failed()) return c;
  Log::Error(r.Error());
  return DesktopAdsConfig{};
}

// An asset that cannot be read gives the defaults without an error logged here.
DesktopAdsConfig DesktopAdsConfig::Load(const std::string& asset) {
  std::optional<std::string> text = Assets::ReadText(asset);
  return text ? Parse(*text, asset) : DesktopAdsConfig{};
}

// Looks the key up through localText and falls back to the English words when there is no lookup
// or it yields an empty text. Only the first "{0}" is replaced: "Reward in {0} s" with "5" becomes
// "Reward in 5 s".
std::string DesktopAdsConfig::Text(const std::string& key, const std::string& english, const std::string& arg) const {
  std::string text = localText ? localText(key) : std::string();
  if (text.empty()) text = english;
  if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, arg);
  return text;
}

// A density-independent pixel is one physical pixel at 160 dpi, so 50 dp at 240 dpi give 50 * 240
// / 160 = 75 pixels.
float DesktopAdsSdk::BannerPixels(float bannerDp, float dpi) { return std::round(bannerDp * dpi / 160.0f); }

// ---------------------------------------------------------------------------
// The report thread: runs each task on its own thread once its time has come.

struct DesktopAdsSdk::Core {
  explicit Core(DesktopAdsConfig c) : config(c), rng(std::random_device{}()) {
#ifndef __EMSCRIPTEN__
    // Started in the body, not in the initializer list: the mutex, the condition variable and the
    // task list are declared further down and must exist before Loop touches them.
    worker = std::thread([this] { Loop(); });
#endif
  }
  ~Core() { Stop(); }

  // A report in flight may hold the last reference, so the core can end on its
  // own thread: the owner stops the thread first, from outside.
  void Stop() {
    {
      std::lock_guard lock(mutex);
      // Set under the mutex, because Loop tests it under the same mutex before it waits; otherwise
      // the wake-up could fall between the test and the wait and be missed. Tasks still queued are
      // dropped.
      stopping = true;
    }
    wake.notify_all();
#ifdef __EMSCRIPTEN__
    Disarm();
#endif
    // Stop may be called twice, by the SDK's destructor and by ~Core; the second call finds no
    // thread left to join.
    if (!worker.joinable()) return;
    if (worker.get_id() == std::this_thread::get_id())
      worker.detach();
    else
      worker.join();
  }

  // Queues a task to run no sooner than the given delay. Even with 0 it does not run inside this
  // call but later, from the worker or the page's timer, so code that posts a report is finished
  // with its own locks before handlers see it.
  void After(double seconds, std::function<void()> task) {
    const auto due = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    {
      std::lock_guard lock(mutex);
      // The sequence number breaks ties, so two tasks due at the same instant run in the order
      // they were queued.
      tasks.push_back({due, sequence++, std::move(task)});
    }
    wake.notify_all();
#ifdef __EMSCRIPTEN__
    // Sets the timer anew, since the new task may be due before the one it was set for.
    Arm();
#endif
  }

  // What a load comes to: nothing (filled) or the error it fails with.
  std::optional<AdError> LoadOutcome() {
    // The generator changes its state with each draw and is not thread-safe, hence its mutex, kept
    // apart from the one of the task list.
    std::lock_guard lock(rngMutex);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    // Draws lie in [0, 1), so a failureRate of 0 never fails and a fillRate of 1 always fills. The
    // fill rate applies only to loads that passed the first test: with failureRate 0.1 and
    // fillRate 0.8, 10% end in an internal error, 0.9 * 0.2 = 18% in no fill and 72% load.
    if (u(rng) < config.failureRate) return AdError{0, "Internal error"};
    if (u(rng) >= config.fillRate) return AdError{3, "No fill"};
    return std::nullopt;
  }

  // Constant after construction, so it is read from any thread without a lock.
  const DesktopAdsConfig config;

 private:
  struct Task {
    std::chrono::steady_clock::time_point due;
    unsigned long long order;
    std::function<void()> run;
  };

  void Loop() {
    std::unique_lock lock(mutex);
    while (!stopping) {
      if (tasks.empty()) {
        wake.wait(lock);
        continue;
      }
      // The list is unsorted; the task with the smallest due time, then the smallest order, is
      // found by a scan on each round.
      auto next = tasks.begin();
      for (auto it = tasks.begin(); it != tasks.end(); ++it)
        if (it->due < next->due || (it->due == next->due && it->order < next->order)) next = it;
      if (next->due > std::chrono::steady_clock::now()) {
        // A copy: while this thread waits, a task pushed from another thread
        // may move the vector and the entry with it.
        const auto due = next->due;
        // Wakes early when After or Stop notifies. The loop then starts over, so a task due sooner
        // than the one waited for is picked up in time.
        wake.wait_until(lock, due);
        continue;
      }
      // Moved out and erased while the lock is held, then run without it: a task may call After,
      // which locks the same mutex and may reallocate the list.
      std::function<void()> run = std::move(next->run);
      tasks.erase(next);
      lock.unlock();
      run();
      lock.lock();
    }
  }

#ifdef __EMSCRIPTEN__
  // A browser page has no threads: one timer of the page, set for the task
  // due first, runs the reports on the page's own thread.
  void Arm() {
    Disarm();
    if (stopping || tasks.empty()) return;
    auto next = tasks.front().due;
    for (const Task& t : tasks) next = std::min(next, t.due);
    const double ms = std::chrono::duration<double, std::milli>(next - std::chrono::steady_clock::now()).count();
    // A task already overdue gives a negative delay, which is clamped to 0.
    timer = emscripten_set_timeout(&Core::OnTimer, std::max(0.0, ms), this);
    armed = true;
  }
  void Disarm() {
    if (armed) emscripten_clear_timeout(timer);
    armed = false;
  }
  static void OnTimer(void* self) {
    auto* core = static_cast<Core*>(self);
    // The timeout has just fired, so Arm below must not try to clear it.
    core->armed = false;
    const auto now = std::chrono::steady_clock::now();
    std::vector<Task> due;
    for (auto it = core->tasks.begin(); it != core->tasks.end();) {
      if (it->due <= now) {
        due.push_back(std::move(*it));
        it = core->tasks.erase(it);
      } else {
        ++it;
      }
    }
    // The tasks were gathered in list order; sorting by due time and then order gives the same
    // sequence as the worker thread.
    std::sort(due.begin(), due.end(), [](const Task& a, const Task& b) {
      return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    // Armed before the reports run, for the tasks left in the list.
    core->Arm();
    // A report may drop the core's last reference: nothing of it is touched
    // after the first one runs.
    for (Task& t : due) t.run();
  }
  int timer = 0;
  bool armed = false;
#endif

  std::mutex mutex;
  std::condition_variable wake;
  std::vector<Task> tasks;
  unsigned long long sequence = 0;
  bool stopping = false;
  std::thread worker;
  std::mutex rngMutex;
  std::mt19937 rng;
};

namespace {

using Core = DesktopAdsSdk::Core;

constexpr int kBannerSortingOrder = 31000;  // above every screen of the game
constexpr int kFullScreenSortingOrder = 32000;  // above the banner too

// A persistent root canvas of its own, so scene changes leave the ad alone.
GameObject& RootCanvas(const std::string& name, int sortingOrder) {
  // Callers fill in the canvas and its components first and call SetActive(true) last.
  GameObject& o = GameObject::Create(name, nullptr, false);
  o.AddComponent<RectTransform>();
  o.AddComponent<Canvas>().sortingOrder = sortingOrder;
  GameObject::DontDestroyOnLoad(&o);
  return o;
}

// The full-screen advertisement: covers and blocks the whole game until closed.
std::string RewardIn(const DesktopAdsConfig& words, float seconds) {
  // Rounded up, so 4.2 seconds left read as 5 and the count shows 1, not 0, until the time is
  // over.
  return words.Text("ad_reward_in", "Reward in {0} s", std::to_string(static_cast<int>(std::ceil(seconds))));
}

// A rewarded one counts down in real time (the game's clock is stopped while it
// is open) and grants its reward when the count reaches zero.
class DesktopAdView final : public Component {
 public:
  bool rewarded = false;
  float secondsLeft = 0;
  std::function<void()> onRewardEarned;
  std::function<void()> onClose;
  Ref<Text> countdown;
  Ref<Text> closeLabel;
  const DesktopAdsConfig* config = nullptr;  // the SDK's; it outlives every view

  // The ad owns the back key while it is on screen, as on a phone: back closes
  // an interstitial and skips a video, and the game under it never hears it.
  void OnEnable() override { Input::TakeBackKey(this); }
  void OnDisable() override { Input::ReleaseBackKey(this); }

  // The back key is tested first and closes the view whether or not the reward was earned. After
  // that only a rewarded ad still counting has work to do.
  void Update() override {
    if (Input::OwnBackKeyDown()) {
      Close();
      return;
    }
    if (!rewarded || earned_) return;
    secondsLeft -= Time::unscaledDeltaTime();
    if (secondsLeft <= 0) {
      // Latches the reward, so it is granted once; the early return keeps the countdown line below
      // from overwriting the new text. With rewardedSeconds 0 this happens on the first update.
      earned_ = true;
      if (countdown) countdown->SetText(config->Text("ad_reward_earned", "Reward earned"));
      if (closeLabel) closeLabel->SetText(config->Text("ad_close", "Close"));
      if (onRewardEarned) onRewardEarned();
      return;
    }
    if (countdown) countdown->SetText(RewardIn(*config, secondsLeft));
  }

  void Close() {
    // A click and the back key can both ask to close; only the first one counts.
    if (closed_) return;
    closed_ = true;
    // Taken out of the member before Destroy, so the call at the end uses nothing of this view.
    std::function<void()> close = std::move(onClose);
    onClose = nullptr;
    GameObject::Destroy(&gameObject());
    if (close) close();
  }

 private:
  bool earned_ = false;
  bool closed_ = false;
};

// Keeps the strip at its height in pixels whatever the window's scale.
class DesktopBannerStrip final : public Component {
 public:
  float heightPixels = 0;
  Ref<RectTransform> strip;

  // Runs every frame because the canvas scale and the safe area can change with the window. Sizes
  // are in canvas units, pixels divided by the scale: a 75-pixel banner at scale 1.5 is 50 units
  // high.
  void LateUpdate() override {
    Canvas* canvas = gameObject().GetComponent<Canvas>();
    if (!canvas || !strip) return;
    const float scale = canvas->scaleFactor();
    strip->sizeDelta.y = scale > 0 ? heightPixels / scale : heightPixels;
    // Like a device's banner, inside the safe area: above the home indicator.
    const SafeAreaInsets in = Application::SafeArea();
    // A strip anchored at the top is pushed down by the top inset, one at the bottom is pushed up
    // by the bottom inset.
    const float edge = strip->anchorMin.y > 0.5f ? -in.top : in.bottom;
    const float units = scale > 0 ? 1 / scale : 1;
    // The strip is stretched across the canvas, so a negative width delta narrows it and the
    // offset recentres it: with insets of 60 pixels left and 0 right it is 60 pixels narrower and
    // moved 30 to the right, which leaves the left 60 free.
    strip->anchoredPosition = glm::vec2((in.left - in.right) * 0.5f, edge) * units;
    strip->sizeDelta.x = -(in.left + in.right) * units;
  }
};

// ---------------------------------------------------------------------------
// Interstitials and rewarded videos

enum class AdState { Created, Loading, Loaded, LoadFailed, Showing, Closed };

// State and reports shared by both full-screen kinds; Base supplies the interface and its events.
// An ad goes from Created through Loading to Loaded or LoadFailed, then through Showing to Closed,
// and can be loaded again from there. It must be owned by a shared_ptr, since Load and Show call
// shared_from_this.
template <class Base>
class DesktopFullScreenAd : public Base, public std::enable_shared_from_this<DesktopFullScreenAd<Base>> {
 public:
  DesktopFullScreenAd(std::string unitId, std::weak_ptr<Core> core, bool rewarded)
      : unitId_(std::move(unitId)), core_(std::move(core)), rewarded_(rewarded) {}

  const std::string& UnitId() const override { return unitId_; }

  void Load(const AdRequest&) override {
    auto core = core_.lock();
    if (!core) return;
    {
      std::lock_guard lock(mutex_);
      // A load under way or an ad on screen makes this call a no-op. Loading an ad that is already
      // loaded starts over, and IsLoaded is false until the new result.
      if (state_ == AdState::Loading || state_ == AdState::Showing) return;
      state_ = AdState::Loading;
    }
    std::weak_ptr<DesktopFullScreenAd> weak = this->shared_from_this();
    // The closure holds the ad weakly, so a pending load does not keep alive an ad the game has
    // dropped.
    core->After(core->config.loadDelaySeconds, [weak, core = core_] {
      auto self = weak.lock();
      auto c = core.lock();
      if (!self || !c) return;
      std::optional<AdError> error = c->LoadOutcome();
      {
        std::lock_guard lock(self->mutex_);
        if (self->state_ != AdState::Loading) return;
        self->state_ = error ? AdState::LoadFailed : AdState::Loaded;
      }
      // The state is already updated and the mutex released, so a handler can call IsLoaded, Show
      // or Load on this ad without deadlock.
      if (error)
        self->OnFailedToLoad.Emit(*error);
      else
        self->OnLoaded.Emit();
    });
  }

  bool IsLoaded() const override {
    std::lock_guard lock(mutex_);
    return state_ == AdState::Loaded;
  }

  bool Show() override {
    auto core = core_.lock();
    if (!core) return false;
    {
      std::lock_guard lock(mutex_);
      if (state_ != AdState::Loaded) return false;
      // Claimed under the lock, so of two simultaneous calls only one shows the ad. True means
      // accepted: the view opens later, when the main thread drains its queue.
      state_ = AdState::Showing;
    }
    std::weak_ptr<DesktopFullScreenAd> weak = this->shared_from_this();
    const float seconds = core->config.rewardedSeconds;
    MainThreadQueue::Post([weak, seconds] {
      if (auto self = weak.lock()) self->OpenView(seconds);
    });
    return true;
  }

 protected:
  // Does nothing for an interstitial; the rewarded kind overrides it because only its interface
  // has OnEarnedReward.
  virtual void EmitReward() {}

 private:
  // Main thread.
  void OpenView(float seconds) {
    auto core = core_.lock();
    if (!core) return;
    std::weak_ptr<DesktopFullScreenAd> weak = this->shared_from_this();
    // Show has already returned true, so a failure to open can only be told by a report.
    if (!Engine::Current()) {
      core->After(0, [weak] {
        if (auto self = weak.lock()) self->OnFailedToShow.Emit(AdError{1, "No window to show the ad in"});
      });
      return;
    }
    GameObject& root = RootCanvas("DesktopAdView", kFullScreenSortingOrder);
    GameObject& back = UiNode(root, "Back", {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    back.AddComponent<Image>().color = Color{0.06f, 0.06f, 0.09f, 0.97f};  // takes every press meant for the game
    auto& view = root.AddComponent<DesktopAdView>();
    view.rewarded = rewarded_;
    view.secondsLeft = seconds;
    const DesktopAdsConfig& words = core->config;
    view.config = &words;
    UiLabel(back, "Marker", {.anchorMin = {0.5f, 1}, .anchorMax = {0.5f, 1}, .position = {0, -230}, .size = {680, 80}},
            words.Text("ad_marker", "Advertisement"), 52, Color{1.0f, 0.8f, 0.25f, 1}, true);
    UiLabel(back, "Kind", {.position = {0, 120}, .size = {680, 70}},
            rewarded_ ? words.Text("ad_kind_rewarded", "Rewarded video")
                      : words.Text("ad_kind_interstitial", "Interstitial ad"),
            44, Color{1, 1, 1, 1});
    UiLabel(back, "Unit", {.position = {0, 40}, .size = {680, 50}}, unitId_, 26, Color{0.7f, 0.7f, 0.75f, 1});
    if (rewarded_)
      view.countdown = &UiLabel(back, "Countdown", {.position = {0, -60}, .size = {680, 60}}, RewardIn(words, seconds),
                                40, Color{1, 1, 1, 1});
    // Hangs from the top right corner, 40 units in from both edges. It works from the first frame,
    // also for a rewarded video, where it skips the rest.
    GameObject& closeObject = UiNode(back, "Close", {{1, 1}, {1, 1}, {1, 1}, {-40, -40}, {160, 90}});
    closeObject.AddComponent<Image>().color = Color{0.9f, 0.9f, 0.92f, 1};
    auto& close = closeObject.AddComponent<Button>();
    view.closeLabel = &UiLabel(closeObject, "Label", {.size = {160, 90}},
                               rewarded_ ? words.Text("ad_skip", "Skip") : words.Text("ad_close", "Close"), 34,
                               Color{0.1f, 0.1f, 0.12f, 1}, true);
    Ref<DesktopAdView> viewRef(&view);
    close.onClick.AddListener([viewRef] {
      if (viewRef) viewRef->Close();
    });
    view.onRewardEarned = [weak, core = core_] {
      // Queued, not emitted here, so the handler does not run inside the view's Update. When the
      // view closes afterwards, this report was queued earlier and so still precedes OnClosed.
      if (auto c = core.lock())
        c->After(0, [weak] {
          if (auto self = weak.lock()) self->EmitReward();
        });
    };
    view.onClose = [weak, core = core_] {
      auto c = core.lock();
      auto self = weak.lock();
      if (!c || !self) return;
      {
        std::lock_guard lock(self->mutex_);
        // Must come before the report: Load ignores an ad that is Showing, so an OnClosed handler
        // that loads the next ad at once would otherwise be refused.
        self->state_ = AdState::Closed;
      }
      c->After(0, [weak] {
        if (auto self = weak.lock()) self->OnClosed.Emit();
      });
    };
    root.SetActive(true);
    core->After(0, [weak] {
      if (auto self = weak.lock()) self->OnOpening.Emit();
    });
  }

  const std::string unitId_;
  std::weak_ptr<Core> core_;
  const bool rewarded_;
  mutable std::mutex mutex_;
  AdState state_ = AdState::Created;
};

class DesktopInterstitialAd final : public DesktopFullScreenAd<IInterstitialAd> {
 public:
  DesktopInterstitialAd(std::string unitId, std::weak_ptr<Core> core)
      : DesktopFullScreenAd(std::move(unitId), std::move(core), false) {}
};

class DesktopRewardedAd final : public DesktopFullScreenAd<IRewardedAd> {
 public:
  DesktopRewardedAd(std::string unitId, std::weak_ptr<Core> core)
      : DesktopFullScreenAd(std::move(unitId), std::move(core), true) {}

 protected:
  void EmitReward() override { OnEarnedReward.Emit(AdReward{"reward", 1.0}); }
};

// ---------------------------------------------------------------------------
// Banner

class DesktopBannerView final : public IBannerView, public std::enable_shared_from_this<DesktopBannerView> {
 public:
  DesktopBannerView(std::string unitId, AdPosition position, std::weak_ptr<Core> core)
      : unitId_(std::move(unitId)), position_(position), core_(std::move(core)) {}

  const std::string& UnitId() const override { return unitId_; }

  // Unlike a full-screen ad, a banner has no loading state: each call queues a load of its own
  // with its own report.
  void Load(const AdRequest&) override {
    auto core = core_.lock();
    if (!core) return;
    {
      std::lock_guard lock(mutex_);
      if (destroyed_) return;
    }
    // The density is read here, on the caller's thread, not on the report thread.
    const float height = DesktopAdsSdk::BannerPixels(core->config.bannerDp, Application::ScreenDpi());
    std::weak_ptr<DesktopBannerView> weak = shared_from_this();
    core->After(core->config.loadDelaySeconds, [weak, core = core_, height] {
      auto self = weak.lock();
      auto c = core.lock();
      if (!self || !c) return;
      std::optional<AdError> error = c->LoadOutcome();
      {
        std::lock_guard lock(self->mutex_);
        // The banner may have been destroyed during the delay; then neither event is reported.
        if (self->destroyed_) return;
        // Stored before OnLoaded, so a handler reads the right HeightInPixels. A failed load
        // leaves the earlier height, and with it a strip already on screen.
        if (!error) self->height_ = height;
      }
      if (error) {
        self->OnFailedToLoad.Emit(*error);
        return;
      }
      MainThreadQueue::Post([weak] {
        if (auto s = weak.lock()) s->SyncView();
      });
      self->OnLoaded.Emit();
    });
  }

  void Show() override { SetVisible(true); }
  void Hide() override { SetVisible(false); }

  void Destroy() override {
    {
      std::lock_guard lock(mutex_);
      if (destroyed_) return;
      // Never reset, so later calls to Load, Show and Hide do nothing. The strip itself goes when
      // the posted sync runs.
      destroyed_ = true;
    }
    PostSync();
  }

  float HeightInPixels() const override {
    std::lock_guard lock(mutex_);
    return destroyed_ ? 0.0f : height_;
  }

  ~DesktopBannerView() override {
    // The strip is a scene object: only the main thread may remove it.
    Ref<GameObject> view = view_;
    // The closure carries its own reference to the strip instead of this, which no longer exists
    // when the queue runs; shared_from_this is not usable in a destructor either.
    MainThreadQueue::Post([view] {
      if (view) GameObject::Destroy(view.get());
    });
  }

 private:
  void SetVisible(bool visible) {
    {
      std::lock_guard lock(mutex_);
      if (destroyed_ || visible_ == visible) return;
      visible_ = visible;
    }
    PostSync();
  }

  void PostSync() {
    std::weak_ptr<DesktopBannerView> weak = shared_from_this();
    MainThreadQueue::Post([weak] {
      if (auto s = weak.lock()) s->SyncView();
    });
  }

  // Main thread: the strip follows the banner's state.
  void SyncView() {
    bool show, gone;
    float height;
    {
      // Copies the state under the lock and does the scene work without it. Each sync reads the
      // current state, not that of the call that posted it, so several queued syncs end in the
      // same result.
      std::lock_guard lock(mutex_);
      // A banner is visible by default but has no height before its first successful load, so
      // nothing shows until then; a Hide before that load is remembered.
      show = visible_ && height_ > 0;
      gone = destroyed_;
      height = height_;
    }
    if (gone) {
      if (view_) GameObject::Destroy(view_.get());
      view_.reset();
      return;
    }
    auto core = core_.lock();
    // The strip is built once, at the first sync that has something to show. Without a running
    // engine nothing is built, and a later sync tries again.
    if (!view_ && show && core && Engine::Current()) {
      GameObject& root = RootCanvas("DesktopBanner", kBannerSortingOrder);
      const bool top = position_ == AdPosition::Top;
      // Anchors span the full width at y 1 for the top or y 0 for the bottom; the pivot sits on
      // the same edge, so the strip grows inward.
      const glm::vec2 edge = top ? glm::vec2{0, 1} : glm::vec2{0, 0};
      const glm::vec2 edgeMax = top ? glm::vec2{1, 1} : glm::vec2{1, 0};
      GameObject& stripObject = UiNode(root, "Strip", {edge, edgeMax, {0.5f, top ? 1.0f : 0.0f}, {0, 0}, {0, height}});
      stripObject.AddComponent<Image>().color = Color{0.93f, 0.93f, 0.95f, 1};
      UiLabel(stripObject, "Marker", {.size = {700, 40}}, core->config.Text("ad_marker", "Advertisement"), 24,
              Color{0.3f, 0.3f, 0.35f, 1});
      auto& keeper = root.AddComponent<DesktopBannerStrip>();
      keeper.strip = &RectTransform::Of(stripObject);
      root.SetActive(true);
      view_ = &root;
    }
    if (view_) {
      // A reload can bring another height, so it is passed on each time. Hiding only deactivates
      // the strip, which is kept for the next Show.
      if (auto* keeper = view_->GetComponent<DesktopBannerStrip>()) keeper->heightPixels = height;
      view_->SetActive(show);
    }
  }

  const std::string unitId_;
  const AdPosition position_;
  std::weak_ptr<Core> core_;
  mutable std::mutex mutex_;
  float height_ = 0.0f;
  bool visible_ = true;
  bool destroyed_ = false;
  Ref<GameObject> view_;  // main thread only
};

}  // namespace

// ---------------------------------------------------------------------------

DesktopAdsSdk::DesktopAdsSdk(DesktopAdsConfig config) : core_(std::make_shared<Core>(config)) {}

// Stops the reports while core_ still holds Core. Ads that outlive the SDK then fail to lock their
// weak reference: Load does nothing and Show returns false.
DesktopAdsSdk::~DesktopAdsSdk() { core_->Stop(); }

// The reference is valid as long as the SDK is.
const DesktopAdsConfig& DesktopAdsSdk::Config() const { return core_->config; }

void DesktopAdsSdk::Initialize(std::function<void()> onComplete) {
  // The callback runs as a Core task, after this call has queued it; an empty one is skipped.
  if (onComplete) core_->After(0, std::move(onComplete));
}

void DesktopAdsSdk::InitializeMediationAdapter(MediationAdapter adapter, const std::string&) {
  // Nothing to mediate on a desktop; the key stays in the configuration, out of the log.
  Log::Debug(adapter == MediationAdapter::First ? "Desktop ads: first mediation adapter ready"
                                                : "Desktop ads: second mediation adapter ready");
}

void DesktopAdsSdk::SetTestDeviceIds(const std::vector<std::string>& ids) {
  Log::Debug("Desktop ads: " + std::to_string(ids.size()) + " test devices");
}

// The requested size is ignored: the strip spans the width and takes its height from bannerDp.
std::shared_ptr<IBannerView> DesktopAdsSdk::CreateBanner(const std::string& unitId, const AdSize&,
                                                         AdPosition position) {
  return std::make_shared<DesktopBannerView>(unitId, position, core_);
}

std::shared_ptr<IInterstitialAd> DesktopAdsSdk::CreateInterstitial(const std::string& unitId) {
  return std::make_shared<DesktopInterstitialAd>(unitId, core_);
}

std::shared_ptr<IRewardedAd> DesktopAdsSdk::CreateRewarded(const std::string& unitId) {
  return std::make_shared<DesktopRewardedAd>(unitId, core_);
}

InstalledDesktopAds::InstalledDesktopAds(DesktopAdsConfig config) : sdk_(std::make_unique<DesktopAdsSdk>(config)) {
  Services::SetAds(sdk_.get());
}

InstalledDesktopAds::~InstalledDesktopAds() {
  // Leave a later installation alone.
  if (&Services::Ads() == sdk_.get()) Services::SetAds(nullptr);
  // Destroyed only after Services has let go of it, so Services does not keep a pointer to a dead
  // SDK.
  sdk_.reset();
}

}  // namespace engine
