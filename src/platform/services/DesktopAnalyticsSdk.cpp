/*
 * Appends each analytics event to a file as one line of JSON and answers dependency checks after
 * the asking call has returned. An event goes through LogEvent to the file object, which builds
 * the whole line first and takes its lock only to write. A check sets a shared atomic flag, and
 * the default app stays empty until that flag is set. On native builds each check runs on a stored
 * thread, and destruction waits for those threads.
 */
#include "platform/services/DesktopAnalyticsSdk.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Log.h"

namespace engine {
namespace {

// One clock reading supplies both parts, so the seconds and the milliseconds cannot come from
// different instants. A count of 1700000000123 ms gives .123.
std::string UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const long long ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return text;
}

nlohmann::json ToJson(const AnalyticsValue& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

}  // namespace

JsonLinesFile::JsonLinesFile(std::string fileName, std::string folder)
    : fileName_(std::move(fileName)), folder_(std::move(folder)) {}

std::string JsonLinesFile::Path() const {
  const std::string& folder = folder_.empty() ? Application::PersistentDataPath() : folder_;
  return (std::filesystem::path(folder) / fileName_).string();
}

bool JsonLinesFile::Append(const std::string& name, std::optional<float> value,
                           const std::vector<AnalyticsParameter>& parameters) {
  nlohmann::json line = {{"name", name}, {"time", UtcNow()}};
  if (value) line["value"] = *value;
  if (!parameters.empty()) {
    nlohmann::json params = nlohmann::json::object();
    // A repeated parameter name overwrites the earlier one, so the last value wins.
    for (const AnalyticsParameter& p : parameters) params[p.name] = ToJson(p.value);
    line["parameters"] = std::move(params);
  }
  // Names come from the game, but a replacement character is better than a
  // line the reader cannot parse.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  // Held through the write, so lines from two threads cannot mix; it also guards failing_.
  std::lock_guard lock(mutex_);
  const std::string path = Path();
  std::ofstream out(path, std::ios::app | std::ios::binary);
  // Flushing before the test below lets a failed write show in the stream's state, not just a
  // failed open.
  if (out) out << text << std::flush;
  if (!out) {
    if (!failing_) Log::Warning("Analytics event not recorded: cannot write \"" + path + "\"");
    failing_ = true;
    return false;
  }
  failing_ = false;
  return true;
}

DesktopAnalyticsSdk::DesktopAnalyticsSdk(std::string folder) : file_(kFileName, std::move(folder)) {}

DesktopAnalyticsSdk::~DesktopAnalyticsSdk() { WaitForChecks(); }

void DesktopAnalyticsSdk::CheckDependencies(std::function<void(DependencyStatus)> onDone) {
#ifdef __EMSCRIPTEN__
  // A browser page has no threads: the check resolves on a zero-delay timer,
  // still after this call returns, as on a phone.
  auto* pending = new std::function<void(DependencyStatus)>(std::move(onDone));
  resolved_ = true;
  emscripten_async_call(
      [](void* arg) {
        // Takes back ownership of the heap copy, which is freed even if the callback throws.
        std::unique_ptr<std::function<void(DependencyStatus)>> done(static_cast<std::function<void(DependencyStatus)>*>(arg));
        if (*done) (*done)(DependencyStatus::Available);
      },
      pending, 0);
  return;
#endif
  // Started under the lock so that WaitForChecks never misses it.
  std::lock_guard lock(threadsMutex_);
  // The flag is set before the callback runs, so a callback that asks for DefaultApp already gets
  // the named app.
  threads_.emplace_back([this, onDone = std::move(onDone)] {
    resolved_ = true;
    if (onDone) onDone(DependencyStatus::Available);
  });
}

AnalyticsApp DesktopAnalyticsSdk::DefaultApp() { return resolved_ ? AnalyticsApp{kAppName} : AnalyticsApp{}; }

void DesktopAnalyticsSdk::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  file_.Append(name, std::nullopt, parameters);
}

// The threads are swapped out under the lock but joined outside it; otherwise a callback starting
// another check would block on the mutex while this call waited for it. A callback may also call
// this itself: a thread cannot join itself, so its own is detached.
void DesktopAnalyticsSdk::WaitForChecks() {
  std::vector<std::thread> running;
  {
    std::lock_guard lock(threadsMutex_);
    running.swap(threads_);
  }
  for (std::thread& t : running)
    if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
    else if (t.joinable()) t.detach();
}

}  // namespace engine
