/*
 * Saves files by writing a temporary file and renaming it over the target, and loads them with a
 * fallback to a backup. AtomicFile does its reads, writes and renames through
 * FileSystem::Current(), a process-wide slot that means the real disk while it is null;
 * FollowLinks instead looks at links directly through std::filesystem. Loading and backup-keeping
 * saves both pass the existing file through CheckOrMoveAside, where the caller's accept function
 * judges the bytes. A FileStamp remembered from an earlier load or save lets the next save skip
 * that check.
 */
#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/Log.h"

namespace engine {
namespace {

std::string Reason(int err) { return std::strerror(err); }

// A signal that arrives during open makes it fail with EINTR, which says nothing about the file,
// so the call is repeated. `mode` matters only with O_CREAT.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

class PosixFileSystem final : public FileSystem {
 public:
  ReadStatus ReadFile(const std::string& path, std::string& out, std::string& error) override {
    out.clear();
    // Opening a device or a fifo can block or act; only a regular file is opened.
    if (IsSpecial(path)) {
      error = "not a regular file";
      return ReadStatus::Failed;
    }
    // The path can change after the check above. O_NONBLOCK keeps the open from waiting on a fifo
    // that has appeared there, and the fstat below judges what was really opened.
    int fd = OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      // Missing and Failed must stay apart: CheckOrMoveAside passes over a missing file quietly
      // but tries to move a failed one aside.
      if (errno == ENOENT) return ReadStatus::Missing;
      error = Reason(errno);
      return ReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      error = S_ISDIR(st.st_mode) ? "is a folder" : "not a regular file";
      ::close(fd);
      return ReadStatus::Failed;
    }
    // The size is only a hint for the allocation. The loop reads until read returns 0, so a file
    // that grows meanwhile is still read to its end.
    out.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[16384];
    for (;;) {
      ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0) {
        if (errno == EINTR) continue;
        // Taken before close, which can overwrite errno.
        error = Reason(errno);
        ::close(fd);
        // Drops the part already read, so a caller cannot mistake it for the whole file.
        out.clear();
        return ReadStatus::Failed;
      }
      if (n == 0) break;
      out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
  }

  bool WriteFileSynced(const std::string& path, std::string_view data, std::string& error) override {
    // Private to the application, as the data folder is on the phone.
    // A temporary file is always the writer's own: a link or a fifo placed
    // under its name is not written through.
    int fd = OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
      error = "open: " + Reason(errno);
      return false;
    }
    std::size_t done = 0;
    // One write may take fewer bytes than asked: if 4096 of 10000 are taken, the next call starts
    // at byte 4096 and asks for 5904.
    while (done < data.size()) {
      ssize_t n = ::write(fd, data.data() + done, data.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        error = "write: " + Reason(errno);
        ::close(fd);
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    // The data must reach the device before Write renames the file; otherwise a power cut could
    // leave the target's name on a file without its contents.
    if (::fsync(fd) != 0) {
      error = "fsync: " + Reason(errno);
      ::close(fd);
      return false;
    }
    // Some file systems report a delayed write error only at close, so its result counts as part
    // of the write.
    if (::close(fd) != 0) {
      error = "close: " + Reason(errno);
      return false;
    }
    return true;
  }

  bool Rename(const std::string& from, const std::string& to, std::string& error) override {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    error = Reason(errno);
    return false;
  }

  bool Link(const std::string& from, const std::string& to, std::string& error) override {
    // Unlike rename, link fails when `to` already exists, which is why Write links to a temporary
    // name and then renames that over the backup.
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    error = Reason(errno);
    return false;
  }

  bool Remove(const std::string& path, std::string& error) override {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = Reason(errno);
    return false;
  }

  bool SyncDirectory(const std::string& dir, std::string& error) override {
    int fd = OpenRetrying(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      error = Reason(errno);
      return false;
    }
    int rc = ::fsync(fd);
    // Saved before close, which can change errno.
    int err = errno;
    ::close(fd);
    // Some file systems cannot flush a folder; their renames are durable anyway.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) {
      error = Reason(err);
      return false;
    }
    return true;
  }

  bool Exists(const std::string& path) override {
    struct stat st {};
    // lstat does not follow links, so a dangling link counts as existing and MoveAside will not
    // pick its name.
    return ::lstat(path.c_str(), &st) == 0;
  }

  std::optional<FileStamp> Stamp(const std::string& path) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FileStamp stamp;
    stamp.device = static_cast<unsigned long long>(st.st_dev);
    stamp.inode = static_cast<unsigned long long>(st.st_ino);
    stamp.size = static_cast<long long>(st.st_size);
    // Whole seconds and the remainder in one number: 2 s and 5 ns become 2000000005.
    stamp.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    return stamp;
  }

