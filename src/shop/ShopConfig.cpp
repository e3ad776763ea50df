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
  engine::JsonReader r(engine::Assets::MalformedText(source, ""));
  ShopConfig config;
  const std::optional<nlohmann::json> doc = r.ParseObject(text);
  // Spending a price of 0 or less would hand out skins for nothing or add coins.
  if (doc && r.Int(*doc, "_costUnlock", "_costUnlock", config._costUnlock, 1)) return config;
  engine::Log::Error(r.Error());
  return std::nullopt;
}

}  // namespace kelvano
