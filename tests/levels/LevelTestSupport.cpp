/*
 * Gives the level tests real content and a way to run the built tools. The figure set and play
 * scene are read from disk on first use and kept for the process, and hand-built figures copy
 * their cells and kicks from that shared set. RunTool starts a tool through the shell, captures
 * both output streams in temporary files and returns them with the exit code.
 */
#include "levels/LevelTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/Assets.h"

namespace level_tests {

const kelvano::FigureSet& ShippedFigures() {
  static const kelvano::FigureSet figures = [] {
    auto loaded = kelvano::LoadFigureSet(kAssets + "/figures.json", kelvano::FileTextSource());
    // A failed load gives an empty set, so tests see missing figures instead of an empty optional
    // being read.
    return loaded ? *loaded : kelvano::FigureSet{};
  }();
  return figures;
}

const kelvano::PlaySceneData& ShippedScene() {
  static const kelvano::PlaySceneData scene = [] {
    auto loaded = kelvano::LoadPlayScene(kAssets + "/play_scene.json", kelvano::FileTextSource());
    return loaded ? *loaded : kelvano::PlaySceneData{};
  }();
  return scene;
}

kelvano::FigureData Figure(kelvano::TypeFigureEnum kind, int x, int y, kelvano::AngelTypeEnum angel) {
  kelvano::FigureData figure;
  figure._typeFigure = kind;
  figure._position = glm::vec3(static_cast<float>(x), static_cast<float>(y), 0.0f);
  // A kind missing from the shipped set leaves the figure without cells.
  if (const auto* k = ShippedFigures().Find(kind)) {
    figure._default = k->_default;
    figure._offsetPositionsList = k->_offsetPositionsList;
    figure._partFigures = k->_default[static_cast<size_t>(angel)].PositionsList;
  }
  return figure;
}

kelvano::LevelData Level(std::vector<kelvano::FigureData> figures) {
  kelvano::LevelData level;
  level._file = "test_level.json";
  level._loaded = true;
  level._modelLevel._baseFigures = std::move(figures);
  return level;
}

kelvano::TextSource MemoryFiles::Source() const {
  // The lambda owns a copy of the map, so the source may outlive this object and misses files
  // added later.
  return [files = files](const std::string& name) -> std::optional<std::string> {
    auto it = files.find(name);
    if (it == files.end()) return std::nullopt;
    return it->second;
  };
}

ToolRun RunLevelcheck(const std::string& args) { return RunTool("levelcheck", args); }

ToolRun RunTool(const std::string& tool, const std::string& args) {
  // ctest runs tests in parallel processes; each run gets its own files.
  static int runs = 0;
  const std::string base = ::testing::TempDir() + tool + "_" + std::to_string(getpid()) + "_" + std::to_string(++runs);
  const std::string out = base + ".out";
  const std::string err = base + ".err";
  // args goes in as it is, so the shell splits it into arguments.
  const std::string command = "'" KELVANO_BINARY_DIR "/tools/" + tool + "' " + args + " >'" + out + "' 2>'" + err + "'";
  const int status = std::system(command.c_str());
  ToolRun run;
  // -1 means the shell did not start or did not exit normally; a tool the shell cannot find gives
  // 127.
  run.exitCode = (status != -1 && WIFEXITED(status)) ? WEXITSTATUS(status) : -1;
  run.out = engine::Assets::ReadFile(out).value_or("");
  run.err = engine::Assets::ReadFile(err).value_or("");
  std::remove(out.c_str());
  std::remove(err.c_str());
  return run;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace level_tests