  bool IsSpecial(const std::string& path) override {
    struct stat st {};
    // False also when nothing is there or stat fails; the operation that follows then reports the
    // reason itself.
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
  }

  std::vector<std::string> List(const std::string& dir) override {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = ::readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(d);
    return names;
  }
};

// A function-local static is initialized on first use, so the slot also works during the start-up
// of other static objects.
FileSystem*& CurrentSlot() {
  static FileSystem* current = nullptr;
  return current;
}

// A bare file name has an empty parent path, which cannot be opened as a folder; "." stands for
// it.
std::string FolderOf(const std::string& path) {
  std::string dir = std::filesystem::path(path).parent_path().string();
  return dir.empty() ? "." : dir;
}

std::string NameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Fixed width with the largest unit first, so names sort by time. The resolution is one second,
// and MoveAside numbers the names that collide.
std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

}  // namespace

FileSystem& FileSystem::Real() {
  static PosixFileSystem real;
  return real;
}
FileSystem& FileSystem::Current() {
  FileSystem* fs = CurrentSlot();
  return fs ? *fs : Real();
}
void FileSystem::Set(FileSystem* fileSystem) { CurrentSlot() = fileSystem; }

// Saves the raw slot, which may be null, so nested scopes restore exactly what they found when
// they end in reverse order.
ScopedFileSystem::ScopedFileSystem(FileSystem& fileSystem) : previous_(CurrentSlot()) {
  FileSystem::Set(&fileSystem);
}
ScopedFileSystem::~ScopedFileSystem() { FileSystem::Set(previous_); }

bool AtomicFile::Write(const std::string& path, std::string_view data, bool keepBackup) {
  FileSystem& fs = FileSystem::Current();
  const std::string dir = FolderOf(path);
  // The process id keeps two processes from writing the same temporary file. It lies in the
  // target's folder because a rename cannot cross file systems.
  const std::string temp = TempPrefix(path) + std::to_string(::getpid());
  std::string error;
  // `error` is captured by reference and holds the failed step's reason; the clean-up writes to
  // `ignored` so that this reason is the one logged.
  auto fail = [&](const std::string& step) {
    std::string ignored;
    fs.Remove(temp, ignored);
    Log::Error("Could not save \"" + path + "\" (" + step + ": " + error + "); the previous file is kept");
    return false;
  };

  // Checked before anything is written, because the final rename would replace a device or fifo
  // with a plain file.
  if (fs.IsSpecial(path)) {
    error = "not a regular file";
    Log::Error("Could not save \"" + path + "\" (" + error + "); it is left as it is");
    return false;
  }
  // Comes before any change to the backup, so a full disk leaves both the file and its backup
  // untouched.
  if (!fs.WriteFileSynced(temp, data, error)) return fail("temporary file");

  if (keepBackup && fs.IsSpecial(BackupPath(path))) {
    Log::Warning("No backup of \"" + path + "\" this time: \"" + BackupPath(path) + "\" is not a regular file");
  } else if (keepBackup && fs.Exists(path)) {
    // The backup gets the old file under a second name, then takes its place
    // in one rename: the folder never lacks the file, nor a backup once there
    // is one. Where hard links are not supported the old file itself is
    // renamed to the backup; for that short moment only the backup exists,
    // which the loader falls back to.
    const std::string backup = BackupPath(path);
    // For "p" and process 42 this is "p.tmp-42.bak". It still starts with the temporary prefix, so
    // RemoveLeftovers finds it after an interrupted save.
    const std::string backupTemp = temp + ".bak";
    std::string backupError, ignored;
    // A name left by an earlier process with the same id would make the link fail.
    fs.Remove(backupTemp, ignored);
    if (!fs.Link(path, backupTemp, backupError) || !fs.Rename(backupTemp, backup, backupError)) {
      fs.Remove(backupTemp, ignored);
      if (!fs.Rename(path, backup, backupError))
        Log::Warning("No backup of \"" + path + "\" this time: " + backupError);
    }
  }

  // At this rename the new data becomes the file. The temporary name is gone afterwards, so the
  // folder-flush failure below has nothing to clean up and does not go through `fail`.
  if (!fs.Rename(temp, path, error)) return fail("rename");
  if (!fs.SyncDirectory(dir, error)) {
    // The new file is in place but the rename may not survive a power cut.
    Log::Error("Could not save \"" + path + "\" (folder flush: " + error + ")");
    return false;
  }
  return true;
}

