#pragma once
// Developer switches shipped with the build (asset "RuntimeConsoleConfig").
// Readers go through GameManager::RuntimeConfig(), which reads every switch
// as off when the asset is missing or broken.
#include <optional>
#include <string>
#include <string_view>

namespace kelvano {

struct RuntimeConsoleConfig {
  static constexpr const char* kAssetName = "RuntimeConsoleConfig.json";

  // The values of a freshly made asset.
  bool DisableLogs = true;   // the engine log is switched off at start
  bool DisableAds = false;   // no advertisement of any kind is loaded or shown

  // Every switch off: what the game runs with when there is no usable asset.
  static RuntimeConsoleConfig AllOff() { return RuntimeConsoleConfig{false, false}; }

  // Empty, silently, when the asset does not exist (it is optional). A
  // malformed one gives one error line naming it and the problem, and empty.
  static std::optional<RuntimeConsoleConfig> Load(const std::string& assetName = kAssetName);
  // Both switches must be present as booleans; other keys are ignored.
  static std::optional<RuntimeConsoleConfig> Parse(std::string_view text, const std::string& source);
};

}  // namespace kelvano
