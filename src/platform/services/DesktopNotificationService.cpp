/*
 * Keeps notification channels and planned notifications in memory and mirrors them to a JSON file.
 * Public calls that read or change the lists load the file first, because a save rewrites it whole
 * from memory and would otherwise wipe earlier plans. Loading is all or nothing: one bad record
 * discards everything read, and the file is moved aside with a warning. Nothing here takes a lock,
 * so calls must not overlap between threads.
 */
#include "platform/services/DesktopNotificationService.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <limits>
#include <stdexcept>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"

namespace engine {
namespace {

using Clock = std::chrono::system_clock;

// Fractions of a second are dropped, so a fire time read back can differ from the scheduled one by
// less than a second.
std::string ToUtcText(Clock::time_point t) {
  const std::time_t seconds = Clock::to_time_t(t);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec);
  return text;
}

// Only the form ToUtcText writes, and only times the clock can hold: a date
// that the calendar would carry over ("2030-02-31") or a year past the
// clock's range (it ends in 2262) is refused, not shifted.
bool FromUtcText(const std::string& text, Clock::time_point& out) {
  std::tm tm{};
  char zone = 0;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                  &tm.tm_min, &tm.tm_sec, &zone) != 7 ||
      zone != 'Z')
    return false;
  // std::tm counts years from 1900 and months from 0, so 2030-02 becomes 130 and 1.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  const std::time_t seconds = timegm(&tm);
  using std::chrono::duration_cast;
  // Checked in whole seconds before from_time_t, whose conversion to the clock's finer ticks could
  // overflow.
  const auto limit = duration_cast<std::chrono::seconds>(Clock::time_point::max().time_since_epoch()).count();
  if (seconds >= limit || seconds <= -limit) return false;
  out = Clock::from_time_t(seconds);
  // timegm turns 2030-02-31 into 2030-03-03, which no longer matches the input. The comparison
  // also refuses text after the Z, which sscanf leaves unread, and numbers without their leading
  // zeros.
  return ToUtcText(out) == text;
}

