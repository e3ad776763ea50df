#pragma once
// Reading back the frames the offscreen backend writes, and sampling them
// where the camera puts a world point.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/World.h"

namespace look_test {

// The size of the frames the look tests render: the canvas reference size.
inline constexpr glm::vec2 kFrame{720, 1280};

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  bool Empty() const { return rgba.empty(); }
  glm::vec3 At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
  }

  static Image Load(const std::string& path) {
    Image image;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return image;
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!surface) return image;
    image.width = surface->w;
    image.height = surface->h;
    image.rgba.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
      std::copy(row, row + surface->w * 4, image.rgba.begin() + static_cast<long>(y) * surface->w * 4);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return image;
  }

  // A frame of nothing but the camera's clear colour: what the backend draws
  // when the world and the interface are empty.
  static Image Filled(int width, int height, engine::Color color) {
    Image image;
    image.width = width;
    image.height = height;
    const std::uint8_t c[4] = {Channel(color.r), Channel(color.g), Channel(color.b), 255};
    image.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = c[i % 4];
    return image;
  }

  // Share of pixels whose colour differs from `other` by more than a trace.
  double DifferingShare(const Image& other) const {
    if (other.width != width || other.height != height || Empty()) return 0;
    size_t differ = 0;
    for (size_t i = 0; i < rgba.size(); i += 4) {
      int d = 0;
      for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(int(rgba[i + k]) - int(other.rgba[i + k])));
      if (d > 8) ++differ;
    }
    return static_cast<double>(differ) / static_cast<double>(rgba.size() / 4);
  }

  // Mean colour of the (2r+1)² patch around a pixel (y down), clipped to the image.
  glm::vec3 Mean(glm::vec2 centre, int r) const {
    glm::vec3 sum(0);
    int n = 0;
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    for (int y = cy - r; y <= cy + r; ++y)
      for (int x = cx - r; x <= cx + r; ++x)
        if (x >= 0 && y >= 0 && x < width && y < height) {
          sum += At(x, y);
          ++n;
        }
    return n ? sum / static_cast<float>(n) : glm::vec3(-1);
  }

 private:
  static std::uint8_t Channel(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  }
};

// How close to white a colour is. A ghost is its figure's colour washed out
// towards the board, so this (not luminance, which barely moves for yellow
// washed towards white) is what tells it from its copy.
inline float Lightness(glm::vec3 c) { return (c.r + c.g + c.b) / 3.0f; }

// Where the main camera puts a world point in a saved frame (pixels, y down).
inline glm::vec2 PixelOf(glm::vec3 world, glm::vec2 frame) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return {-1, -1};
  cam->SetTarget(frame);
  const glm::vec3 s = cam->WorldToScreenPoint(world);
  return {s.x, frame.y - s.y};
}

}  // namespace look_test
