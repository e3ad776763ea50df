#pragma once
// The level in play, kept on disk so that a game the system killed in the
// background (or that was quit mid-level) picks up where the player was:
// which level, every copy landed with its pose and the pops of its bubbles,
// the falling copy with its column, height and rotation, and the attempts.
//
// The file ("LevelInPlay.json" in the persistent data folder) is written the
// way the profile is (AtomicFile: temporary file, flush, rename, folder
// flush; in a browser written through to IndexedDB and localStorage), so a
// kill leaves the previous record or the new one, never half of one.
//
// It is outside input on the next start: Decode checks every field and
// refuses anything this game would not have written. Whether a record that
// reads well still fits the game (the level counter has not moved on, the
// level list holds the same level) is Check's to say, against the loaded
// level data, before anything is built from it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/LevelAssets.h"

namespace kelvano {

// What was being played. Stored as its name; the values never change.
enum class SavedLevelKind {
  Numbered = 0,  // the level the counter points at
  Replay = 1,    // a level already passed, picked on the level map
  Daily = 2,     // the daily puzzle, named by its date
  Player = 3,    // a player-drawn level, named by its share code
};

// A copy's place: its rotation state, its world position and the kick that
// rotation state added (which the next turn takes off again).
struct SavedPose {
  AngelTypeEnum rotation = AngelTypeEnum::Angel0;
  glm::vec3 position{0.0f};
  glm::vec3 kick{0.0f};
  bool operator==(const SavedPose&) const = default;
};

struct SavedCopy {
  SavedPose pose;
  // Sides popped of each bubble, in the figure's bubble order: 0, 1 or 2.
  std::vector<int> pops;
  bool operator==(const SavedCopy&) const = default;
};

struct SavedLevel {
  static constexpr int kVersion = 1;
  static constexpr const char* kFileName = "LevelInPlay.json";
  // A record holds a few hundred bytes; anything much larger is not ours.
  static constexpr long long kMaxBytes = 256 * 1024;
  static constexpr int kMaxAttempts = 1 << 30;

  SavedLevelKind kind = SavedLevelKind::Numbered;
  std::string id;     // daily: "YYYY-MM-DD"; player: the share code; empty otherwise
  int level = 0;      // the level counter's value (numbered and replay)
  int slot = -1;      // the level list entry it played (numbered and replay)
  std::string print;  // LevelPrint of the level played
  int attempts = 0;   // attempts at the level, this play included once counted
  bool attemptCounted = false;
  std::vector<SavedCopy> landed;
  std::optional<SavedPose> falling;  // none between a landing and the next copy

  int Pops() const;
  bool operator==(const SavedLevel&) const = default;
};

// What tells one level's content from another's: the figures, their places,
// cells and rotation layouts. A list edited so that a slot holds another level
// (or the same one changed) gives another print.
std::string LevelPrint(const LevelData& level);

std::string_view ToString(SavedLevelKind kind);

// The file's text. Decode returns nothing, with the reason, for anything that
// is not a record of this version as Encode writes it; `foreign` is set when
// the text is a record of another version.
std::string EncodeSavedLevel(const SavedLevel& level);
std::optional<SavedLevel> DecodeSavedLevel(const std::string& text, std::string& error, bool* foreign = nullptr);

// Whether the record can be resumed on `data` (its slot's entry): empty when
// it can, else why not. Checks the print, the counts against the figures, that
// every landed copy lies on its ghost, and that pops come only after the last
// landing and stop short of the win.
std::string CheckSavedLevel(const SavedLevel& saved, const LevelData& data);

// The file in the persistent data folder.
class SavedLevelFile {
 public:
  static std::string Path();
  // Durable replace; false (with the write's own error line) when the disk refused.
  static bool Write(const SavedLevel& level);
  // The record on disk. Nothing, with `dropped` empty, when there is none;
  // nothing with the reason in `dropped` when there is one that cannot be
  // used (the caller logs it and calls Remove). Something that is not a
  // regular file is reported but never touched.
  static std::optional<SavedLevel> Read(std::string& dropped, bool* special = nullptr);
  static void Remove();
};

}  // namespace kelvano
