#pragma once
// What every harness needs: a quiet log, the shipped assets in memory, and a
// file system in memory so that loaders of files in the data folder (profile,
// preferences, notification records) read the fuzzer's bytes without touching
// the disk, and whatever they move aside or write back goes away with the run.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/LevelAssets.h"
#include "platform/AtomicFile.h"

namespace fuzzing {

// Once per process: log off, asset root at the source tree's assets.
void Init();

inline std::string Bytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// The shipped assets, read once.
const std::map<std::string, std::string>& ShippedAssets();

// A text source that answers `name` with `text` and every other name with the
// shipped asset of that name; nothing for names that are not shipped, so a
// fuzzed list cannot send a loader to read some file on the machine.
kelvano::TextSource SourceWith(const std::string& name, std::string text);

// The shipped figure kinds and play scene, loaded once through the real loaders.
const kelvano::FigureSet& ShippedFigures();
const kelvano::PlaySceneData& ShippedPlayScene();

// Files by path; folders exist implicitly. Installed as the current file system
// for its lifetime.
class MemoryFileSystem final : public engine::FileSystem {
 public:
  MemoryFileSystem();
  ~MemoryFileSystem() override;
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  std::map<std::string, std::string> files;

  ReadStatus ReadFile(const std::string& path, std::string& out, std::string& error) override;
  bool WriteFileSynced(const std::string& path, std::string_view data, std::string& error) override;
  bool Rename(const std::string& from, const std::string& to, std::string& error) override;
  bool Link(const std::string& from, const std::string& to, std::string& error) override;
  bool Remove(const std::string& path, std::string& error) override;
  bool SyncDirectory(const std::string& dir, std::string& error) override;
  bool Exists(const std::string& path) override;
  std::vector<std::string> List(const std::string& dir) override;

 private:
  engine::ScopedFileSystem scope_;
};

// The data folder the harnesses point the game at; it exists only in memory.
inline constexpr const char* kDataFolder = "/fuzz-data";

}  // namespace fuzzing
