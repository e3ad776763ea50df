/*
 * Finds which link a tap on the label hits, and lists the boxes in which links take taps. Both
 * work from the layout cached by Text, whose fragments lie in pixels with y down and point into
 * Runs() by index. Callers use y up, so a point is flipped on the way in and a box on the way out.
 */
#include "platform/ui/RichText.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

// The tap box of a fragment, in the layout's pixels (y down).
UiRect GrownBox(const TextFragment& f, float minPixels) {
  // With a minimum of 44, a 30 x 20 fragment gets a 44 x 44 box about the same centre; a 90 x 20
  // one keeps its width and becomes 90 x 44.
  const glm::vec2 size{std::max(f.width, minPixels), std::max(f.height, minPixels)};
  const glm::vec2 centre{f.x + f.width * 0.5f, f.y + f.height * 0.5f};
  return {centre - size * 0.5f, size};
}

}  // namespace

std::string RichText::FindLinkAt(glm::vec2 screenPoint, glm::vec2 screenSize, ITextMeasurer& measurer) const {
  const TextLayout* layout = Layout(screenSize, measurer);
  if (!layout) return {};
  const glm::vec2 p{screenPoint.x, screenSize.y - screenPoint.y};
  const auto& runs = Runs();
  auto linkOf = [&runs](const TextFragment& f) {
    return f.run < static_cast<int>(runs.size()) ? runs[f.run].link : std::string();
  };
  // A hit on plain words ends the search too, with an empty result, so a link's grown box cannot
  // take a tap meant for the text beside it.
  if (const TextFragment* f = FragmentAt(*layout, p)) return linkOf(*f);
  if (linkMinTapUnits <= 0) return {};
  // Off the words: the link whose grown box holds the point, the nearest first.
  const float minPixels = linkMinTapUnits * TapScale(screenSize);
  std::string best;
  float bestDistance = 0;
  for (const TextFragment& f : layout->fragments) {
    std::string link = linkOf(f);
    if (link.empty() || !GrownBox(f, minPixels).Contains(p)) continue;
    const float d = glm::distance(p, glm::vec2(f.x + f.width * 0.5f, f.y + f.height * 0.5f));
    // Links without an identifier were skipped above, so an empty `best` means no candidate yet.
    // At equal distance the earlier fragment stays.
    if (best.empty() || d < bestDistance) {
      best = std::move(link);
      bestDistance = d;
    }
  }
  return best;
}

float RichText::TapScale(glm::vec2 screenSize) const {
  const RectTransform* rect = gameObject().GetComponent<RectTransform>();
  const Canvas* canvas = rect ? rect->canvas() : nullptr;
  return canvas ? canvas->ScaleFactor(screenSize) : Canvas::ScaleFactorFor(screenSize);
}

std::vector<UiRect> RichText::LinkTapBoxes(glm::vec2 screenSize, ITextMeasurer& measurer) const {
  std::vector<UiRect> boxes;
  const TextLayout* layout = Layout(screenSize, measurer);
  if (!layout) return boxes;
  const auto& runs = Runs();
  const float minPixels = linkMinTapUnits * TapScale(screenSize);
  for (const TextFragment& f : layout->fragments) {
    if (f.run >= static_cast<int>(runs.size()) || runs[f.run].link.empty()) continue;
    UiRect box = GrownBox(f, minPixels);
    // The lower edge in y down becomes min.y in y up: on a 1280 pixel screen a box at 100, 40
    // high, ends up at 1140.
    box.min.y = screenSize.y - (box.min.y + box.size.y);  // to y up
    boxes.push_back(box);
  }
  return boxes;
}

std::string RichText::FindLinkAt(glm::vec2 screenPoint) const {
  Engine* e = Engine::Current();
  if (!e) {
    EstimateTextMeasurer estimate;
    return FindLinkAt(screenPoint, ui::CurrentScreenSize(), estimate);
  }
  return FindLinkAt(screenPoint, e->ScreenSize(), e->Text());
}

}  // namespace engine
