#pragma once
// A label with markup on by default, which can tell which link lies under a
// tapped screen point. The link boxes come from the same layout the label is
// drawn with (TextLayout.h).
#include <string>

#include "platform/ui/Text.h"

namespace engine {

class RichText : public Text {
 public:
  RichText() { richText = true; }

  // The identifier of the <link=...> under a screen point (pixels, y up), or ""
  // when the point is on no link. The form without a screen size and measurer
  // uses the running engine's.
  std::string FindLinkAt(glm::vec2 screenPoint, glm::vec2 screenSize, ITextMeasurer& measurer) const;
  std::string FindLinkAt(glm::vec2 screenPoint) const;
};

}  // namespace engine
