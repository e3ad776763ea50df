#pragma once
// "My levels": the levels the player has drawn or been given, newest first,
// each kept as its share code and the name the player gave it.
//
// They live in "PlayerLevels.json" in the persistent data folder, written as
// the profile is: write-then-rename with the last good file kept as
// "PlayerLevels.json.bak" (AtomicFile), and in a browser through to IndexedDB
// at once. A file that is no list of levels is moved aside and the backup
// read. An entry whose code does not read, or whose name is not one the
// game would give, is left out with a warning line.
//
// At most kMaxLevels: a full list takes no more until one is deleted. A
// change that cannot be written leaves the list as it was.
#include <optional>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"

namespace kelvano {

struct PlayerLevelEntry {
  std::string _code;
  std::string _name;
  bool operator==(const PlayerLevelEntry&) const = default;
};

class PlayerLevels {
 public:
  static constexpr int kMaxLevels = 100;
  // A full list is under 20 KB.
  static constexpr long long kMaxBytes = 256 * 1024;
  static constexpr const char* kFileName = "PlayerLevels.json";

  explicit PlayerLevels(std::string path);
  // The run's list, in the persistent data folder, read on first use.
  static PlayerLevels& Current();

  const std::vector<PlayerLevelEntry>& Levels() const;
  int Find(const std::string& code) const;  // -1 when absent

  enum class AddResult { Added, Known, Full, Failed };
  // Puts the level first. A code already in the list keeps its place and name.
  AddResult Add(const std::string& code, const std::string& name, int* index = nullptr);
  // False when `index` is out of range, the name sanitises to nothing, or the write fails.
  bool Rename(int index, const std::string& name);
  bool Remove(int index);

  const std::string& Path() const { return path_; }

 private:
  void Load() const;
  bool Save(const std::vector<PlayerLevelEntry>& levels);

  std::string path_;
  mutable bool loaded_ = false;
  mutable std::vector<PlayerLevelEntry> levels_;
  mutable std::optional<engine::FileStamp> good_;
};

// The list as written, and read back: nothing when the text is no list
// (`error` says why); bad entries are dropped, named in `dropped`.
std::string EncodePlayerLevels(const std::vector<PlayerLevelEntry>& levels);
std::optional<std::vector<PlayerLevelEntry>> DecodePlayerLevels(const std::string& text, std::string* error,
                                                                std::vector<std::string>* dropped = nullptr);

}  // namespace kelvano