// Thrown by the field readers below and caught in Load, where its message becomes the reason in
// the warning.
struct Unreadable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The fallback is returned without a range check, so a caller can pass one outside min..max to
// recognise an absent key, as Load does for a plan's id.
template <class Int>
Int IntegerField(const nlohmann::json& record, const char* key, Int fallback, Int min, Int max) {
  auto it = record.find(key);
  if (it == record.end()) return fallback;
  const std::optional<Int> v = JsonInteger<Int>(*it);
  if (!v || *v < min || *v > max)
    throw Unreadable(std::string(key) + " must be a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max));
  return *v;
}

// An absent optional field reads as empty text, but a present one of another type is refused even
// when optional.
std::string TextField(const nlohmann::json& record, const char* key, bool required = false) {
  auto it = record.find(key);
  if (it == record.end() && !required) return {};
  if (it == record.end() || !it->is_string()) throw Unreadable(std::string(key) + " must be a text");
  return it->get<std::string>();
}

bool BoolField(const nlohmann::json& record, const char* key, bool fallback) {
  auto it = record.find(key);
  if (it == record.end()) return fallback;
  if (!it->is_boolean()) throw Unreadable(std::string(key) + " must be true or false");
  return it->get<bool>();
}

// The result refers into doc, which must outlive it.
const nlohmann::json& ListField(const nlohmann::json& doc, const char* key) {
  auto it = doc.find(key);
  if (it == doc.end() || !it->is_array()) throw Unreadable(std::string(key) + " must be a list");
  return *it;
}

// A lookup in a non-object finds nothing, so without this check a stray number in a list would
// look like a record with its fields missing.
const nlohmann::json& Record(const nlohmann::json& v) {
  if (!v.is_object()) throw Unreadable("a record is not an object");
  return v;
}

nlohmann::json ChannelJson(const NotificationChannel& c) {
  return {{"id", c.id},
          {"name", c.name},
          {"description", c.description},
          {"importance", static_cast<int>(c.importance)},
          {"showBadge", c.showBadge}};
}

// The keys here and in ChannelJson must match those Load reads; a renamed optional key would
// silently load as its default.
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

// The flag is set before reading, so the file is tried once per object, even when it turns out
// unreadable. A missing file is the normal first run and leaves both lists empty.
void DesktopNotificationService::Load() {
  if (loaded_) return;
  loaded_ = true;
  const std::string path = Path();
  // A write cut short by a kill leaves its temporary file; it never holds the truth.
  AtomicFile::RemoveLeftovers(path);
  AtomicFile::ReadResult read = AtomicFile::Read(path);
  if (read.status == FileSystem::ReadStatus::Missing) return;
  std::string problem = read.status == FileSystem::ReadStatus::Failed ? read.error : std::string();
  if (problem.empty()) {
    try {
      std::optional<nlohmann::json> doc = ParseJson(read.data, problem);
      if (!doc) throw Unreadable("not JSON: " + problem);
      if (!doc->is_object()) throw Unreadable("not a JSON object");
      // Both lists must be present, even if empty; Save writes them both every time.
      for (const auto& item : ListField(*doc, "channels")) {
        const nlohmann::json& c = Record(item);
        NotificationChannel channel;
        channel.id = TextField(c, "id", true);
        channel.name = TextField(c, "name");
        channel.description = TextField(c, "description");
        // The 0 to 4 range is checked before the cast, so no other number in the file becomes an
        // importance.
        channel.importance = static_cast<NotificationImportance>(IntegerField(c, "importance", 3, 0, 4));
        channel.showBadge = BoolField(c, "showBadge", true);
        channels_.push_back(channel);
      }
      for (const auto& item : ListField(*doc, "scheduled")) {
        const nlohmann::json& j = Record(item);
        PlannedNotification p;
        // Zero lies below the allowed minimum, so it can only mean that the key is absent.
        p.id = IntegerField(j, "id", 0, 1, std::numeric_limits<int>::max());
        if (p.id == 0) throw Unreadable("id is missing");
        p.channelId = TextField(j, "channel", true);
        Notification& n = p.notification;
        n.title = TextField(j, "title");
        n.text = TextField(j, "text");
        n.smallIcon = TextField(j, "smallIcon");
        n.largeIcon = TextField(j, "largeIcon");
        n.number = IntegerField(j, "number", 0, 0, std::numeric_limits<int>::max());
        n.autoCancel = BoolField(j, "autoCancel", false);
        if (!FromUtcText(TextField(j, "fireTime", true), n.fireTime)) throw Unreadable("bad fire time");
        // Read as long long because the limit, 3,162,240,000 seconds, does not fit a 32-bit int.
        n.repeatInterval = std::chrono::seconds(IntegerField<long long>(j, "repeatSeconds", 0, 0, kMaxRepeatSeconds));
        // Keeps the counter above every loaded id: plans 3 and 7 leave it at 8. Adding 1LL widens
        // the sum, so the largest int does not overflow.
        nextId_ = std::max<long long>(nextId_, p.id + 1LL);
        planned_.push_back(std::move(p));
      }
      problem.clear();
    } catch (const Unreadable& e) {
      problem = e.what();
      // Records read before the bad one are dropped too, and the counter restarts with them.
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

int DesktopNotificationService::NextId() {
  // Ids grow, so a late Cancel cannot hit a newer plan; once the top id has
  // been given out the smallest free one is used.
  if (nextId_ <= std::numeric_limits<int>::max()) return static_cast<int>(nextId_++);
  std::vector<int> ids;
  for (const PlannedNotification& p : planned_) ids.push_back(p.id);
  std::sort(ids.begin(), ids.end());
  int id = 1;
  // With 1, 2 and 4 taken, id steps to 2, then 3, and 4 ends the loop, giving 3. With no plans the
  // answer is 1.
  for (int taken : ids) {
    if (taken > id) break;
    if (taken == id) ++id;
  }
  return id;
}

void DesktopNotificationService::Save() {
  nlohmann::json doc = {{"channels", nlohmann::json::array()}, {"scheduled", nlohmann::json::array()}};
  for (const NotificationChannel& c : channels_) doc["channels"].push_back(ChannelJson(c));
  for (const PlannedNotification& p : planned_) doc["scheduled"].push_back(PlannedJson(p));
  // Text that is not valid UTF-8 is written with replacement characters; by default dump would
  // throw.
  AtomicFile::Write(Path(), doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

// A known id is replaced in place, so the channel keeps its position in the list.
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

// Returns -1 for an unregistered channel and plans nothing. Real ids start at 1, so the two cannot
// be confused.
int DesktopNotificationService::Schedule(const Notification& notification, const std::string& channelId) {
  Load();
  const bool known = std::any_of(channels_.begin(), channels_.end(),
                                 [&](const NotificationChannel& c) { return c.id == channelId; });
  if (!known) return -1;
  const int id = NextId();
  planned_.push_back({id, channelId, notification});
  Save();
  return id;
}

// An unknown id changes nothing and causes no write.
void DesktopNotificationService::Cancel(int id) {
  Load();
  auto it = std::find_if(planned_.begin(), planned_.end(), [&](const PlannedNotification& p) { return p.id == id; });
  if (it == planned_.end()) return;
  planned_.erase(it);
  Save();
}

// Channels stay, and so does the id counter: after plans 1 to 3 are cancelled, the next one gets
// 4.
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

// This is the live list, not a copy: a later Schedule or Cancel can invalidate references and
// iterators into it.
const std::vector<DesktopNotificationService::PlannedNotification>& DesktopNotificationService::Planned() {
  Load();
  return planned_;
}

}  // namespace engine
