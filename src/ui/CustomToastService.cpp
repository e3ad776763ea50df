/*
 * Looks up the CustomToast view afresh on each call; without a current engine or a view, Show does
 * nothing and CanShow returns false.
 */
#include "ui/CustomToastService.h"

#include <string>

#include "platform/Engine.h"
#include "ui/CustomToast.h"

namespace kelvano {

void CustomToastService::Show(std::string_view text) {
  engine::Engine* e = engine::Engine::Current();
  if (!e) return;
  if (CustomToast* toast = e->FindObjectOfType<CustomToast>()) toast->Show(std::string(text));
}

bool CustomToastService::CanShow() {
  engine::Engine* e = engine::Engine::Current();
  return e && e->FindObjectOfType<CustomToast>();
}

}  // namespace kelvano
