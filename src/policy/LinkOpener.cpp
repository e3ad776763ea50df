/*
 * Asks the RichText on its own object for the link under the click and hands it to the UrlOpener
 * service.
 */
#include "policy/LinkOpener.h"

#include "platform/services/Services.h"
#include "platform/ui/RichText.h"

namespace kelvano {

void LinkOpener::OnPointerClick(const engine::PointerEvent& e) {
  auto* label = gameObject().GetComponent<engine::RichText>();
  if (!label) return;
  const std::string link = label->FindLinkAt(e.position);
  if (link.empty()) return;
  engine::Services::UrlOpener().Open(link);
}

}  // namespace kelvano
