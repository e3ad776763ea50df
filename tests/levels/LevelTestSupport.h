#pragma once
// Helpers shared by the level tests: the shipped content, hand-built levels
// and a runner for the levelcheck tool.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/LevelAssets.h"

namespace level_tests {

inline const std::string kAssets = KELVANO_SOURCE_DIR "/assets";
inline const std::string kFixtures = KELVANO_TEST_DATA "/levels";

// The figure kinds as shipped, loaded once.
const kelvano::FigureSet& ShippedFigures();
const kelvano::PlaySceneData& ShippedScene();

// A base figure of `kind` at board position (x, y) in the given rotation state.
kelvano::FigureData Figure(kelvano::TypeFigureEnum kind, int x, int y,
                           kelvano::AngelTypeEnum angel = kelvano::AngelTypeEnum::Angel0);
kelvano::LevelData Level(std::vector<kelvano::FigureData> figures);

// Text files by name, for loader tests that need no disk.
struct MemoryFiles {
  std::map<std::string, std::string> files;
  kelvano::TextSource Source() const;
};

struct ToolRun {
  int exitCode = -1;
  std::string out;
  std::string err;
};
// Runs build/tools/levelcheck with the given arguments (already quoted).
ToolRun RunLevelcheck(const std::string& args);
// Runs build/tools/<tool> the same way.
ToolRun RunTool(const std::string& tool, const std::string& args);

std::vector<std::string> Lines(const std::string& text);

}  // namespace level_tests
