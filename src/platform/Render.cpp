#include "platform/Render.h"

namespace engine {

float EstimateTextMeasurer::MeasureWidth(const std::string& text, float fontSize, bool bold) {
  // Count code points, not bytes: Cyrillic takes two bytes a letter.
  int chars = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++chars;
  return static_cast<float>(chars) * fontSize * (bold ? 0.6f : 0.55f);
}

}  // namespace engine
