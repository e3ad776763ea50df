#pragma once
// The app-events SDK: initialised once per process, one app activation per
// start, and the game paused while the SDK covers it.
#include <map>
#include <string>

#include "core/Singleton.h"
#include "platform/services/AnalyticsSdk.h"

namespace kelvano {

class FBAnalytics : public Singleton<FBAnalytics> {
 public:
  void Awake() override;
  void Start() override;

  // One app event with a value and parameters.
  void LogEvent(const std::string& description, float value,
                const std::map<std::string, engine::AnalyticsValue>& dictionary);

 private:
  static void OnInitComplete();
  static void OnHideGame(bool gameShown);
};

}  // namespace kelvano