AtomicFile::ReadResult AtomicFile::Read(const std::string& path) {
  ReadResult r;
  r.status = FileSystem::Current().ReadFile(path, r.data, r.error);
  return r;
}

std::optional<std::string> AtomicFile::MoveAside(const std::string& path, std::string& error) {
  FileSystem& fs = FileSystem::Current();
  const std::string base = CorruptPrefix(path) + UtcStamp();
  std::string target = base;
  // Rename would silently replace an earlier corrupt file, so a free name is looked for first.
  for (int n = 2; fs.Exists(target); ++n) target = base + "-" + std::to_string(n);
  if (!fs.Rename(path, target, error)) return std::nullopt;
  std::string ignored;
  fs.SyncDirectory(FolderOf(path), ignored);
  return target;
}

void AtomicFile::RemoveLeftovers(const std::string& path) {
  FileSystem& fs = FileSystem::Current();
  const std::string dir = FolderOf(path);
  // List returns bare names, so the prefix is cut to one too. For "/d/p" it is "p.tmp-", which
  // matches "p.tmp-42" but neither "p.bak" nor the "p.corrupt-" files.
  const std::string prefix = NameOf(TempPrefix(path));
  bool removed = false;
  for (const std::string& name : fs.List(dir)) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string error;
    if (fs.Remove(dir + "/" + name, error)) removed = true;
  }
  std::string ignored;
  // One flush covers all the removals, and the usual case with nothing to remove costs none.
  if (removed) fs.SyncDirectory(dir, ignored);
}

bool AtomicFile::Remove(const std::string& path) {
  FileSystem& fs = FileSystem::Current();
  RemoveLeftovers(path);
  std::string error;
  // The chain stops at the first failure, so `error` holds that step's reason. A file or backup
  // that is not there counts as removed and does not stop it.
  bool ok = fs.Remove(path, error) && fs.Remove(BackupPath(path), error) && fs.SyncDirectory(FolderOf(path), error);
  if (!ok) Log::Error("Could not delete \"" + path + "\": " + error);
  return ok;
}

std::string AtomicFile::ResolveLinks(const std::string& path) { return FollowLinks(path).path; }

namespace {
// Completes the refusals of FollowLinks, as in "is a fifo" or "is a link to "/x/q", which is a
// fifo".
std::string KindOf(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::directory: return "a folder";
    case std::filesystem::file_type::character: return "a character device";
    case std::filesystem::file_type::block: return "a block device";
    case std::filesystem::file_type::fifo: return "a fifo";
    case std::filesystem::file_type::socket: return "a socket";
    default: return "something other than a regular file";
  }
}
}  // namespace

// Follows one link per pass, so that a chain ending at a missing file still yields the path where
// a write would create it.
AtomicFile::LinkTarget AtomicFile::FollowLinks(const std::string& path) {
  namespace fsys = std::filesystem;
  fsys::path p = path;
  bool throughLink = false;
  // As many hops as the system itself follows before it gives up (ELOOP).
  for (int hop = 0;; ++hop) {
    std::error_code ec;
    // A failed look does not throw: it gives the type none or not_found, which the switch below
    // handles.
    const fsys::file_status status = fsys::symlink_status(p, ec);
    if (!fsys::is_symlink(status)) {
      const std::string resolved = p.lexically_normal().string();
      const std::string via = throughLink ? "is a link to \"" + resolved + "\", " : "is ";
      switch (status.type()) {
        case fsys::file_type::regular: return {resolved, ""};
        case fsys::file_type::not_found: {
          // Nothing at the path itself is the ordinary first save.
          if (!throughLink) return {resolved, ""};
          std::error_code same;
          // Compares the folders on disk, not their spelling, so two routes to one folder match.
          // If the target's folder does not exist the result is false and the link is refused.
          if (fsys::equivalent(FolderOf(resolved), FolderOf(path), same)) return {resolved, ""};
          return {resolved, via + "which is missing and outside the data folder"};
        }
        case fsys::file_type::none:
        case fsys::file_type::unknown:
          // Not known (no permission to look): the write itself reports what stops it.
          return {resolved, ""};
        default: return {resolved, via + (throughLink ? "which is " : "") + KindOf(status.type())};
      }
    }
    // Passes 0 to 39 each follow one link, so a chain of exactly 40 is accepted and a 41st link is
    // refused here.
    if (hop == 40) return {p.lexically_normal().string(), "is a chain of more than 40 links"};
    fsys::path target = fsys::read_symlink(p, ec);
    if (ec) return {p.lexically_normal().string(), "is a link that cannot be read: " + ec.message()};
    // A relative target counts from the link's own folder: "/d/p" pointing to "../e/q" gives
    // "/d/../e/q", which is normalized to "/e/q" on return.
    p = target.is_absolute() ? target : p.parent_path() / target;
    throughLink = true;
  }
}

