#pragma once
// The profile file on disk: "<name>.json" in the persistent data folder, with
// "<name>.json.bak" holding the file the last save replaced.
//
// Load tries the file, then the backup; a file that cannot be read, decoded
// or parsed, or is larger than kMaxBytes, is moved aside
// ("<name>.json.corrupt-<time>") with one error line naming it, never
// overwritten. When neither gives a profile the caller starts from the
// default profile. Save is durable (see AtomicFile): a crash or a full disk
// leaves the old file or the new one, never a torn or empty one.
//
// When the profile's name is a symbolic link, the file it points to is read
// and replaced (with the temporary file and the backup beside it), so the
// link stays a link. A link to a missing file in the data folder creates it.
//
// Only a regular file is ever read, renamed or replaced: when the name, or
// the chain of links from it, ends at anything else (a device, a fifo, a
// folder) or at a missing file outside the data folder, the storage refuses
// with one error line and from then on neither reads nor writes: the game
// plays on without saving.
//
// A save checks that the file it replaces is good before keeping it as the
// backup; a file this storage read or wrote itself, unchanged since, is not
// read again for that.
#include <optional>
#include <string>

#include "platform/AtomicFile.h"
#include "profile/GameData.h"

namespace kelvano {

class ProfileStorage {
 public:
  // A profile holds a few kilobytes; one a thousand times that is no profile
  // the game wrote, and reading it would cost every save its size.
  static constexpr long long kMaxBytes = 1 << 20;

  explicit ProfileStorage(std::string path) : path_(std::move(path)) {}
  // The file for a profile name in the persistent data folder ("MainProfile").
  static ProfileStorage ForProfile(const std::string& profileName);

  const std::string& Path() const { return path_; }
  // The file read and written: Path(), or the file a link there points to.
  const std::string& FilePath() const;
  std::string BackupPath() const { return engine::AtomicFile::BackupPath(FilePath()); }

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
  // The profile's name leads to something that is not a regular file.
  bool Refused() const;

 private:
  // False (with the one line, the first time) when the name may not be used.
  bool Usable() const;

  std::string path_;
  mutable std::optional<std::string> resolved_;
  mutable bool refused_ = false;
  mutable std::optional<engine::FileStamp> good_;  // the file as this storage last read or wrote it
};

}  // namespace kelvano
