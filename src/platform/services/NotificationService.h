#pragma once
// Local notifications: reminders the system shows while the game is closed.
#include <chrono>
#include <string>

namespace engine {

// Numbered as the platform's importance levels; do not renumber.
enum class NotificationImportance : int { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
  std::string id;                                               // Stable key; registering it again updates the channel
  std::string name;                                             // Shown in the system settings
  std::string description;                                      // Shown in the system settings
  NotificationImportance importance = NotificationImportance::Default;
  bool showBadge = true;                                        // Badge on the app icon while a notification is shown
};

struct Notification {
  std::string title;
  std::string text;
  std::string smallIcon;                                        // Icon resource ids; empty = the app's own
  std::string largeIcon;
  int number = 0;                                               // Count shown with the badge; 0 = none
  bool autoCancel = false;                                      // Dismissed when tapped
  std::chrono::system_clock::time_point fireTime;               // When it is first shown
  std::chrono::seconds repeatInterval{0};                       // Shown again after each interval; 0 = once
};

class INotificationService {
 public:
  virtual ~INotificationService() = default;

  virtual void RegisterChannel(const NotificationChannel& channel) = 0;                      // Creates or updates the channel
  virtual int Schedule(const Notification& notification, const std::string& channelId) = 0;  // Id for Cancel; -1 when the channel was never registered
  virtual void Cancel(int id) = 0;                                                           // Scheduled or shown; unknown ids are ignored
  virtual void CancelAll() = 0;                                                              // Every notification of the app, scheduled or shown
};

}  // namespace engine
