#include "platform/services/DesktopNotificationService.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace engine {
namespace {

using Clock = std::chrono::system_clock;

std::string ToUtcText(Clock::time_point t) {
  const std::time_t seconds = Clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

bool FromUtcText(const std::string& text, Clock::time_point& out) {
  std::tm tm{};
  char zone = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                  &tm.tm_min, &tm.tm_sec, &zone) != 7 ||
      zone != 'Z')
    return false;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  out = Clock::from_time_t(timegm(&tm));
  return true;
}

nlohmann::json ChannelJson(const NotificationChannel& c) {
  return {{"id", c.id},
          {"name", c.name},
          {"description", c.description},
          {"importance", static_cast<int>(c.importance)},
          {"showBadge", c.showBadge}};
}

nlohmann::json PlannedJson(const DesktopNotificationService::PlannedNotification& p) {
  const Notification& n = p.notification;
  return {{"id", p.id},
          {"channel", p.channelId},
          {"title", n.title},
          {"text", n.text},
          {"smallIcon", n.smallIcon},
          {"largeIcon", n.largeIcon},
          {"number", n.number},
          {"autoCancel", n.autoCancel},
          {"fireTime", ToUtcText(n.fireTime)},
          {"repeatSeconds", n.repeatInterval.count()}};
}

}  // namespace

DesktopNotificationService::DesktopNotificationService(std::string folder) : folder_(std::move(folder)) {}

std::string DesktopNotificationService::Path() const {
  const std::string& folder = folder_.empty() ? Application::PersistentDataPath() : folder_;
  return (std::filesystem::path(folder) / kFileName).string();
}

void DesktopNotificationService::Load() {
  if (loaded_) return;
  loaded_ = true;
  const std::string path = Path();
  AtomicFile::ReadResult read = AtomicFile::Read(path);
  if (read.status == FileSystem::ReadStatus::Missing) return;
  std::string problem = read.status == FileSystem::ReadStatus::Failed ? read.error : std::string();
  if (problem.empty()) {
    try {
      const nlohmann::json doc = nlohmann::json::parse(read.data);
      for (const auto& c : doc.at("channels")) {
        NotificationChannel channel;
        channel.id = c.at("id").get<std::string>();
        channel.name = c.value("name", "");
        channel.description = c.value("description", "");
        channel.importance = static_cast<NotificationImportance>(std::clamp(c.value("importance", 3), 0, 4));
        channel.showBadge = c.value("showBadge", true);
        channels_.push_back(channel);
      }
      for (const auto& j : doc.at("scheduled")) {
        PlannedNotification p;
        p.id = j.at("id").get<int>();
        p.channelId = j.at("channel").get<std::string>();
        Notification& n = p.notification;
        n.title = j.value("title", "");
        n.text = j.value("text", "");
        n.smallIcon = j.value("smallIcon", "");
        n.largeIcon = j.value("largeIcon", "");
        n.number = j.value("number", 0);
        n.autoCancel = j.value("autoCancel", false);
        if (!FromUtcText(j.value("fireTime", ""), n.fireTime)) throw std::runtime_error("bad fire time");
        n.repeatInterval = std::chrono::seconds(std::max<long long>(0, j.value("repeatSeconds", 0LL)));
        nextId_ = std::max(nextId_, p.id + 1);
        planned_.push_back(std::move(p));
      }
    } catch (const std::exception& e) {
      problem = e.what();
      channels_.clear();
      planned_.clear();
      nextId_ = 1;
    }
  }
  if (problem.empty()) return;
  // Kept for a look, and out of the way of the next write.
  std::string error;
  std::optional<std::string> aside = AtomicFile::MoveAside(path, error);
  Log::Warning("Notifications file \"" + path + "\" is unreadable (" + problem + "); " +
               (aside ? "moved aside to \"" + *aside + "\"" : "could not move it aside: " + error));
}

void DesktopNotificationService::Save() {
  nlohmann::json doc = {{"channels", nlohmann::json::array()}, {"scheduled", nlohmann::json::array()}};
  for (const NotificationChannel& c : channels_) doc["channels"].push_back(ChannelJson(c));
  for (const PlannedNotification& p : planned_) doc["scheduled"].push_back(PlannedJson(p));
  AtomicFile::Write(Path(), doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

void DesktopNotificationService::RegisterChannel(const NotificationChannel& channel) {
  Load();
  auto it = std::find_if(channels_.begin(), channels_.end(),
                         [&](const NotificationChannel& c) { return c.id == channel.id; });
  if (it != channels_.end())
    *it = channel;
  else
    channels_.push_back(channel);
  Save();
}

int DesktopNotificationService::Schedule(const Notification& notification, const std::string& channelId) {
  Load();
  const bool known = std::any_of(channels_.begin(), channels_.end(),
                                 [&](const NotificationChannel& c) { return c.id == channelId; });
  if (!known) return -1;
  const int id = nextId_++;
  planned_.push_back({id, channelId, notification});
  Save();
  return id;
}

void DesktopNotificationService::Cancel(int id) {
  Load();
  auto it = std::find_if(planned_.begin(), planned_.end(), [&](const PlannedNotification& p) { return p.id == id; });
  if (it == planned_.end()) return;
  planned_.erase(it);
  Save();
}

void DesktopNotificationService::CancelAll() {
  Load();
  if (planned_.empty()) return;
  planned_.clear();
  Save();
}

const std::vector<NotificationChannel>& DesktopNotificationService::Channels() {
  Load();
  return channels_;
}

const std::vector<DesktopNotificationService::PlannedNotification>& DesktopNotificationService::Planned() {
  Load();
  return planned_;
}

}  // namespace engine
