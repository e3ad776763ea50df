#pragma once
// `--screens DIR`: every screen of the game drawn once, offscreen, over the
// scene it belongs to, into DIR/<ScreenClass>.png; the loading scene as
// ScreenLoadingScene.png and the policy window as PolicyWindow.png. The run
// uses a fresh data folder of its own, so no player's profile is touched and
// the pictures are those of a first launch.
#include <ostream>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/Engine.h"

namespace kelvano {

// The file names (without ".png") a full run writes, in the order it writes them.
const std::vector<std::string>& ScreenShotNames();

// Needs a backend to draw with; 0 when every picture was written, 1 otherwise
// (each failure named on `out`).
int RenderScreens(const std::string& dir, engine::Engine& engine, engine::IBackend* backend, std::ostream& out);

}  // namespace kelvano
