#pragma once
// The markup of rich-text labels:
//   <#rrggbb> <#rrggbbaa> <#rgb> <#rgba> <color=#rrggbb> <color="#..."> <color=red>
//   </color>           back to the colour before (the label's own at the bottom)
//   <link=ID> <link="ID"> ... </link>   a tappable span with an identifier
//   <b> </b>           bold span (kept on the run; see MarkupRun::bold)
//   <i> </i> <u> </u> <s> </s>          accepted and dropped
//   <br>               line break
// Anything else between angle brackets, or a malformed tag, is shown as typed.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Render.h"

namespace engine {

struct MarkupRun {
  std::string text;
  bool hasColor = false;  // false: the label's colour
  Color color{1, 1, 1, 1};
  std::string link;
  bool bold = false;
  bool operator==(const MarkupRun&) const = default;
};

// Replaces `out` with the runs of `source`; neighbouring text with the same
// colour, link and weight forms one run. Empty text gives no runs.
void ParseMarkup(std::string_view source, std::vector<MarkupRun>& out);
// "#rrggbb", "#rrggbbaa", "#rgb", "#rgba" or a colour name; false otherwise.
bool ParseMarkupColor(std::string_view value, Color& out);
// The text without its markup.
std::string StripMarkup(std::string_view source);

}  // namespace engine
