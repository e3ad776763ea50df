/*
 * Names the three states of the game, with fixed 32-bit values.
 */
#pragma once
#include <cstdint>

namespace kelvano {

enum class StateGameEnum : std::int32_t {
  Menu = 0,
  Pause = 1,
  Game = 2,
};

}  // namespace kelvano
