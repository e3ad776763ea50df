// levelcheck: loads the figure kinds, the play scene and every level of a level
// list, checks what the game relies on and plays each level through on a
// simulated board. One line per level on stdout; every fault on stderr; exit
// status 0 only when every level passes.
//
//   levelcheck                              the built assets
//   levelcheck --assets DIR                 another assets folder
//   levelcheck path/to/levels.json          a level list file (its level files sit beside it)
//   levelcheck --figures F --scene S LIST   figure kinds and play scene from other files
#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "game/LevelCheck.h"
#include "platform/Assets.h"
#include "platform/Log.h"

int main(int argc, char** argv) {
  CLI::App app{"Checks that every level loads and can be won."};
  std::string assets = engine::Assets::Root();
  std::string figures;
  std::string scene;
  std::string list;
  app.add_option("--assets", assets, "assets folder holding figures.json, play_scene.json and levels/");
  app.add_option("--figures", figures, "figure kinds file (default: <assets>/figures.json)");
  app.add_option("--scene", scene, "play scene file (default: <assets>/play_scene.json)");
  app.add_option("list", list, "level list file (default: <assets>/levels/levels.json)");
  CLI11_PARSE(app, argc, argv);

  // The checker prints every problem itself, once.
  engine::Log::SetEcho(false);

  namespace fs = std::filesystem;
  const fs::path root(assets);
  kelvano::ContentSources sources;
  sources._source = kelvano::FileTextSource();
  sources._figures = figures.empty() ? (root / kelvano::kFiguresAsset).string() : figures;
  sources._playScene = scene.empty() ? (root / kelvano::kPlaySceneAsset).string() : scene;
  sources._levelList = list.empty() ? (root / kelvano::kLevelListAsset).string() : list;

  const kelvano::ContentCheck check = kelvano::CheckContent(sources);
  for (const auto& level : check._levels) std::printf("%s\n", level.Line().c_str());
  std::fflush(stdout);

  const auto faults = check.FaultLines();
  for (const auto& line : faults) std::fprintf(stderr, "levelcheck: %s\n", line.c_str());

  int failedLevels = 0;
  std::string failing;
  for (const auto& level : check._levels) {
    if (level.Passed()) continue;
    ++failedLevels;
    failing += (failing.empty() ? "" : ", ") + std::string("level ") + std::to_string(level._index);
    std::string figuresText;
    for (const auto& f : level._figureChecks)
      if (!f.Passed()) figuresText += (figuresText.empty() ? "" : ", ") + std::to_string(f._index);
    if (!figuresText.empty()) failing += " (figure " + figuresText + ")";
  }
  if (check.Passed()) {
    std::printf("levelcheck: all %zu levels pass\n", check._levels.size());
    return 0;
  }
  std::string summary = "levelcheck: FAILED: ";
  if (check._levels.empty())
    summary += "no level was checked";
  else
    summary += std::to_string(failedLevels) + " of " + std::to_string(check._levels.size()) + " levels fail" +
               (failing.empty() ? "" : ": " + failing);
  if (!check._problems.empty()) summary += "; the content files have faults";
  std::fprintf(stderr, "%s\n", summary.c_str());
  return 1;
}
