// Rich-text markup as labels show it: parsed into runs, laid out in a
// rectangle the first byte chooses, and hit-tested where the links are.
#include "fuzz/FuzzSupport.h"
#include "platform/Render.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextMarkup.h"

// Takes the first byte as layout settings and the rest as markup, which goes through parsing, then
// layout, then a hit test at each fragment's centre. The parsed runs are copied into the text item
// that the fragments refer to by index.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  if (size == 0) return 0;
  const std::uint8_t shape = data[0];
  const std::string source = fuzzing::Bytes(data + 1, size - 1);

  std::vector<engine::MarkupRun> runs;
  engine::ParseMarkup(source, runs);
  engine::StripMarkup(source);
  engine::Color color;
  engine::ParseMarkupColor(source, color);

  engine::TextItem item;
  // For a first byte of 133 the width is 4 x 5 = 20, the font size 8 + 8 x 4 = 40, wrapping is
  // off, align is 1 and valign 2.
  item.rect = {10, 20, 4.0f * (shape & 0x7f), 300};
  item.fontSize = 8.0f + (shape >> 4) * 4.0f;
  item.wrap = (shape & 0x80) == 0;
  item.align = static_cast<engine::TextAlign>(shape % 3);
  item.valign = static_cast<engine::TextVAlign>((shape / 3) % 3);
  for (const engine::MarkupRun& run : runs) {
    engine::TextRun r;
    r.text = run.text;
    r.color = run.color;
    r.link = run.link;
    item.runs.push_back(std::move(r));
  }
  engine::EstimateTextMeasurer measurer;
  engine::TextLayout layout;
  engine::LayoutText(item, measurer, layout);
  for (const engine::TextFragment& fragment : layout.fragments) {
    if (fragment.run < 0 || fragment.run >= static_cast<int>(item.runs.size())) __builtin_trap();
    engine::FragmentText(item, fragment);
    engine::FragmentAt(layout, {fragment.x + fragment.width / 2, fragment.y + fragment.height / 2});
  }
  return 0;
}
