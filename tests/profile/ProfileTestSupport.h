#pragma once
// Helpers for the profile and file tests: a fresh folder per test, direct file
// access that bypasses the layer under test, and a file system that fails at
// a chosen step.
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "profile/GameData.h"
#include "support/TestWorld.h"

namespace kelvano::testing {

class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("kelvano-profile-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string Path() const { return path_.string(); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// A new player's profile with this much money: a save whose content a test can tell apart.
inline GameData WithMoney(std::int64_t money) {
  GameData data = GameData::WithNewPlayer();
  data.PlayerData->Money = money;
  return data;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// What kind of files a folder holds next to `fileName`: "file", "backup",
// "temp", "corrupt" (each once, sorted), plus anything unexpected by name.
inline std::string Kinds(const std::string& dir, const std::string& fileName) {
  std::set<std::string> kinds;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    if (name == fileName) kinds.insert("file");
    else if (name == fileName + ".bak") kinds.insert("backup");
    else if (name.rfind(fileName + ".tmp-", 0) == 0) kinds.insert("temp");
    else if (name.rfind(fileName + ".corrupt-", 0) == 0) kinds.insert("corrupt");
    else kinds.insert(name);
  }
  std::string joined;
  for (const auto& k : kinds) joined += (joined.empty() ? "" : ",") + k;
  return joined;
}

inline int CountErrors(const engine::LogCapture& log) {
  int n = 0;
  for (const auto& line : log.Lines())
    if (line.level == engine::LogLevel::Error) ++n;
  return n;
}

// The real disk, except that one kind of step fails. A failing temp-file
// write first puts half the data on disk, as a disk that fills up midway does.
class FaultyFileSystem : public engine::FileSystem {
 public:
  enum class Step { None, WriteTemp, WriteHalf, Rename, Link, SyncDirectory, Remove };
  explicit FaultyFileSystem(Step failing = Step::None) : failing_(failing) {}
  void Fail(Step step) { failing_ = step; }

  ReadStatus ReadFile(const std::string& path, std::string& out, std::string& error) override {
    return Real().ReadFile(path, out, error);
  }
  bool WriteFileSynced(const std::string& path, std::string_view data, std::string& error) override {
    if (failing_ == Step::WriteTemp) return Refuse(error, EROFS);
    if (failing_ == Step::WriteHalf) {
      Real().WriteFileSynced(path, data.substr(0, data.size() / 2), error);
      return Refuse(error, ENOSPC);
    }
    return Real().WriteFileSynced(path, data, error);
  }
  bool Rename(const std::string& from, const std::string& to, std::string& error) override {
    if (failing_ == Step::Rename) return Refuse(error, EACCES);
    return Real().Rename(from, to, error);
  }
  bool Link(const std::string& from, const std::string& to, std::string& error) override {
    if (failing_ == Step::Link) return Refuse(error, EPERM);
    return Real().Link(from, to, error);
  }
  bool Remove(const std::string& path, std::string& error) override {
    if (failing_ == Step::Remove) return Refuse(error, EACCES);
    return Real().Remove(path, error);
  }
  bool SyncDirectory(const std::string& dir, std::string& error) override {
    if (failing_ == Step::SyncDirectory) return Refuse(error, EIO);
    return Real().SyncDirectory(dir, error);
  }
  bool Exists(const std::string& path) override { return Real().Exists(path); }
  std::vector<std::string> List(const std::string& dir) override { return Real().List(dir); }

 private:
  static bool Refuse(std::string& error, int err) {
    error = std::strerror(err);
    return false;
  }
  Step failing_;
};

// Log lines captured and kept off stderr for the test's lifetime: a run of its
// own, whose log switches go with it.
class QuietLog {
 public:
  testing_support::TestWorld world;
  engine::LogCapture& capture = world.log();
};

}  // namespace kelvano::testing
