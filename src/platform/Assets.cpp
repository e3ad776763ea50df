/*
 * Turns an asset name into text by joining it to a root folder and passing the path to a
 * replaceable reader. Root and reader live in the current RunContext, and the default root is
 * filled in on first use.
 */
#include "platform/Assets.h"

#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/RunContext.h"

namespace engine {
namespace {
std::string DefaultRoot() {
  namespace fs = std::filesystem;
  // With an error code, a folder that cannot be queried counts as absent instead of throwing.
  std::error_code ec;
  if (fs::is_directory(KELVANO_BUILD_ASSETS, ec)) return KELVANO_BUILD_ASSETS;
  return KELVANO_SOURCE_ASSETS;
}

AssetState& RunAssets() {
  AssetState& s = RunContext::Current().assets;
  // Empty means not chosen yet, so SetRoot("") brings the default back at the next access.
  if (s.root.empty()) s.root = DefaultRoot();
  return s;
}
}  // namespace

void Assets::SetRoot(std::string root) { RunAssets().root = std::move(root); }
const std::string& Assets::Root() { return RunAssets().root; }
void Assets::SetReader(Reader reader) { RunAssets().reader = std::move(reader); }

std::optional<std::string> Assets::ReadFile(const std::string& path) {
  std::string text, error;
  // Real(), not Current(): a file system put in place for a scope does not change how assets are
  // read.
  if (FileSystem::Real().ReadFile(path, text, error) != FileSystem::ReadStatus::Ok) return std::nullopt;
  return text;
}

std::string Assets::PathOf(const std::string& name) { return RunAssets().root + "/" + name; }

std::optional<std::string> Assets::TryReadText(const std::string& name) {
  if (name.empty()) return std::nullopt;
  const AssetState& s = RunAssets();
  return s.reader ? s.reader(PathOf(name)) : ReadFile(PathOf(name));
}

std::optional<std::string> Assets::ReadText(const std::string& name) {
  auto text = TryReadText(name);
  if (!text) Log::Error("Asset not found: " + name);
  return text;
}

// Reads the whole asset, so a caller that needs the text next should call TryReadText once.
bool Assets::Exists(const std::string& name) { return TryReadText(name).has_value(); }

std::string Assets::MalformedText(std::string_view file, std::string_view what) {
  return "Malformed asset \"" + std::string(file) + "\": " + std::string(what);
}

void Assets::ReportMalformed(std::string_view file, std::string_view what) { Log::Error(MalformedText(file, what)); }

}  // namespace engine
