#pragma once
// Recording fakes of the small services and the two analytics SDKs. The SDK
// fakes are thread-safe and deliver their callbacks where the test says
// (FakeReportThread), when the test says.
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "doubles/FakeReportThread.h"
#include "platform/services/AnalyticsSdk.h"
#include "platform/services/HapticsService.h"
#include "platform/services/NotificationService.h"
#include "platform/services/ToastService.h"
#include "platform/services/UrlOpener.h"

namespace engine {

// --- haptics --------------------------------------------------------------------

struct FakeHapticCall {
  enum class Kind { Prepare, Release, Default, Vibrate, Pulse };
  Kind kind;
  HapticType type = HapticType::Selection;  // Pulses only
  bool fallbackToVibrate = false;           // Pulses only
  HapticStrength strength = HapticStrength::Strong;  // Vibrations and pulses
  std::vector<int> pattern;  // What a phone's motor would do for it (VibrationPattern and its siblings)
};

class FakeHapticsService final : public IHapticsService {
 public:
  void Prepare() override { calls_.push_back({FakeHapticCall::Kind::Prepare}); }
  void Release() override { calls_.push_back({FakeHapticCall::Kind::Release}); }
  void VibrateDefault(HapticStrength strength) override {
    calls_.push_back(
        {FakeHapticCall::Kind::Default, HapticType::Selection, false, strength, DefaultVibrationPattern(strength)});
  }
  void Vibrate(HapticStrength strength) override {
    calls_.push_back(
        {FakeHapticCall::Kind::Vibrate, HapticType::Selection, false, strength, PlainVibrationPattern(strength)});
  }
  void Pulse(HapticType type, bool fallback, HapticStrength strength) override {
    calls_.push_back({FakeHapticCall::Kind::Pulse, type, fallback, strength, VibrationPattern(type, strength)});
  }

  const std::vector<FakeHapticCall>& Calls() const { return calls_; }  // In call order
  int Count(FakeHapticCall::Kind kind) const;
  std::vector<HapticType> Pulses() const;                              // Types of the pulses, in order
  void ClearRecords() { calls_.clear(); }

 private:
  std::vector<FakeHapticCall> calls_;
};

// --- toast ------------------------------------------------------------------------

class FakeToastService final : public IToastService {
 public:
  void Show(std::string_view text) override { texts_.emplace_back(text); }

  const std::vector<std::string>& Texts() const { return texts_; }  // Every shown text, in order
  void ClearRecords() { texts_.clear(); }

 private:
  std::vector<std::string> texts_;
};

// --- notifications ----------------------------------------------------------------

struct FakeScheduledNotification {
  int id;
  std::string channelId;
  Notification notification;
};

// Refuses notifications on channels never registered, as a device does.
class FakeNotificationService final : public INotificationService {
 public:
  void RegisterChannel(const NotificationChannel& channel) override { channels_.push_back(channel); }
  int Schedule(const Notification& notification, const std::string& channelId) override;
  void Cancel(int id) override;
  void CancelAll() override;

  const std::vector<NotificationChannel>& Channels() const { return channels_; }            // Every registration, repeats included
  const std::vector<FakeScheduledNotification>& Scheduled() const { return scheduled_; }    // Every accepted Schedule, in order
  std::vector<FakeScheduledNotification> Pending() const;                                  // Scheduled and not cancelled since
  const std::vector<int>& CancelledIds() const { return cancelledIds_; }
  int CancelAllCalls() const { return cancelAllCalls_; }
  void ClearRecords();

 private:
  bool Registered(const std::string& channelId) const;

  std::vector<NotificationChannel> channels_;
  std::vector<FakeScheduledNotification> scheduled_;
  std::set<int> pending_;
  std::vector<int> cancelledIds_;
  int cancelAllCalls_ = 0;
  int nextId_ = 1;
};

// --- URL opener -------------------------------------------------------------------

struct FakeUrlRequest {
  std::string url;
  bool handed;  // What Open returned
};

// Refuses what IsWebUrl rejects; takes the rest unless told the system refuses.
class FakeUrlOpener final : public IUrlOpener {
 public:
  bool Open(const std::string& url) override;

  void SetSystemAccepts(bool accepts) { systemAccepts_ = accepts; }   // False: as if no browser took it
  const std::vector<FakeUrlRequest>& Requests() const { return requests_; }
  std::vector<std::string> Opened() const;                            // Addresses handed to the system, in order
  void ClearRecords() { requests_.clear(); }

 private:
  bool systemAccepts_ = true;
  std::vector<FakeUrlRequest> requests_;
};

// --- event analytics SDK ----------------------------------------------------------

struct FakeAnalyticsEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;
  std::thread::id thread;  // Who sent it
};

class FakeAnalyticsSdk final : public IAnalyticsSdk {
 public:
  void CheckDependencies(std::function<void(DependencyStatus)> onDone) override;
  AnalyticsApp DefaultApp() override;
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override;

  void SetReportThread(FakeReportThread thread);                  // Where CompleteDependencyCheck runs the callbacks
  void SetAutoStatus(std::optional<DependencyStatus> status);     // Set: each check completes at once with it; empty: waits for the test
  void CompleteDependencyCheck(DependencyStatus status);          // Completes every check still waiting
  void SetDefaultApp(AnalyticsApp app);                           // The handle DefaultApp returns ("default" at start)
  int DependencyChecks() const;                                   // CheckDependencies calls so far
  int PendingChecks() const;
  std::vector<FakeAnalyticsEvent> Events() const;                 // In the order the SDK received them
  std::vector<std::string> EventNames() const;
  void ClearRecords();

 private:
  mutable std::mutex mutex_;
  FakeReportThread thread_ = FakeReportThread::Caller;
  std::optional<DependencyStatus> autoStatus_;
  std::vector<std::function<void(DependencyStatus)>> pending_;
  AnalyticsApp app_{"default"};
  int checks_ = 0;
  std::vector<FakeAnalyticsEvent> events_;
};

// --- app-events SDK ---------------------------------------------------------------

struct FakeAppEvent {
  std::string name;
  std::optional<float> value;
  std::vector<AnalyticsParameter> parameters;
};

class FakeAppEventsSdk final : public IAppEventsSdk {
 public:
  bool IsInitialized() const override;
  void Initialize(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, std::optional<float> value,
                   const std::vector<AnalyticsParameter>& parameters) override;

  void SetReportThread(FakeReportThread thread);
  void SetInitialized(bool initialized);                // State before any Initialize (already up from an earlier start)
  void SetAutoInitialize(std::optional<bool> success);  // Set: Initialize completes at once with it; empty: waits for the test
  void CompleteInitialize(bool success);                // Marks the SDK up (or not) and runs the waiting completion callbacks
  void ReportGameShown(bool shown);                     // Runs the hide-game callback of the last Initialize
  int InitializeCalls() const;
  int ActivateCalls() const;
  std::vector<FakeAppEvent> AppEvents() const;
  void ClearRecords();

 private:
  mutable std::mutex mutex_;
  FakeReportThread thread_ = FakeReportThread::Caller;
  std::optional<bool> autoInitialize_;
  bool initialized_ = false;
  std::vector<std::function<void()>> pending_;
  std::function<void(bool)> onHideGame_;
  int initializeCalls_ = 0;
  int activateCalls_ = 0;
  std::vector<FakeAppEvent> appEvents_;
};

}  // namespace engine
