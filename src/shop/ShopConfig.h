#pragma once
// The skin shop's prices (asset "ShopConfig.json").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvano {

struct ShopConfig {
  static constexpr const char* kAssetName = "ShopConfig.json";
  // What the shop charges when its asset is missing or broken.
  static constexpr std::int32_t kDefaultCostUnlock = 500;

  // Coins one unlock costs; every purchase costs the same.
  std::int32_t _costUnlock = kDefaultCostUnlock;

  // A missing or malformed asset gives one error line naming it and the
  // problem, and nothing.
  static std::optional<ShopConfig> Load(const std::string& assetName = kAssetName);
  // The price must be a whole number above 0.
  static std::optional<ShopConfig> Parse(std::string_view text, const std::string& source);
};

}  // namespace kelvano
