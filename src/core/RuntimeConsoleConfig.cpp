/*
 * Reads the developer switches from a JSON asset and accepts them whole or not at all. Load turns
 * a missing asset into an empty result without a word, and hands any other text to Parse, which
 * reports the first problem it meets and then returns empty too.
 */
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
  auto malformed = [&](const std::string& problem) -> std::optional<RuntimeConsoleConfig> {
    engine::Assets::ReportMalformed(source, problem);
    return std::nullopt;
  };
  std::string problem;
  std::optional<nlohmann::json> parsed = engine::ParseJson(text, problem);
  if (!parsed) return malformed("not JSON: " + problem);
  const nlohmann::json& doc = *parsed;
  if (!doc.is_object()) return malformed("the top level must be an object");

  RuntimeConsoleConfig config;
  // A switch left out would silently take the new-asset value (logs off), so
  // both must be written.
  for (auto [key, field] : {std::pair<const char*, bool*>{"DisableLogs", &config.DisableLogs},
                            std::pair<const char*, bool*>{"DisableAds", &config.DisableAds}}) {
    // With only DisableLogs written, the second pass reports that DisableAds is missing and the
    // half-filled config is dropped. A 0 or a quoted true is refused as well.
    auto it = doc.find(key);
    if (it == doc.end()) return malformed(std::string(key) + " is missing");
    if (!it->is_boolean()) return malformed(std::string(key) + " must be true or false");
    *field = it->get<bool>();
  }
  return config;
}

}  // namespace kelvano
