// levelsheet: pictures of the level list for the people who make it.
//
//   levelsheet [--assets DIR] [--sheet SHEET.png] [--curve CURVE.png]
//
// --sheet: a contact sheet, every level's finished toy with its number and
// name, drawn with the game's own bubbles. --curve: the difficulty of every
// level in list order, as levelcheck measures it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "game/LevelCheck.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/sdl/SdlBackend.h"

namespace {

using namespace kelvano;
namespace fs = std::filesystem;

// (x, y) is the upper left corner, since y grows downward in these pictures. The larger y is
// therefore the lower edge and comes first: Box(0, 0, 10, 20) starts at (0, 20) and ends at (0,
// 0).
engine::Quad Box(float x, float y, float w, float h) {
  // Corners in the order of a unit square's (-0.5, -0.5), (0.5, -0.5), (0.5, 0.5), (-0.5, 0.5), y up.
  return engine::Quad{{{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}}};
}

engine::ShapeItem Rect(float x, float y, float w, float h, engine::Color color) {
  engine::ShapeItem s;
  s.kind = engine::ShapeKind::Rect;
  s.quad = Box(x, y, w, h);
  s.color = color;
  return s;
}

// A line of width `w` from a to b.
engine::ShapeItem Line(glm::vec2 a, glm::vec2 b, float w, engine::Color color) {
  // The quad is the segment pushed out by half of `w` to both sides along its normal. From (0, 0)
  // to (10, 0) at width 2 the normal is (0, 1), so the corners run (0, 1), (10, 1), (10, -1), (0,
  // -1), the same order as Box gives.
  const glm::vec2 d = b - a;
  // The lower bound keeps the division below finite when a and b coincide; the normal is then zero
  // and all four corners fall on a.
  const float length = std::max(glm::length(d), 1e-3f);
  const glm::vec2 n = glm::vec2(-d.y, d.x) / length * (w * 0.5f);
  engine::ShapeItem s;
  s.kind = engine::ShapeKind::Rect;
  s.quad = engine::Quad{{a + n, b + n, b - n, a - n}};
  s.color = color;
  return s;
}

// One run on one line: wrapping is off, so the caller has to give a rect wide enough for the text.
engine::TextItem Text(const std::string& text, float x, float y, float w, float h, float size,
                      engine::TextAlign align = engine::TextAlign::Center, engine::Color color = {1, 1, 1, 1}) {
  engine::TextItem t;
  t.rect = {x, y, w, h};
  t.runs.push_back({text, color, "", false});
  t.fontSize = size;
  t.align = align;
  t.wrap = false;
  return t;
}

bool Sheet(engine::SdlBackend& backend, const LevelConfig& config, const std::string& path) {
  constexpr int kCell = 14;
  constexpr int kColumns = 16;
  // A tile is 128 by 264: 8 by 16 cells of 14, with 8 free on the left, the right and above, and
  // 32 below for the label. Nothing here clips, so a toy beyond 8 by 16 cells would reach into the
  // next tile.
  constexpr float kTileW = 8 * kCell + 16;
  constexpr float kTileH = 16 * kCell + 40;
  const int count = static_cast<int>(config.LevelsData().size());
  // Rounds up, so a part-filled last row still gets its height: 17 levels make (17 + 15) / 16 = 2
  // rows.
  const int rows = (count + kColumns - 1) / kColumns;
  engine::RenderList list;
  list.size = {static_cast<int>(kColumns * kTileW), static_cast<int>(rows * kTileH)};
  list.clear = {0.13f, 0.14f, 0.2f, 1};
  for (int i = 0; i < count; ++i) {
    const LevelData& level = config.LevelsData()[static_cast<std::size_t>(i)];
    const float x0 = static_cast<float>(i % kColumns) * kTileW;
    const float y0 = static_cast<float>(i / kColumns) * kTileH;
    list.ui.push_back(Rect(x0 + 2, y0 + 2, kTileW - 4, kTileH - 4, {0.78f, 0.8f, 0.88f, 1}));
    const float floorY = y0 + 8 + 16 * kCell;  // board row 0 sits on this line
    for (const auto& figure : level.LevelModel()._baseFigures)
      for (int c = 0; c < figure.BubbleCount(); ++c) {
        const glm::vec3 cell = figure.CellWorldPosition(c);
        engine::ShapeItem bubble;
        bubble.kind = engine::ShapeKind::Bubble;
        // Cell rows count upward while y grows downward, and Box wants the upper edge, hence the +
        // 1: row 0 spans floorY - 14 to floorY.
        bubble.quad = Box(x0 + 8 + cell.x * kCell, floorY - (cell.y + 1) * kCell, kCell, kCell);
        bubble.color = figure._bubbleItem._onPopitColor.BaseColor();
        bubble.highlight = figure._bubbleItem._onPopitColor.HColor();
        bubble.shadow = figure._bubbleItem._onPopitColor.SColor();
        list.ui.push_back(bubble);
      }
    // Numbered from 1, as in list order. The label's box ends at y0 + 262, level with the lower
    // edge of the card.
    list.ui.push_back(Text(std::to_string(i + 1) + " " + level._name, x0 + 4, floorY + 4, kTileW - 8, 26, 13,
                           engine::TextAlign::Center, {0.15f, 0.16f, 0.24f, 1}));
  }
  return backend.SavePng(list, path, list.size.x, list.size.y);
}

bool Curve(engine::SdlBackend& backend, const ContentCheck& check, const std::string& path) {
  constexpr float kW = 1600, kH = 700, kLeft = 70, kRight = 20, kTop = 50, kBottom = 60;
  engine::RenderList list;
  list.size = {static_cast<int>(kW), static_cast<int>(kH)};
  list.clear = {0.97f, 0.97f, 0.98f, 1};
  const int count = static_cast<int>(check._levels.size());
  // Starting at 10 keeps the scale above zero, which `at` divides by, even with no levels or with
  // all difficulties at 0.
  float top = 10;
  for (const auto& level : check._levels) top = std::max(top, level.Difficulty());
  // Up to the next full ten, so the highest grid line closes the plot: 43.2 becomes 50.
  top = std::ceil(top / 10.0f) * 10.0f;
  const float plotW = kW - kLeft - kRight, plotH = kH - kTop - kBottom;
  // Maps a list index and a difficulty to a point in the plot, which is 1510 by 590. With 101
  // levels and a top of 50, index 50 at difficulty 25 lands on (825, 345). A single level would
  // divide by zero, so it goes to the left edge instead.
  auto at = [&](int i, float d) {
    const float x = kLeft + (count > 1 ? plotW * static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f);
    return glm::vec2(x, kTop + plotH * (1.0f - d / top));
  };
  const engine::Color ink{0.2f, 0.22f, 0.3f, 1};
  const engine::Color grid{0.85f, 0.86f, 0.9f, 1};
  // The extra 0.1 keeps the line at `top` itself in the loop despite float rounding; a top of 50
  // gives six lines, 0 to 50.
  for (float d = 0; d <= top + 0.1f; d += 10) {
    const glm::vec2 p = at(0, d);
    list.ui.push_back(Line({kLeft, p.y}, {kW - kRight, p.y}, 1, grid));
    list.ui.push_back(
        Text(std::to_string(static_cast<int>(d)), 0, p.y - 10, kLeft - 8, 20, 14, engine::TextAlign::Right, ink));
  }
  // Indices count from 0 but labels from 1, so the marks read 1, 21, 41 and so on.
  for (int i = 0; i < count; i += 20) {
    const glm::vec2 p = at(i, 0);
    list.ui.push_back(Line({p.x, kTop}, {p.x, kTop + plotH}, 1, grid));
    list.ui.push_back(
        Text(std::to_string(i + 1), p.x - 30, kTop + plotH + 6, 60, 20, 14, engine::TextAlign::Center, ink));
  }
  list.ui.push_back(Line({kLeft, kTop + plotH}, {kW - kRight, kTop + plotH}, 2, ink));
  list.ui.push_back(Line({kLeft, kTop}, {kLeft, kTop + plotH}, 2, ink));
  list.ui.push_back(Text("difficulty by level", 0, 10, kW, 30, 20, engine::TextAlign::Center, ink));
  list.ui.push_back(Text("level", 0, kH - 28, kW, 24, 15, engine::TextAlign::Center, ink));
  // One segment per neighbouring pair; a single level has none and shows as a dot alone.
  for (int i = 0; i + 1 < count; ++i)
    list.ui.push_back(Line(at(i, check._levels[static_cast<std::size_t>(i)].Difficulty()),
                           at(i + 1, check._levels[static_cast<std::size_t>(i + 1)].Difficulty()), 2,
                           {0.25f, 0.45f, 0.95f, 1}));
  for (int i = 0; i < count; ++i) {
    const glm::vec2 p = at(i, check._levels[static_cast<std::size_t>(i)].Difficulty());
    engine::ShapeItem dot;
    dot.kind = engine::ShapeKind::Ellipse;
    dot.quad = Box(p.x - 3, p.y - 3, 6, 6);
    // Blue for a level that passed its check, red for one that did not.
    dot.color = check._levels[static_cast<std::size_t>(i)].Passed() ? engine::Color{0.1f, 0.3f, 0.8f, 1}
                                                                    : engine::Color{0.9f, 0.1f, 0.1f, 1};
    list.ui.push_back(dot);
  }
  return backend.SavePng(list, path, list.size.x, list.size.y);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Draws the level list: a contact sheet of the toys and the difficulty curve."};
  std::string assets = engine::Assets::Root();
  std::string sheet;
  std::string curve;
  app.add_option("--assets", assets, "assets folder holding figures.json, play_scene.json and levels/");
  app.add_option("--sheet", sheet, "contact sheet PNG to write");
  app.add_option("--curve", curve, "difficulty curve PNG to write");
  CLI11_PARSE(app, argc, argv);
  engine::Log::SetEcho(false);

  const fs::path root(assets);
  // Filled once for both uses: the loading just below and CheckContent for the curve, so both read
  // the same files. The play scene's path serves only the latter.
  ContentSources sources;
  sources._source = FileTextSource();
  sources._figures = (root / kFiguresAsset).string();
  sources._playScene = (root / kPlaySceneAsset).string();
  sources._levelList = (root / kLevelListAsset).string();
  std::vector<std::string> problems;
  const auto figures = LoadFigureSet(sources._figures, sources._source, &problems);
  // Levels are read against the figure set, so without figures there is no config either, and the
  // one test below covers both failures.
  const auto config =
      figures ? LoadLevelConfig(sources._levelList, *figures, sources._source, &problems) : std::nullopt;
  if (!config) {
    std::fprintf(stderr, "levelsheet: %s\n", problems.empty() ? "the levels did not load" : problems.front().c_str());
    return 1;
  }
  engine::SdlBackendOptions options;
  options.offscreen = true;
  engine::SdlBackend backend(options);
  // The two pictures are independent: a failed sheet sets the status to 1, but the curve is still
  // tried. With neither option given, the levels are loaded, nothing is drawn and the status is 0.
  int status = 0;
  if (!sheet.empty()) {
    if (Sheet(backend, *config, sheet))
      std::printf("levelsheet: %zu toys in %s\n", config->LevelsData().size(), sheet.c_str());
    else
      status = 1;
  }
  if (!curve.empty()) {
    // Run only when a curve is wanted, as the sheet needs no measured difficulty. It works from
    // the paths in `sources`, not from the config loaded above.
    const ContentCheck check = CheckContent(sources);
    if (Curve(backend, check, curve))
      std::printf("levelsheet: difficulty of %zu levels in %s\n", check._levels.size(), curve.c_str());
    else
      status = 1;
  }
  return status;
}
