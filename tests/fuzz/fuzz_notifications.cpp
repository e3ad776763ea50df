// The desktop notification service's records, read at first use; then the
// game's channel is registered and a reminder planned and cancelled, which
// writes the records back.
#include <algorithm>
#include <chrono>

#include "fuzz/FuzzSupport.h"
#include "platform/services/DesktopNotificationService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  fuzzing::MemoryFileSystem fs;
  engine::DesktopNotificationService service(fuzzing::kDataFolder);
  fs.files[service.Path()] = fuzzing::Bytes(data, size);
  const std::vector<engine::DesktopNotificationService::PlannedNotification> before = service.Planned();
  engine::NotificationChannel channel;
  channel.id = "lanternfoxplay";
  channel.name = "Default Channel";
  service.RegisterChannel(channel);
  engine::Notification reminder;
  reminder.title = "Kelvano";
  reminder.fireTime = std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 60));
  const int id = service.Schedule(reminder, channel.id);
  // A new plan gets an id of its own, or cancelling it would cancel another.
  if (id <= 0 || std::any_of(before.begin(), before.end(), [id](const auto& p) { return p.id == id; }))
    __builtin_trap();
  service.Cancel(id);
  engine::DesktopNotificationService reread(fuzzing::kDataFolder);
  if (reread.Planned().size() != before.size()) __builtin_trap();
  return 0;
}
