#include "platform/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

#include "platform/RunContext.h"

namespace engine {
namespace {
// The sinks are the process's: they see every run's lines, as stderr does.
// The switches are the run's.
struct LogState {
  // SDK reports may log from their own threads.
  std::recursive_mutex mutex;
  int nextId = 1;
  std::map<int, Log::Sink> sinks;
};
LogState& LogSinks() {
  static LogState state;
  return state;
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }
void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }

void Log::Write(LogLevel level, std::string_view text) {
  const LogSwitches& on = RunContext::Current().log;
  LogState& s = LogSinks();
  std::lock_guard lock(s.mutex);
  if (!on.enabled) return;
  LogLine line{level, std::string(text)};
  if (on.echo && (level != LogLevel::Debug || on.verbose)) {
    static const char* prefix[] = {"", "Warning: ", "Error: ", "Debug: "};
    std::fprintf(stderr, "%s%s\n", prefix[static_cast<int>(level)], line.text.c_str());
  }
  // A sink may remove itself while being called; iterate over a copy of the keys.
  std::vector<int> ids;
  ids.reserve(s.sinks.size());
  for (auto& [id, sink] : s.sinks) ids.push_back(id);
  for (int id : ids) {
    auto it = s.sinks.find(id);
    if (it != s.sinks.end()) it->second(line);
  }
}

void Log::SetEnabled(bool enabled) { RunContext::Current().log.enabled = enabled; }
bool Log::Enabled() { return RunContext::Current().log.enabled; }
void Log::SetVerbose(bool verbose) { RunContext::Current().log.verbose = verbose; }
void Log::SetEcho(bool echo) { RunContext::Current().log.echo = echo; }

Connection Log::AddSink(Sink sink) {
  LogState& s = LogSinks();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  // The sink list is the process's and outlives every connection.
  return Connection([id] {
    std::lock_guard lock(LogSinks().mutex);
    LogSinks().sinks.erase(id);
  });
}

LogCapture::LogCapture() : sink_(Log::AddSink([this](const LogLine& line) { lines_.push_back(line); })) {}
LogCapture::~LogCapture() = default;

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}
bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }
int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
