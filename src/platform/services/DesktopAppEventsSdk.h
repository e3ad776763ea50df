#pragma once
// The desktop's app-events SDK: up at once, never covers the game, and writes
// activations ("ActivateApp") and app events as JSON lines to "app_events.jsonl"
// in the persistent data folder.
#include <atomic>

#include "platform/services/AnalyticsSdk.h"
#include "platform/services/DesktopAnalyticsSdk.h"

namespace engine {

class DesktopAppEventsSdk final : public IAppEventsSdk {
 public:
  static constexpr const char* kFileName = "app_events.jsonl";
  static constexpr const char* kActivateEvent = "ActivateApp";

  explicit DesktopAppEventsSdk(std::string folder = {});

  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> onInitComplete, std::function<void(bool gameShown)> onHideGame) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, std::optional<float> value,
                   const std::vector<AnalyticsParameter>& parameters) override;

  std::string Path() const { return file_.Path(); }

 private:
  JsonLinesFile file_;
  std::atomic<bool> initialized_{false};
};

}  // namespace engine
