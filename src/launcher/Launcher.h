#pragma once
// Start-up of the game process: command-line flags, device settings, the
// frame loop and its optional frame capture. main() only adds the backend.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Engine.h"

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
  bool noAds = false;     // no desktop ad SDK: every ad fails to load, as on a device without fill
  float adFill = -1.0f;   // share of ad loads that fill, 0..1; negative: from AdsConfig.json
  float adDelay = -1.0f;  // seconds from an ad load to its report; negative: from AdsConfig.json
  int autoplay = 0;     // levels for the player bot to play; 0: a person plays
  int replay = 0;       // with autoplay: the level (as numbered on screen) the bot replays from the map; 0: none
  std::string screens;  // folder for one picture of every screen, then quit
  bool daily = false;   // the first game scene plays today's daily puzzle
  std::string date;     // "YYYY-MM-DD": the day the daily puzzle takes as today; empty: the device's
  std::string level;    // a player level's share code, played at start
  int width = 0, height = 0;  // window (or offscreen picture) size; 0: the backend's default
  static constexpr int kMaxSide = 8192;  // the largest width or height --size takes
  float insets[4] = {0, 0, 0, 0};  // safe-area insets in pixels: top, right, bottom, left
};

// Fills `options`; returns -1 to go on, or the exit code (help, version, a bad
// flag).
int ParseCommandLine(int argc, char** argv, LaunchOptions& options);

// The browser's flags, from the page's address (`args` without argv[0]).
// Anyone can put flags into a link they share, so the ones that name files or
// folders (--data-dir, --capture, --screens) are not taken from there: a
// shared "--data-dir /" would leave the visitor's saves behind. They are
// dropped with one line on the console and the game starts as without them.
// Otherwise as ParseCommandLine.
int ParsePageCommandLine(std::vector<std::string> args, LaunchOptions& options);

// Makes the capture folder of --capture, before a run of either build starts;
// false, after one error line, when frames cannot be written there.
bool PrepareCapture(const LaunchOptions& options);

// The game as it runs: the services, the engine and the scenes, made from the
// flags. RunGame drives it in a loop; a browser drives it one animation frame
// at a time.
class GameSession {
 public:
  // `backend` may be null for a pure headless run; it must outlive the session.
  GameSession(const LaunchOptions& options, engine::IBackend* backend);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  engine::Engine& Engine();
  // Loads the first scene (and puts the bot on the input for --autoplay).
  void Begin();
  // After every frame: capture, autoplay, --frames. False once the run is over.
  bool AfterFrame();
  // The autoplay report into `out`; the exit code.
  int Finish(std::ostream& out);

 private:
  struct Parts;
  LaunchOptions options_;
  engine::IBackend* backend_;
  std::unique_ptr<Parts> parts_;
};

// Runs the game until it quits; `backend` may be null for a pure headless run.
int RunGame(const LaunchOptions& options, engine::IBackend* backend);

}  // namespace kelvano
