#pragma once
// The build list: every scene of the game with the builder that makes it from
// the assets.
namespace kelvano {

// Names of the scenes, in build order.
inline constexpr const char* kPolicyScene = "policy";
inline constexpr const char* kGameScene = "game_universal";
inline constexpr const char* kLoadingScene = "loading";

void RegisterScenes();

}  // namespace kelvano
