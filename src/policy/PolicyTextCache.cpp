/*
 * Reads the shipped JSON into two strings, returning early with both empty when there is no text
 * or its top level is not an object.
 */
#include "policy/PolicyTextCache.h"

#include <nlohmann/json.hpp>

#include "platform/Assets.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"

namespace kelvano {

PolicyTextCache PolicyTextCache::Load() {
  PolicyTextCache cache;
  const std::string file = std::string(kResourceName) + ".json";
  auto text = engine::Assets::TryReadText(file);
  if (!text) return cache;
  std::string problem;
  std::optional<nlohmann::json> parsed = engine::ParseJson(*text, problem);
  if (!parsed || !parsed->is_object()) {
    engine::Assets::ReportMalformed(file, "not a JSON object" + (parsed ? "" : " (" + problem + ")"));
    return cache;
  }
  const nlohmann::json& doc = *parsed;
  // The type is checked first because converting a non-string value would throw; a missing or
  // mistyped field just stays empty.
  if (auto it = doc.find("lastUpdateTime"); it != doc.end() && it->is_string()) cache.lastUpdateTime = *it;
  if (auto it = doc.find("textData"); it != doc.end() && it->is_string()) cache.textData = *it;
  return cache;
}

void PolicyTextCache::Write(const std::string&) {}

}  // namespace kelvano
