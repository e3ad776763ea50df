#pragma once
// Line layout of a text item: where each piece of each run lands in pixels.
// The backend draws a TextItem through this layout and the labels hit-test
// their links through it, so a tap lands on the words as they are drawn.
//
// Rules: lines break at spaces, at explicit line breaks and between the
// characters of Chinese and Japanese text (which has no spaces), never before
// a closing mark such as 。 or 」 nor after an opening one, nor inside a run
// of katakana (one borrowed word, as a Latin one); a word wider than
// the line is broken between code points; spaces at a wrapped line's end are
// dropped; with `wrap` off (or a rectangle under a pixel wide) only explicit
// breaks start a line. A run is measured bold when it or the item is. Every
// line is
// LineHeight(fontSize) high; lines are aligned in the item's rectangle by
// `align` and the block by `valign` (a block taller than the rectangle
// overflows evenly for Middle, downwards for Top, upwards for Bottom).
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "platform/Render.h"

namespace engine {

struct TextFragment {
  int run = 0;           // index into TextItem::runs
  int begin = 0;         // byte range of the run's text
  int end = 0;
  float x = 0, y = 0;    // top-left, pixels (y down, as the render list)
  float width = 0, height = 0;
  int line = 0;
};

struct TextLine {
  float y = 0;           // top, pixels (y down)
  float height = 0;
  float x = 0;           // left edge after alignment
  float width = 0;
  int firstFragment = 0;
  int fragmentCount = 0;
};

struct TextLayout {
  std::vector<TextLine> lines;
  std::vector<TextFragment> fragments;
  float width = 0;       // of the widest line
  float height = 0;      // of all lines
  float fontSize = 0;    // pixel height the text was laid out at
  bool brokeWord = false;  // some word did not fit a line and was cut
  void Clear() {
    lines.clear();
    fragments.clear();
    width = height = fontSize = 0;
    brokeWord = false;
  }
};

// Fills `out` (its storage is reused).
void LayoutText(const TextItem& item, ITextMeasurer& measurer, TextLayout& out);
// Whether a layout keeps inside the item's rectangle, no word cut (a rectangle
// under a pixel wide or high bounds nothing that way).
bool LayoutFits(const TextItem& item, const TextLayout& layout);
// Lays the item out at its own size or, when the text does not fit its
// rectangle that way, at the largest whole pixel size from `minFontSize` up
// that fits (at `minFontSize` when none does); item.fontSize becomes the size
// used.
void FitText(TextItem& item, ITextMeasurer& measurer, float minFontSize, TextLayout& out);
std::string_view FragmentText(const TextItem& item, const TextFragment& fragment);
// The fragment under a point (pixels, y down), or null.
const TextFragment* FragmentAt(const TextLayout& layout, glm::vec2 point);

}  // namespace engine
