/*
 * Finds a tapped link by locating the layout fragment under the point and following its run index
 * back to the markup run. Without an engine, the short form falls back to estimated text
 * measurements.
 */
#include "platform/ui/RichText.h"

#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"

namespace engine {

std::string RichText::FindLinkAt(glm::vec2 screenPoint, glm::vec2 screenSize, ITextMeasurer& measurer) const {
  const TextLayout* layout = Layout(screenSize, measurer);
  if (!layout) return {};
  // The layout is searched with y down: y 100 on a 2340-pixel screen becomes 2240.
  const TextFragment* f = FragmentAt(*layout, {screenPoint.x, screenSize.y - screenPoint.y});
  if (!f) return {};
  const auto& runs = Runs();
  return f->run < static_cast<int>(runs.size()) ? runs[f->run].link : std::string();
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
