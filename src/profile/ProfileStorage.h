#pragma once
// The profile file on disk: "<name>.json" in the persistent data folder, with
// "<name>.json.bak" holding the file the last save replaced.
//
// Load tries the file, then the backup; a file that cannot be read, decoded
// or parsed is moved aside ("<name>.json.corrupt-<time>") with one error line
// naming it, never overwritten. When neither gives a profile the caller starts
// from the default profile. Save is durable (see AtomicFile): a crash or a
// full disk leaves the old file or the new one, never a torn or empty one.
#include <optional>
#include <string>

#include "platform/AtomicFile.h"
#include "profile/GameData.h"

namespace kelvano {

class ProfileStorage {
 public:
  explicit ProfileStorage(std::string path) : path_(std::move(path)) {}
  // The file for a profile name in the persistent data folder ("MainProfile").
  static ProfileStorage ForProfile(const std::string& profileName);

  const std::string& Path() const { return path_; }
  std::string BackupPath() const { return engine::AtomicFile::BackupPath(path_); }

  struct LoadResult {
    // Empty when neither the file nor its backup holds a usable profile.
    std::optional<GameData> data;
    engine::AtomicFile::Source source = engine::AtomicFile::Source::None;
  };
  // When only the backup was usable, the file is written again from it.
  LoadResult Load() const;
  // Logs one error line and returns false when the write fails; the previous
  // file then stays as it was.
  bool Save(const GameData& data) const;
  // Removes the file and its backup (so the next load cannot bring it back);
  // corrupt files moved aside stay for inspection.
  bool Delete() const;
  bool Exists() const;

 private:
  std::string path_;
};

}  // namespace kelvano
