// Draws the web app's home-screen icons with the game's own renderer:
//   webicons DIR   writes DIR/icon-192.png and DIR/icon-512.png
// A T figure of four cells, each with a pop-it bubble (one already pressed),
// on the sky of the play scene. Everything sits inside the middle 80 %, the
// part a phone keeps when it masks the icon to a circle or a squircle.
#include <cstdio>
#include <string>

#include "platform/Render.h"
#include "platform/sdl/SdlBackend.h"

namespace {

engine::Quad Square(float x, float y, float side) {
  return {{{x, y + side}, {x + side, y + side}, {x + side, y}, {x, y}}};
}

engine::RenderList Icon() {
  constexpr float kSize = 512;
  engine::RenderList list;
  list.size = {static_cast<int>(kSize), static_cast<int>(kSize)};
  list.clear = {0.55f, 0.8f, 0.95f, 1};
  const engine::Color base{0.91f, 0.651f, 0.365f, 1}, light{0.95f, 0.808f, 0.651f, 1}, dark{0.619f, 0.443f, 0.248f, 1};
  const float cell = kSize * 0.22f;
  const float left = (kSize - 3 * cell) / 2;
  const float top = (kSize - 2 * cell) / 2;
  const float cells[4][2] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    const float x = left + cells[i][0] * cell, y = top + cells[i][1] * cell;
    engine::ShapeItem block;
    block.kind = engine::ShapeKind::Block;
    block.quad = Square(x, y, cell);
    block.color = base;
    block.highlight = light;
    block.shadow = dark;
    block.radius = cell * 0.18f;
    list.world.push_back(block);
    engine::ShapeItem bubble;
    bubble.kind = engine::ShapeKind::Bubble;
    const float inset = cell * 0.14f;
    bubble.quad = Square(x + inset, y + inset, cell - 2 * inset);
    bubble.color = base;
    bubble.highlight = light;
    bubble.shadow = dark;
    bubble.pressed = i == 3 ? 1.0f : 0.0f;
    list.world.push_back(bubble);
  }
  return list;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: webicons DIR\n");
    return 2;
  }
  engine::SdlBackendOptions options;
  options.offscreen = true;
  options.offscreenSize = {512, 512};
  engine::SdlBackend backend(options);
  const engine::RenderList icon = Icon();
  for (int size : {192, 512}) {
    const std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
    if (!backend.SavePng(icon, path, size, size)) return 1;
  }
  return 0;
}
