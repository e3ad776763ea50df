#include "platform/Assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

namespace engine {
namespace {
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

std::string DefaultRoot() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(KELVANO_BUILD_ASSETS, ec)) return KELVANO_BUILD_ASSETS;
  return KELVANO_SOURCE_ASSETS;
}

struct AssetState {
  std::string root = DefaultRoot();
  Assets::Reader reader = ReadFile;
};
AssetState& State() {
  static AssetState s;
  return s;
}
}  // namespace

void Assets::SetRoot(std::string root) { State().root = std::move(root); }
const std::string& Assets::Root() { return State().root; }
void Assets::SetReader(Reader reader) { State().reader = reader ? std::move(reader) : Reader(ReadFile); }

std::string Assets::PathOf(const std::string& name) { return State().root + "/" + name; }

std::optional<std::string> Assets::TryReadText(const std::string& name) {
  if (name.empty()) return std::nullopt;
  return State().reader(PathOf(name));
}

std::optional<std::string> Assets::ReadText(const std::string& name) {
  auto text = TryReadText(name);
  if (!text) Log::Error("Asset not found: " + name);
  return text;
}

bool Assets::Exists(const std::string& name) { return TryReadText(name).has_value(); }

}  // namespace engine
