#pragma once
// A label with markup on by default, which can tell which link lies under a
// tapped screen point. The link boxes come from the same layout the label is
// drawn with (TextLayout.h).
#include <string>
#include <vector>

#include "platform/ui/Text.h"

namespace engine {

class RichText : public Text {
 public:
  RichText() { richText = true; }

  // A link's words may be smaller than a fingertip: each link's tap box grows
  // about its words to at least this many canvas units each way (0: the words
  // alone). A tap on the words themselves always wins over a neighbour's box.
  float linkMinTapUnits = 0;

  // The boxes that take taps for links (pixels, y up), one per fragment of a
  // link's words, grown to linkMinTapUnits.
  std::vector<UiRect> LinkTapBoxes(glm::vec2 screenSize, ITextMeasurer& measurer) const;

  // The identifier of the <link=...> under a screen point (pixels, y up), or ""
  // when the point is on no link. The form without a screen size and measurer
  // uses the running engine's.
  std::string FindLinkAt(glm::vec2 screenPoint, glm::vec2 screenSize, ITextMeasurer& measurer) const;
  std::string FindLinkAt(glm::vec2 screenPoint) const;

 private:
  float TapScale(glm::vec2 screenSize) const;  // pixels per canvas unit
};

}  // namespace engine