namespace {
// Callers go on only with Usable. Missing is separate because an absent file is normal and gets no
// error line.
enum class Check { Usable, Missing, Refused };

// Reads `file` and hands it to `accept`; a file that cannot be read, is too
// large or is refused is moved aside with one error line.
Check CheckOrMoveAside(const std::string& file, const std::string& what, const AtomicFile::Accept& accept,
                       long long maxBytes, std::string& bytes) {
  // Stays empty only when `accept` took the bytes; any text here means the file is refused.
  std::string reason;
  AtomicFile::ReadResult r;
  if (FileSystem::Current().IsSpecial(file)) {
    // Moving it aside would rename a device or a fifo: it stays, unused.
    Log::Error(what + " \"" + file + "\" is not a regular file; it is left as it is and not used");
    return Check::Refused;
  }
  // Without a stamp, as for a missing file, the read below still runs and tells Missing from
  // Failed.
  const std::optional<FileStamp> stamp = maxBytes >= 0 ? FileSystem::Current().Stamp(file) : std::nullopt;
  if (stamp && stamp->size > maxBytes) {
    // Not read at all: its size alone shows it is no file this game wrote.
    reason = "larger than " + std::to_string(maxBytes) + " bytes";
  } else {
    r = AtomicFile::Read(file);
    if (r.status == FileSystem::ReadStatus::Missing) return Check::Missing;
    reason = r.status == FileSystem::ReadStatus::Failed ? "cannot be read: " + r.error : accept(r.data);
  }
  if (reason.empty()) {
    bytes = std::move(r.data);
    return Check::Usable;
  }
  std::string error;
  if (auto aside = AtomicFile::MoveAside(file, error))
    Log::Error(what + " \"" + file + "\" is corrupt (" + reason + "); moved aside to \"" + *aside + "\"");
  else
    Log::Error(what + " \"" + file + "\" is corrupt (" + reason + ") and could not be moved aside: " + error);
  return Check::Refused;
}
}  // namespace

AtomicFile::Source AtomicFile::LoadWithBackup(const std::string& path, const std::string& what, const Accept& accept,
                                              long long maxBytes, std::optional<FileStamp>* good) {
  RemoveLeftovers(path);
  // Cleared first, so that no stamp from an earlier load survives when nothing usable is found or
  // the restore fails.
  if (good) good->reset();
  std::string bytes;
  if (CheckOrMoveAside(path, what, accept, maxBytes, bytes) == Check::Usable) {
    if (good) *good = FileSystem::Current().Stamp(path);
    return Source::File;
  }
  // A refused file has normally been moved aside by now, which leaves its name free for the
  // restore below.
  if (CheckOrMoveAside(BackupPath(path), what, accept, maxBytes, bytes) != Check::Usable) return Source::None;
  Log::Warning(what + " \"" + path + "\" restored from its backup");
  // Passing false leaves the backup, now the only good copy, untouched. A failed write still
  // returns Backup, because `accept` has already taken the data.
  if (Write(path, bytes, false) && good) *good = FileSystem::Current().Stamp(path);
  return Source::Backup;
}

bool AtomicFile::WriteKeepingGoodBackup(const std::string& path, std::string_view data, const std::string& what,
                                        const Accept& accept, long long maxBytes, std::optional<FileStamp>* good) {
  // Data of exactly `maxBytes` is written, matching the load check, which refuses only larger
  // files.
  if (maxBytes >= 0 && static_cast<long long>(data.size()) > maxBytes) {
    // The next load would refuse it; the file on disk stays the last good one.
    Log::Error("Could not save \"" + path + "\" (" + std::to_string(data.size()) + " bytes, more than " +
               std::to_string(maxBytes) + "); the previous file is kept");
    return false;
  }
  FileSystem& fs = FileSystem::Current();
  bool rotate;
  // A missing file has no stamp and so never equals a remembered one; it goes to the check below.
  if (good && *good && fs.Stamp(path) == *good) {
    rotate = true;
  } else {
    std::string current;
    // A missing or refused file gives false: there is nothing good to rotate, and the earlier
    // backup keeps its place.
    rotate = CheckOrMoveAside(path, what, accept, maxBytes, current) == Check::Usable;
  }
  const bool written = Write(path, data, rotate);
  // After a failed write the stamp is dropped, so the next save reads and checks the file on disk
  // again.
  if (good) *good = written ? fs.Stamp(path) : std::nullopt;
  return written;
}

}  // namespace engine
