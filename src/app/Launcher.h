#pragma once
// Start-up of the game process: command-line flags, device settings, the
// frame loop and its optional frame capture. main() only adds the backend.
#include <string>

#include "platform/Backend.h"

namespace kelvano {

struct LaunchOptions {
  bool headless = false;
  float step = 1.0f / 60.0f;
  std::string dataDir;
  std::string lang;
  bool hasSeed = false;
  unsigned long long seed = 0;
  std::string capture;  // folder for one PNG a second
  bool fullscreen = false;
  bool windowed = false;
  int maxFrames = 0;  // 0: until quit
  bool verbose = false;
};

// Fills `options`; returns -1 to go on, or the exit code (help, version, a bad
// flag).
int ParseCommandLine(int argc, char** argv, LaunchOptions& options);

// Runs the game until it quits; `backend` may be null for a pure headless run.
int RunGame(const LaunchOptions& options, engine::IBackend* backend);

}  // namespace kelvano
