/*
 * Stands in for haptics, notifications, the URL opener and two event SDKs by recording calls and
 * returning scripted answers. The first three take no lock and suit a single thread. The two SDK
 * fakes guard their state with a mutex, since reports may arrive on a worker. Their callbacks wait
 * in a queue until the test completes them, or are answered at once when an automatic result is
 * set. Either way the needed state is copied or swapped out under the lock, and callbacks run
 * after its release.
 */
#include "doubles/FakeServices.h"

#include <algorithm>

namespace engine {

// --- haptics --------------------------------------------------------------------

int FakeHapticsService::Count(FakeHapticCall::Kind kind) const {
  return static_cast<int>(
      std::count_if(calls_.begin(), calls_.end(), [kind](const FakeHapticCall& c) { return c.kind == kind; }));
}

std::vector<HapticType> FakeHapticsService::Pulses() const {
  std::vector<HapticType> out;
  for (const FakeHapticCall& c : calls_)
    if (c.kind == FakeHapticCall::Kind::Pulse) out.push_back(c.type);
  return out;
}

// --- notifications ----------------------------------------------------------------

bool FakeNotificationService::Registered(const std::string& channelId) const {
  return std::any_of(channels_.begin(), channels_.end(),
                     [&](const NotificationChannel& c) { return c.id == channelId; });
}

// An unregistered channel yields -1, uses up no id and records nothing. Otherwise scheduled_ keeps
// the full history, while pending_ holds only the ids not yet cancelled.
int FakeNotificationService::Schedule(const Notification& notification, const std::string& channelId) {
  if (!Registered(channelId)) return -1;
  int id = nextId_++;
  scheduled_.push_back({id, channelId, notification});
  pending_.insert(id);
  return id;
}

// The id is recorded even if it was never scheduled; erasing an unknown id does nothing.
void FakeNotificationService::Cancel(int id) {
  cancelledIds_.push_back(id);
  pending_.erase(id);
}

void FakeNotificationService::CancelAll() {
  ++cancelAllCalls_;
  pending_.clear();
}

// Filters the history instead of walking pending_, which keeps scheduling order: after A, B and C
// with B cancelled, the result is A, C.
std::vector<FakeScheduledNotification> FakeNotificationService::Pending() const {
  std::vector<FakeScheduledNotification> out;
  for (const auto& s : scheduled_)
    if (pending_.contains(s.id)) out.push_back(s);
  return out;
}

// Also forgets the channels, so Schedule returns -1 until they are registered again. nextId_
// carries on, so old ids are not reused.
void FakeNotificationService::ClearRecords() {
  channels_.clear();
  scheduled_.clear();
  pending_.clear();
  cancelledIds_.clear();
  cancelAllCalls_ = 0;
}

// --- URL opener -------------------------------------------------------------------

bool FakeUrlOpener::Open(const std::string& url) {
  // Both conditions must hold: a non-web URL is refused even when the system accepts. Refused
  // requests are recorded too, with handed false.
  bool handed = IsWebUrl(url) && systemAccepts_;
  requests_.push_back({url, handed});
  return handed;
}

std::vector<std::string> FakeUrlOpener::Opened() const {
  std::vector<std::string> out;
  for (const auto& r : requests_)
    if (r.handed) out.push_back(r.url);
  return out;
}

// --- event analytics SDK ----------------------------------------------------------

void FakeAnalyticsSdk::CheckDependencies(std::function<void(DependencyStatus)> onDone) {
  std::optional<DependencyStatus> status;
  FakeReportThread thread;
  {
    std::lock_guard lock(mutex_);
    ++checks_;
    status = autoStatus_;
    thread = thread_;
    // Without an automatic status the callback waits for CompleteDependencyCheck. The move happens
    // only on this path, which returns, so onDone is still intact for the delivery below.
    if (!status) {
      pending_.push_back(std::move(onDone));
      return;
    }
  }
  if (onDone) DeliverFakeReport(thread, [&] { onDone(*status); });
}

AnalyticsApp FakeAnalyticsSdk::DefaultApp() {
  std::lock_guard lock(mutex_);
  return app_;
}

// Keeps the caller's thread id, so a test can check which thread logged the event.
void FakeAnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  std::lock_guard lock(mutex_);
  events_.push_back({name, parameters, std::this_thread::get_id()});
}

void FakeAnalyticsSdk::SetReportThread(FakeReportThread thread) {
  std::lock_guard lock(mutex_);
  thread_ = thread;
}

// Affects later checks only; those already waiting still need CompleteDependencyCheck.
void FakeAnalyticsSdk::SetAutoStatus(std::optional<DependencyStatus> status) {
  std::lock_guard lock(mutex_);
  autoStatus_ = status;
}

