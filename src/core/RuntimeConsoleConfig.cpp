#include "core/RuntimeConsoleConfig.h"

#include <nlohmann/json.hpp>

#include "platform/Assets.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"

namespace kelvano {

std::optional<RuntimeConsoleConfig> RuntimeConsoleConfig::Load(const std::string& assetName) {
  auto text = engine::Assets::TryReadText(assetName);
  if (!text) return std::nullopt;
  return Parse(*text, assetName);
}

std::optional<RuntimeConsoleConfig> RuntimeConsoleConfig::Parse(std::string_view text, const std::string& source) {
  engine::JsonReader r(engine::Assets::MalformedText(source, ""));
  RuntimeConsoleConfig config;
  const std::optional<nlohmann::json> doc = r.ParseObject(text);
  // A switch left out would silently take the new-asset value (logs off), so
  // both must be written.
  if (doc && r.Bool(*doc, "DisableLogs", "DisableLogs", config.DisableLogs) &&
      r.Bool(*doc, "DisableAds", "DisableAds", config.DisableAds))
    return config;
  engine::Log::Error(r.Error());
  return std::nullopt;
}

}  // namespace kelvano
