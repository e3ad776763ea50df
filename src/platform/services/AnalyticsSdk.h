#pragma once
// The two analytics SDKs: the event analytics SDK (level events) and the
// app-events SDK (app activation).
//
// Threads: every callback below may run on any thread, also before the call that
// started it returns. The SDK calls themselves (LogEvent included) are safe from
// any thread, since the dependency check's continuation sends an event.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// Outcome of the event analytics SDK's dependency check; only Available lets it work.
enum class DependencyStatus : int {
  Available = 0,
  Missing = 1,
  Disabled = 2,
  Invalid = 3,
  PermissionDenied = 4,
  UpdateRequired = 5,
  Updating = 6,
  Other = 7,
};

std::string_view DependencyStatusName(DependencyStatus status);  // "Available", "Missing", ...

using AnalyticsValue = std::variant<std::int64_t, double, std::string>;

struct AnalyticsParameter {
  std::string name;
  AnalyticsValue value;

  bool operator==(const AnalyticsParameter&) const = default;
};

// The SDK's default application handle; empty until the dependency check succeeded.
struct AnalyticsApp {
  std::string name;

  explicit operator bool() const { return !name.empty(); }
  const std::string& ToString() const { return name; }
};

class IAnalyticsSdk {
 public:
  virtual ~IAnalyticsSdk() = default;

  virtual void CheckDependencies(std::function<void(DependencyStatus)> onDone) = 0;  // Checks and, where it can, fixes what the SDK needs
  virtual AnalyticsApp DefaultApp() = 0;                                             // The default application handle
  virtual void LogEvent(const std::string& name,
                        const std::vector<AnalyticsParameter>& parameters = {}) = 0;  // Sends one event; accepted before the check completes
};

class IAppEventsSdk {
 public:
  virtual ~IAppEventsSdk() = default;

  virtual bool IsInitialized() const = 0;                                      // Ready for ActivateApp and LogAppEvent
  virtual void Initialize(std::function<void()> onInitComplete,
                          std::function<void(bool gameShown)> onHideGame) = 0;  // onHideGame(false) while the SDK covers the game, (true) when it gives it back
  virtual void ActivateApp() = 0;                                              // Reports one app activation
  virtual void LogAppEvent(const std::string& name, std::optional<float> value,
                           const std::vector<AnalyticsParameter>& parameters) = 0;  // One app event
};

}  // namespace engine
