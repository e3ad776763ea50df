#pragma once
// `--autoplay N`: the player bot plays N levels through the same touch input a
// player's finger gives, in the window or headless. It answers the policy
// window, closes advertisements and presses the result screens' buttons. At the
// end it prints one line per level and a summary line. With `--replay L` it
// also opens the level map from the menu once level L is passed and plays it
// again; the replay is one of the N levels.
#include <memory>
#include <string>
#include <vector>

#include "app/PlayerBot.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/ScriptedInput.h"

namespace kelvano {

// The bot's finger in place of the device's pointer. Everything else of the
// device (the window's close button, keys, going to the background) still comes
// from the backend, so a windowed autoplay can be closed like any game.
class BotFingerInput : public engine::IInputSource {
 public:
  explicit BotFingerInput(engine::IInputSource* device) : device_(device) {}
  engine::ScriptedInput& Finger() { return finger_; }
  void Poll(engine::InputSnapshot& out) override;

 private:
  engine::IInputSource* device_;
  engine::ScriptedInput finger_;
};

struct AutoplayLevel {
  int level = 0;      // the player's level number (counter + 1) when it began
  int slot = -1;      // index in the level list (the list cycles)
  bool won = false;
  long long frames = 0;  // from the start of play to the end of the level
  int pops = 0;
  int reward = 0;        // paid by the win screen's next-level button
  bool replay = false;   // a level played again from the level map
  const char* special = "no";  // "player" (--level) or "daily": played in place of the counter's
  long peakRssKiB = 0;   // the process's peak resident memory from its start to this level's end
  std::string daily;     // the day of a daily puzzle ("YYYY-MM-DD"), else empty
};

class Autoplay {
 public:
  // Puts the bot's finger on the engine's input; `device` may be null.
  // `replayLevel` (a counter value, -1 for none) is played again from the map.
  Autoplay(int levels, engine::Engine& engine, engine::IInputSource* device, int replayLevel = -1);
  ~Autoplay();

  // Call after every frame; false once every level is played (or play is stuck).
  bool Frame();
  // Prints the report to `out`; the exit code: 0 only when every level was won.
  int Finish(std::ostream& out) const;

  const std::vector<AutoplayLevel>& Levels() const { return levels_; }

 private:
  void Track();
  long SamplePeak();  // the run's peak so far, brought up to date

  int wanted_;
  engine::Engine& engine_;
  BotFingerInput input_;
  PlayerBot bot_;
  std::vector<AutoplayLevel> levels_;
  // The level in progress: from the start of play until its result is pressed.
  bool playing_ = false;
  bool ended_ = false;
  bool reported_ = false;
  const void* game_ = nullptr;  // the play driver of the level in progress
  AutoplayLevel current_;
  long long idleFrames_ = 0;  // frames since the last level made progress
  bool stuck_ = false;
  std::string stuckWhere_;
  long long totalFrames_ = 0;
  long peakKiB_ = 0;
};

// The process's peak resident memory so far, in KiB (0 when unknown).
long PeakResidentKiB();

}  // namespace kelvano