void FakeAnalyticsSdk::CompleteDependencyCheck(DependencyStatus status) {
  std::vector<std::function<void(DependencyStatus)>> waiting;
  FakeReportThread thread;
  {
    std::lock_guard lock(mutex_);
    // Takes the whole queue, so each waiting callback runs once and all get the same status. A
    // check that is queued from inside a callback waits for the next completion.
    waiting.swap(pending_);
    thread = thread_;
  }
  // Callbacks run without the lock: they log events through this same SDK.
  DeliverFakeReport(thread, [&] {
    for (auto& done : waiting)
      if (done) done(status);
  });
}

void FakeAnalyticsSdk::SetDefaultApp(AnalyticsApp app) {
  std::lock_guard lock(mutex_);
  app_ = std::move(app);
}

int FakeAnalyticsSdk::DependencyChecks() const {
  std::lock_guard lock(mutex_);
  return checks_;
}

int FakeAnalyticsSdk::PendingChecks() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(pending_.size());
}

std::vector<FakeAnalyticsEvent> FakeAnalyticsSdk::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<std::string> FakeAnalyticsSdk::EventNames() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& e : events_) out.push_back(e.name);
  return out;
}

// Resets only the count and the events. Waiting checks, the automatic status and the default app
// stay.
void FakeAnalyticsSdk::ClearRecords() {
  std::lock_guard lock(mutex_);
  checks_ = 0;
  events_.clear();
}

// --- app-events SDK ---------------------------------------------------------------

bool FakeAppEventsSdk::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

// Completion callbacks pile up over repeated calls, but onHideGame_ is replaced, so only the
// newest one receives ReportGameShown.
void FakeAppEventsSdk::Initialize(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
  std::optional<bool> autoInit;
  {
    std::lock_guard lock(mutex_);
    ++initializeCalls_;
    onHideGame_ = std::move(onHideGame);
    pending_.push_back(std::move(onInitComplete));
    autoInit = autoInitialize_;
  }
  // Tests whether a result is set, not its value: an automatic false still completes the call,
  // leaving IsInitialized false. This must follow the locked block because CompleteInitialize
  // takes the same mutex.
  if (autoInit) CompleteInitialize(*autoInit);
}

void FakeAppEventsSdk::ActivateApp() {
  std::lock_guard lock(mutex_);
  ++activateCalls_;
}

void FakeAppEventsSdk::LogAppEvent(const std::string& name, std::optional<float> value,
                                   const std::vector<AnalyticsParameter>& parameters) {
  std::lock_guard lock(mutex_);
  appEvents_.push_back({name, value, parameters});
}

void FakeAppEventsSdk::SetReportThread(FakeReportThread thread) {
  std::lock_guard lock(mutex_);
  thread_ = thread;
}

// Flips the flag only; waiting callbacks stay queued until CompleteInitialize.
void FakeAppEventsSdk::SetInitialized(bool initialized) {
  std::lock_guard lock(mutex_);
  initialized_ = initialized;
}

void FakeAppEventsSdk::SetAutoInitialize(std::optional<bool> success) {
  std::lock_guard lock(mutex_);
  autoInitialize_ = success;
}

// The callbacks run on failure as well and receive no result, so they have to ask IsInitialized.
// The flag is set before delivery for that reason.
void FakeAppEventsSdk::CompleteInitialize(bool success) {
  std::vector<std::function<void()>> waiting;
  FakeReportThread thread;
  {
    std::lock_guard lock(mutex_);
    initialized_ = success;
    waiting.swap(pending_);
    thread = thread_;
  }
  DeliverFakeReport(thread, [&] {
    for (auto& done : waiting)
      if (done) done();
  });
}

// Copies the callback instead of taking it, so a test can report repeatedly. Does nothing until
// Initialize has supplied one.
void FakeAppEventsSdk::ReportGameShown(bool shown) {
  std::function<void(bool)> report;
  FakeReportThread thread;
  {
    std::lock_guard lock(mutex_);
    report = onHideGame_;
    thread = thread_;
  }
  if (report) DeliverFakeReport(thread, [&] { report(shown); });
}

int FakeAppEventsSdk::InitializeCalls() const {
  std::lock_guard lock(mutex_);
  return initializeCalls_;
}

int FakeAppEventsSdk::ActivateCalls() const {
  std::lock_guard lock(mutex_);
  return activateCalls_;
}

std::vector<FakeAppEvent> FakeAppEventsSdk::AppEvents() const {
  std::lock_guard lock(mutex_);
  return appEvents_;
}

// Keeps the initialized flag, the waiting callbacks and the hide-game callback, so a test can
// clear the counts halfway through and carry on.
void FakeAppEventsSdk::ClearRecords() {
  std::lock_guard lock(mutex_);
  initializeCalls_ = 0;
  activateCalls_ = 0;
  appEvents_.clear();
}

}  // namespace engine
