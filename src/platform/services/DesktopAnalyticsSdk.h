#pragma once
// The desktop's analytics SDKs write what a phone would send: one JSON line per
// event ({"name": ..., "time": ...}) appended to a file in the persistent data
// folder and flushed at once, so a run that is killed keeps every event sent
// before. Safe to call from any thread.
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AnalyticsSdk.h"

namespace engine {

// An append-only file of JSON lines. With no folder given, the file sits in
// Application::PersistentDataPath() as it is at each write.
class JsonLinesFile {
 public:
  JsonLinesFile(std::string fileName, std::string folder = {});

  // Appends {"name", "time" (UTC, ISO 8601 with milliseconds), "value" when
  // given, "parameters" when there are any}. False (one warning line per run
  // of failures) when the file cannot be written.
  bool Append(const std::string& name, std::optional<float> value = std::nullopt,
              const std::vector<AnalyticsParameter>& parameters = {});
  std::string Path() const;

 private:
  const std::string fileName_;
  const std::string folder_;
  std::mutex mutex_;
  bool failing_ = false;
};

class DesktopAnalyticsSdk final : public IAnalyticsSdk {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr const char* kAppName = "default";

  explicit DesktopAnalyticsSdk(std::string folder = {});
  ~DesktopAnalyticsSdk() override;  // Waits for checks still running
  DesktopAnalyticsSdk(const DesktopAnalyticsSdk&) = delete;
  DesktopAnalyticsSdk& operator=(const DesktopAnalyticsSdk&) = delete;

  // Nothing is missing on a desktop: resolves Available, on a thread of its own
  // as the phone's SDK does.
  void CheckDependencies(std::function<void(DependencyStatus)> onDone) override;
  AnalyticsApp DefaultApp() override;  // Empty until a check has resolved
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {}) override;

  // Returns once every check started so far has run its callback.
  void WaitForChecks();
  std::string Path() const { return file_.Path(); }

 private:
  JsonLinesFile file_;
  std::atomic<bool> resolved_{false};
  std::mutex threadsMutex_;
  std::vector<std::thread> threads_;
};

}  // namespace engine
