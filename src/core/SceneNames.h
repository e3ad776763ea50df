#pragma once
// Names of the scenes, in build order. Whoever changes scenes asks for them by
// these names; the builders behind them are registered by the launcher.
namespace kelvano {

inline constexpr const char* kPolicyScene = "policy";
inline constexpr const char* kGameScene = "game_universal";
inline constexpr const char* kLoadingScene = "loading";

}  // namespace kelvano
