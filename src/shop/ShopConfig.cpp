/*
 * Turns the shop's JSON asset into a price that can be charged. Load fetches the text and hands it
 * to Parse, which checks the syntax, the top-level object, the key and the value in that order.
 * The first check that fails reports the asset with its problem and ends in nullopt, so a returned
 * config has passed them all.
 */
#include "shop/ShopConfig.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Assets.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"

namespace kelvano {

std::optional<ShopConfig> ShopConfig::Load(const std::string& assetName) {
  auto text = engine::Assets::ReadText(assetName);
  if (!text) return std::nullopt;
  return Parse(*text, assetName);
}

std::optional<ShopConfig> ShopConfig::Parse(std::string_view text, const std::string& source) {
  auto malformed = [&](const std::string& problem) -> std::optional<ShopConfig> {
    engine::Assets::ReportMalformed(source, problem);
    return std::nullopt;
  };
  std::string problem;
  std::optional<nlohmann::json> parsed = engine::ParseJson(text, problem);
  if (!parsed) return malformed("not JSON: " + problem);
  const nlohmann::json& doc = *parsed;
  if (!doc.is_object()) return malformed("the top level must be an object");
  // find is used because operator[] on a const json object must not be given a missing key.
  auto it = doc.find("_costUnlock");
  if (it == doc.end()) return malformed("_costUnlock is missing");
  // Spending a price of 0 or less would hand out skins for nothing or add coins.
  const std::optional<std::int32_t> cost = engine::JsonInteger<std::int32_t>(*it);
  if (!cost || *cost <= 0) return malformed("_costUnlock must be a whole number of coins above 0");
  ShopConfig config;
  config._costUnlock = *cost;
  return config;
}

}  // namespace kelvano
