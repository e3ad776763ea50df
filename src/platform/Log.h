#pragma once
// The engine log: plain, warning and error lines, one on/off switch, and sinks
// that tests use to capture what the game wrote.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Signal.h"

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2, Debug = 3 };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  // Debug lines (haptics pulses and the like) go to sinks but never to stderr
  // unless verbose output was asked for.
  static void Debug(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // The game's "DisableLogs" switch: off means nothing is written anywhere.
  static void SetEnabled(bool enabled);
  static bool Enabled();
  static void SetVerbose(bool verbose);
  // stderr echo; tests switch it off to keep their output readable.
  static void SetEcho(bool echo);

  // The sink receives every line until the connection is dropped.
  [[nodiscard]] static Connection AddSink(Sink sink);
};

// Collects every line while it lives; the tests' way of reading the log.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view text, LogLevel level) const;
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  Connection sink_;
};

}  // namespace engine
