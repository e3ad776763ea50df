#pragma once
// The desktop's notification service shows nothing; it keeps what a phone's
// system would keep, the registered channels and the planned notifications, in
// "notifications.json" in the persistent data folder. The file is read on
// first use, so plans survive restarts as they do on a device, and rewritten
// whole (atomically) after every change.
#include <map>
#include <string>
#include <vector>

#include "platform/services/NotificationService.h"

namespace engine {

class DesktopNotificationService final : public INotificationService {
 public:
  static constexpr const char* kFileName = "notifications.json";
  // Longest repeat interval a record may hold: a hundred years.
  static constexpr long long kMaxRepeatSeconds = 100LL * 366 * 24 * 3600;

  struct PlannedNotification {
    int id = 0;
    std::string channelId;
    Notification notification;
  };

  // With no folder given: Application::PersistentDataPath() at first use.
  explicit DesktopNotificationService(std::string folder = {});

  void RegisterChannel(const NotificationChannel& channel) override;
  int Schedule(const Notification& notification, const std::string& channelId) override;
  void Cancel(int id) override;
  void CancelAll() override;

  const std::vector<NotificationChannel>& Channels();  // In the order first registered
  const std::vector<PlannedNotification>& Planned();   // Not cancelled yet, in the order planned
  std::string Path() const;

 private:
  void Load();
  void Save();
  int NextId();

  std::string folder_;
  bool loaded_ = false;
  std::vector<NotificationChannel> channels_;
  std::vector<PlannedNotification> planned_;
  long long nextId_ = 1;  // wider than an id, so the top id can be given out once
};

}  // namespace engine
