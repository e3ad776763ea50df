#include "game/GhostLook.h"

#include <algorithm>
#include <cmath>

namespace kelvano {
namespace {

float Linear(float channel) {
  const float c = std::clamp(channel, 0.0f, 1.0f);
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

float RelativeLuminance(const engine::Color& c) {
  return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}

float ContrastRatio(const engine::Color& a, const engine::Color& b) {
  const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color Over(const engine::Color& top, const engine::Color& below) {
  const float a = std::clamp(top.a, 0.0f, 1.0f);
  return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

engine::Color GhostColor(const engine::Color& figure, float alpha, const engine::Color& board, float minContrast) {
  // Small steps, so the shade found is barely darker than it has to be.
  constexpr int kShades = 100;
  // Opacity is the outer search, so at one alpha all shades down to black are tried before it
  // rises, for instance from 0.3 to 0.35. The cap at 1 gives the loop its end.
  for (float a = std::clamp(alpha, 0.0f, 1.0f);; a = std::min(1.0f, a + 0.05f)) {
    for (int step = 0; step <= kShades; ++step) {
      const float k = 1.0f - static_cast<float>(step) / kShades;
      const engine::Color shade(figure.r * k, figure.g * k, figure.b * k, a);
      if (ContrastRatio(Over(shade, board), board) >= minContrast) return shade;
    }
    if (a >= 1.0f) return {0, 0, 0, 1};
  }
}

engine::Color GlowColor(const engine::Color& figure, const engine::Color& board, float minContrast) {
  const engine::Color opaque(figure.r, figure.g, figure.b, 1);
  if (ContrastRatio(opaque, board) >= minContrast) return opaque;
  // Red leads green, green leads blue: a yellow or an orange.
  const bool warm = figure.r >= figure.g && figure.g >= figure.b && figure.r - figure.b > 0.3f;
  constexpr int kShades = 100;
  for (int step = 0; step <= kShades; ++step) {
    const float k = 1.0f - static_cast<float>(step) / kShades;
    // Green and blue fall faster than red, so the hue turns to amber.
    const float cool = warm ? k * k : k;
    const engine::Color shade(figure.r * k, figure.g * cool, figure.b * cool, 1);
    if (ContrastRatio(shade, board) >= minContrast) return shade;
  }
  return {0, 0, 0, 1};
}

}  // namespace kelvano
