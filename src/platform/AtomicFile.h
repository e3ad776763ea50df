#pragma once
// Files that are never lost or torn: the profile and the stored preferences.
//
// A write goes to a temporary file in the same folder, is flushed to the
// device, and is renamed over the target; the folder is flushed after the
// rename. A reader sees the old file or the new one, never half of one, and a
// write that fails leaves the old file as it was. Optionally the replaced file
// is kept next to it as "<name>.bak".
//
// Every disk operation goes through FileSystem, which tests replace with one
// that fails at a chosen step ("disk full", "folder not writable").
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What tells one version of a file from another without reading it: a file
// replaced by a rename gets a new inode, one edited in place a new size or time.
struct FileStamp {
  unsigned long long device = 0, inode = 0;
  long long size = 0;
  long long modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

class FileSystem {
 public:
  enum class ReadStatus { Ok, Missing, Failed };

  virtual ~FileSystem() = default;

  // The whole file into `out`. Missing only when the file does not exist;
  // anything else that stops the read (a folder in its place, no permission,
  // an I/O error) is Failed with the reason in `error`.
  virtual ReadStatus ReadFile(const std::string& path, std::string& out, std::string& error) = 0;
  // Creates or truncates `path`, writes all of `data` and flushes it to the
  // device before returning.
  virtual bool WriteFileSynced(const std::string& path, std::string_view data, std::string& error) = 0;
  // Replaces `to` in one step.
  virtual bool Rename(const std::string& from, const std::string& to, std::string& error) = 0;
  // A second name for the file at `from`.
  virtual bool Link(const std::string& from, const std::string& to, std::string& error) = 0;
  // True when the file is gone afterwards, also when there was none.
  virtual bool Remove(const std::string& path, std::string& error) = 0;
  // Makes the folder's entries (renames, new and removed names) durable.
  virtual bool SyncDirectory(const std::string& dir, std::string& error) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // Names (not paths) of the entries of `dir`; empty when it cannot be listed.
  virtual std::vector<std::string> List(const std::string& dir) = 0;
  // The regular file at `path` (links followed); nothing when there is none.
  // Layers that only fail chosen steps keep the real disk's answer.
  virtual std::optional<FileStamp> Stamp(const std::string& path) { return Real().Stamp(path); }
  // Something is at `path` (links followed) that is not a regular file: a
  // folder, a device, a fifo, a socket. Such a thing is never read, renamed
  // or replaced. Layers that only fail chosen steps keep the real disk's answer.
  virtual bool IsSpecial(const std::string& path) { return Real().IsSpecial(path); }

  // The layer in use. Set(nullptr) goes back to the real disk. The caller keeps
  // ownership of what it sets and must restore the real one before freeing it.
  static FileSystem& Current();
  static void Set(FileSystem* fileSystem);
  static FileSystem& Real();
};

// Puts a file system in place for one scope (tests).
class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(FileSystem& fileSystem);
  ~ScopedFileSystem();
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

 private:
  FileSystem* previous_;
};

class AtomicFile {
 public:
  // Durable replace of `path` with `data`. With keepBackup the file being
  // replaced stays as BackupPath(path). On failure: one error line naming the
  // file, the step and the reason; the old file is byte-identical and the
  // temporary file is removed.
  static bool Write(const std::string& path, std::string_view data, bool keepBackup = false);

  struct ReadResult {
    FileSystem::ReadStatus status = FileSystem::ReadStatus::Missing;
    std::string data;
    std::string error;
  };
  static ReadResult Read(const std::string& path);

  // Renames a file that could not be used to "<path>.corrupt-<UTC time>" (with
  // "-2", "-3"... when that name is taken), so it is kept for inspection and
  // the next write cannot replace it. Returns the new path.
  static std::optional<std::string> MoveAside(const std::string& path, std::string& error);

  // Durable delete of the file and its backup; temporary files of interrupted
  // writes go too. Corrupt files moved aside stay. Logs one error line on failure.
  static bool Remove(const std::string& path);

  // Deletes temporary files that an interrupted write left next to `path`.
  // They never hold the truth: the rename that would have made them the file
  // did not happen.
  static void RemoveLeftovers(const std::string& path);

  static std::string BackupPath(const std::string& path) { return path + ".bak"; }
  static std::string TempPrefix(const std::string& path) { return path + ".tmp-"; }
  static std::string CorruptPrefix(const std::string& path) { return path + ".corrupt-"; }

  // Where a write of `path` must go so that a symbolic link there stays a
  // link: the file it points to (through any chain of links), else `path`.
  static std::string ResolveLinks(const std::string& path);

  // The same, with whether the file at the end of the chain may be read and
  // replaced at all. It may when it is a regular file, when nothing is at
  // `path`, and when a link there points to a missing file in the folder of
  // `path` itself (the write then creates it). It may not when the chain ends
  // at anything else (a device, a fifo, a folder, a socket), at a missing file
  // in another folder, or does not end within 40 links: `refusal` then says
  // why, in words that follow the path ("is a link to a fifo ...").
  struct LinkTarget {
    std::string path;
    std::string refusal;
  };
  static LinkTarget FollowLinks(const std::string& path);

  // Load with fallback, shared by the profile and the preferences. `accept`
  // checks the bytes and keeps what it parsed; it returns an empty string when
  // they are usable, else why not. The file itself is tried first; a file that
  // cannot be read or is refused is moved aside with one error line
  // "<what> \"<path>\" is corrupt (<reason>); moved aside to \"<new path>\"".
  // Then the backup is tried the same way; when it is used, the file is written
  // again from it. Leftover temporary files are removed first.
  // A file larger than `maxBytes` is refused unread ("larger than N bytes").
  // When `good` is given it receives the stamp of the file that is usable
  // afterwards (the file, or the file written again from the backup).
  enum class Source { File, Backup, None };
  using Accept = std::function<std::string(const std::string& bytes)>;
  static constexpr long long kNoLimit = -1;
  static Source LoadWithBackup(const std::string& path, const std::string& what, const Accept& accept,
                               long long maxBytes = kNoLimit, std::optional<FileStamp>* good = nullptr);

  // Write with a backup, where only a file that `accept` takes becomes the
  // backup: one it refuses is moved aside as in LoadWithBackup, and the
  // previous backup stays. So the backup is always the last good file.
  // A file whose stamp is still `*good` (read or written by this process) is
  // known to be good and is not read again; after a write `*good` is the new
  // file's stamp. Data larger than `maxBytes` is not written (an error line).
  static bool WriteKeepingGoodBackup(const std::string& path, std::string_view data, const std::string& what,
                                     const Accept& accept, long long maxBytes = kNoLimit,
                                     std::optional<FileStamp>* good = nullptr);
};

}  // namespace engine
