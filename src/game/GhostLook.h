#pragma once
// How a ghost reads against the board behind it. A ghost is a see-through copy
// of its figure's colour; a pale figure on a pale board all but disappears, so
// the ghost's colour is darkened (same hue) until it stands out enough.
#include "platform/Render.h"

namespace kelvano {

// The least contrast a ghost keeps against the board.
inline constexpr float kGhostMinContrast = 1.5f;

// Relative luminance of an sRGB colour (0 black .. 1 white), as for reading
// contrast on screens.
float RelativeLuminance(const engine::Color& c);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
float ContrastRatio(const engine::Color& a, const engine::Color& b);
// `top` drawn with its alpha over an opaque `below`.
engine::Color Over(const engine::Color& top, const engine::Color& below);

// The ghost colour for a figure colour with the ghost's alpha, seen against
// `board`: the figure's own colour when that stands out by `minContrast`,
// otherwise the lightest darker shade of it that does (made more opaque only
// when even black at that alpha would not).
engine::Color GhostColor(const engine::Color& figure, float alpha, const engine::Color& board,
                         float minContrast = kGhostMinContrast);

// The glow round a ghost that its copy lines up with: the figure's colour, made
// opaque and darkened until it stands out from `board` by `minContrast`. A warm
// pale colour (a yellow) darkens towards amber rather than olive, which would
// read as the ghost's own muddy shade.
engine::Color GlowColor(const engine::Color& figure, const engine::Color& board, float minContrast);

}  // namespace kelvano
