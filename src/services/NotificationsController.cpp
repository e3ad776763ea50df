#include "services/NotificationsController.h"

#include <cmath>

#include "localization/DLocalizationManager.h"
#include "platform/Application.h"
#include "platform/services/Services.h"

namespace kelvano {

void NotificationsController::Start() {
  // Registered again on every start: that is how a changed name or importance reaches the device.
  engine::NotificationChannel channel;
  channel.id = ANDROID_CHANNEL_ID;
  channel.name = "Default Channel";
  channel.description = "Generic Notifications";
  channel.importance = engine::NotificationImportance::High;
  channel.showBadge = true;
  engine::Services::Notifications().RegisterChannel(channel);
}

void NotificationsController::UpdatePlan(std::chrono::system_clock::time_point expectedBonusTime,
                                         const std::string& message, float repeat, const std::string& smallIcon,
                                         const std::string& largeIcon) {
  engine::Notification n;
  n.title = engine::Application::ProductName();
  n.text = DLocalizationManager::Instance().GetLocalText(message);
  n.smallIcon = smallIcon;
  n.largeIcon = largeIcon;
  n.number = 1;
  n.autoCancel = true;
  n.fireTime = expectedBonusTime;
  // A negative or broken interval would make the reminder fire in a loop.
  const double seconds = std::isfinite(repeat) && repeat > 0 ? std::round(repeat * 3600.0) : 0.0;
  n.repeatInterval = std::chrono::seconds(static_cast<long long>(seconds));
  engine::Services::Notifications().Schedule(n, ANDROID_CHANNEL_ID);
}

void NotificationsController::DeleteAllNotification() { engine::Services::Notifications().CancelAll(); }

}  // namespace kelvano
