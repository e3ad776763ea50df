#include "platform/services/DesktopAppEventsSdk.h"

namespace engine {

DesktopAppEventsSdk::DesktopAppEventsSdk(std::string folder) : file_(kFileName, std::move(folder)) {}

// Nothing to wait for on a desktop, and nothing ever covers the game, so the
// hide-game callback is never called.
void DesktopAppEventsSdk::Initialize(std::function<void()> onInitComplete, std::function<void(bool)>) {
  initialized_ = true;
  if (onInitComplete) onInitComplete();
}

void DesktopAppEventsSdk::ActivateApp() { file_.Append(kActivateEvent); }

void DesktopAppEventsSdk::LogAppEvent(const std::string& name, std::optional<float> value,
                                      const std::vector<AnalyticsParameter>& parameters) {
  file_.Append(name, value, parameters);
}

}  // namespace engine
