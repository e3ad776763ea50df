#pragma once
// The game's local-notification channel, registered on every start, and the
// operations to plan a localised reminder and to take every reminder back.
#include <chrono>
#include <string>

#include "core/Singleton.h"

namespace kelvano {

class NotificationsController : public Singleton<NotificationsController> {
 public:
  static constexpr const char* ANDROID_CHANNEL_ID = "lanternfoxplay";

  void Start() override;

  // One reminder on the game's channel at `expectedBonusTime`, repeated every
  // `repeat` hours (0: once); `message` is a key of the text table. Reminders
  // planned earlier stay.
  void UpdatePlan(std::chrono::system_clock::time_point expectedBonusTime, const std::string& message, float repeat,
                  const std::string& smallIcon, const std::string& largeIcon);
  // Every notification of the game, planned or shown.
  void DeleteAllNotification();
};

}  // namespace kelvano
