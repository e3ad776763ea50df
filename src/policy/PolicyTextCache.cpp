/*
 * Reads the shipped policy text from a JSON resource into a record whose fields stay empty where
 * nothing usable is found.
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
  engine::JsonReader r(engine::Assets::MalformedText(file, ""));
  const std::optional<nlohmann::json> parsed = r.ParseObject(*text);
  if (!parsed) {
    engine::Log::Error(r.Error());
    return cache;
  }
  const nlohmann::json& doc = *parsed;
  // Each field is taken on its own: a missing key or a number in place of a string leaves it
  // empty, and HasData is then false.
  if (auto it = doc.find("lastUpdateTime"); it != doc.end() && it->is_string()) cache.lastUpdateTime = *it;
  if (auto it = doc.find("textData"); it != doc.end() && it->is_string()) cache.textData = *it;
  return cache;
}

void PolicyTextCache::Write(const std::string&) {}

}  // namespace kelvano
