/*
 * Gives fuzz targets a quiet, repeatable setting that lives in memory. Init silences the log and
 * sets the folders, the shipped assets are read from disk once and kept, and SourceWith serves
 * them with one text replaced by the fuzzer's. The parsed figures and play scene are built from
 * those same texts on first use, while MemoryFileSystem keeps written files in a map.
 */
#include "fuzz/FuzzSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Log.h"

namespace fuzzing {

void Init() {
  // The static's initializer runs on the first call only, so Init may be called for every input at
  // no cost.
  static const bool done = [] {
    engine::Log::SetEcho(false);
    engine::Log::SetEnabled(false);
    engine::Assets::SetRoot(KELVANO_SOURCE_ASSETS);
    engine::Application::SetPersistentDataPath(kDataFolder);
    return true;
  }();
  (void)done;
}

const std::map<std::string, std::string>& ShippedAssets() {
  static const std::map<std::string, std::string> assets = [] {
    std::map<std::string, std::string> out;
    const std::filesystem::path root(KELVANO_SOURCE_ASSETS);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      // Keys are relative to the asset root with forward slashes on every platform, the form
      // SourceWith looks up.
      out[std::filesystem::relative(entry.path(), root).generic_string()] = text.str();
    }
    return out;
  }();
  return assets;
}

kelvano::TextSource SourceWith(const std::string& name, std::string text) {
  return [name, text = std::move(text)](const std::string& asked) -> std::optional<std::string> {
    if (asked == name) return text;
    const auto& shipped = ShippedAssets();
    // Normalizing lets "a/./b.json" find "a/b.json". The replaced name above is compared exactly
    // as asked.
    auto it = shipped.find(std::filesystem::path(asked).lexically_normal().generic_string());
    if (it == shipped.end()) return std::nullopt;
    return it->second;
  };
}

namespace {
kelvano::TextSource Shipped() { return SourceWith({}, {}); }
}  // namespace

const kelvano::FigureSet& ShippedFigures() {
  static const kelvano::FigureSet figures = *kelvano::LoadFigureSet(kelvano::kFiguresAsset, Shipped());
  return figures;
}

const kelvano::PlaySceneData& ShippedPlayScene() {
  static const kelvano::PlaySceneData scene = *kelvano::LoadPlayScene(kelvano::kPlaySceneAsset, Shipped());
  return scene;
}

MemoryFileSystem::MemoryFileSystem() : scope_(*this) {}
MemoryFileSystem::~MemoryFileSystem() = default;

engine::FileSystem::ReadStatus MemoryFileSystem::ReadFile(const std::string& path, std::string& out,
                                                          std::string&) {
  auto it = files.find(path);
  if (it == files.end()) return ReadStatus::Missing;
  out = it->second;
  return ReadStatus::Ok;
}

bool MemoryFileSystem::WriteFileSynced(const std::string& path, std::string_view data, std::string&) {
  files[path] = std::string(data);
  return true;
}

bool MemoryFileSystem::Rename(const std::string& from, const std::string& to, std::string& error) {
  auto it = files.find(from);
  if (it == files.end()) {
    error = "No such file or directory";
    return false;
  }
  // The data is taken out before the erase and stored after it, so renaming a file to its own name
  // keeps it. An existing target is overwritten.
  std::string data = std::move(it->second);
  files.erase(it);
  files[to] = std::move(data);
  return true;
}

bool MemoryFileSystem::Link(const std::string& from, const std::string& to, std::string& error) {
  auto it = files.find(from);
  // Unlike Rename, an existing target is refused and left as it was.
  if (it == files.end() || files.count(to)) {
    error = it == files.end() ? "No such file or directory" : "File exists";
    return false;
  }
  files[to] = it->second;
  return true;
}

// Removing a file that isn't there also counts as success.
bool MemoryFileSystem::Remove(const std::string& path, std::string&) {
  files.erase(path);
  return true;
}

bool MemoryFileSystem::SyncDirectory(const std::string&, std::string&) { return true; }

bool MemoryFileSystem::Exists(const std::string& path) { return files.count(path) > 0; }

std::vector<std::string> MemoryFileSystem::List(const std::string& dir) {
  std::vector<std::string> names;
  // The added slash keeps "save" from matching "saves/c". Listing "save" gives "a" for "save/a"
  // and leaves out "save/old/b", which lies a folder deeper.
  const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
  for (const auto& [path, data] : files) {
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string rest = path.substr(prefix.size());
    if (!rest.empty() && rest.find('/') == std::string::npos) names.push_back(rest);
  }
  return names;
}

}  // namespace fuzzing
