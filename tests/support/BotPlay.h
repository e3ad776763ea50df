#pragma once
// Frames with the player bot at the controls, for the tests that drive the
// whole game by its finger.
#include <functional>

#include "app/PlayerBot.h"
#include "support/TestWorld.h"

namespace testing_support {

// Frames until `done` holds after one; false when it did not within
// `maxFrames`. `eachFrame` runs after every frame, before `done` is asked.
inline bool PlayUntil(TestWorld& world, kelvano::PlayerBot& bot, const std::function<bool()>& done,
                      int maxFrames = 60 * 120, const std::function<void()>& eachFrame = {}) {
  for (int i = 0; i < maxFrames; ++i) {
    bot.Tick();
    world.Step();
    if (eachFrame) eachFrame();
    if (done()) return true;
  }
  return false;
}

}  // namespace testing_support
