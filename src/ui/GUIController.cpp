/*
 * Keeps two lists: screens holds the registered ones in drawing order, screenStack the pushed ones
 * in order of opening. Start fills the first list from the templates and the scene's current
 * screens. SortByLayer then drops destroyed screens, sorts the rest and copies their order to the
 * sibling indices. Update walks that same order from the end to find who gets the back key.
 */
#include "ui/GUIController.h"

#include <algorithm>

#include "platform/Input.h"
#include "platform/Templates.h"
#include "ui/ScreenMessageExit.h"

namespace kelvano {

void GUIController::Awake() { SetInstance(this); }

void GUIController::Start() {
  engine::GameObject* parent = screensRoot ? screensRoot.get() : &gameObject();
  for (const std::string& name : screenTemplates) {
    engine::GameObject* made = engine::Templates::Instantiate(name, parent);
    if (!made) continue;
    if (made->Parent() != parent) made->SetParent(parent, false);
    if (auto* screen = made->GetComponent<GUIScreen>()) screens.emplace_back(screen);
  }
  // Only the template screens are listed at this point. They are switched off directly, so their
  // OnHide does not run; the current screens are added and shown afterwards.
  for (auto& s : screens)
    if (s) s->gameObject().SetActive(false);
  for (auto& s : currentScreens)
    if (GUIScreen* screen = s.get()) {
      screens.emplace_back(screen);
      screen->Show();
    }
}

GUIScreen* GUIController::FoundScreen(const std::type_info& typeScreen) const {
  for (auto& s : screens)
    if (GUIScreen* screen = s.get(); screen && typeid(*screen) == typeScreen) return screen;
  return nullptr;
}

void GUIController::ShowScreen(GUIScreen* screen, bool hideAll) {
  if (!screen) return;
  if (hideAll) {
    // Compares classes, not pointers, so another screen of the same class stays up.
    for (auto& s : screens)
      if (GUIScreen* other = s.get(); other && typeid(*other) != typeid(*screen) && other->IsShowed()) other->Hide();
    screenStack.clear();
  }
  screen->Show();
  SortByLayer();
}

void GUIController::PushScreen(GUIScreen* screen, bool isPopup) {
  if (!screen) return;
  // A pop-up leaves the screens beneath it showing; a full screen hides the whole stack first.
  if (!isPopup)
    for (auto& s : screenStack)
      if (s) s->Hide();
  screen->Show();
  screenStack.emplace_back(screen);
  int z = 0;
  for (auto it = screenStack.rbegin(); it != screenStack.rend(); ++it)
    if (GUIScreen* s = it->get()) s->SetOffsetZ(z++);
  SortByLayer();
}

void GUIController::PopScreen() {
  if (screenStack.empty()) return;
  // Copied before pop_back, which destroys the stack's own entry.
  engine::Ref<GUIScreen> top = screenStack.back();
  screenStack.pop_back();
  if (top) top->Hide();
  // A screen that lay under a pop-up was not hidden, so it is not shown a second time.
  if (!screenStack.empty())
    if (GUIScreen* next = screenStack.back().get(); next && !next->IsShowed()) next->Show();
  SortByLayer();
}

GUIScreen* GUIController::GetTopPopupScreen() const {
  return screenStack.empty() ? nullptr : screenStack.back().get();
}

// Calls Hide on hidden screens too, so their OnHide runs again; HideScreenEvents skips those and
// leaves the stack alone.
void GUIController::HideAll() {
  for (auto& s : screens)
    if (s) s->Hide();
  screenStack.clear();
  SortByLayer();
}

void GUIController::HideScreen(GUIScreen* screen) {
  if (!screen) return;
  screen->Hide();
  SortByLayer();
}

void GUIController::HideScreenEvents() {
  for (auto& s : screens)
    if (GUIScreen* screen = s.get(); screen && screen->IsShowed()) screen->Hide();
}

void GUIController::SortByLayer() {
  // Must come before the sort, because key dereferences each entry.
  std::erase_if(screens, [](const engine::Ref<GUIScreen>& s) { return !s; });
  auto key = [](const engine::Ref<GUIScreen>& s) {
    // The offset counts in hundredths, so layer 4 with offset 2 gives 4.02 and offsets below 100
    // stay within their layer.
    return static_cast<float>(static_cast<int>(s->GetScreenLayer())) + static_cast<float>(s->OffsetZ()) / 100.0f;
  };
  std::sort(screens.begin(), screens.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  for (size_t i = 0; i < screens.size(); ++i) screens[i]->gameObject().SetSiblingIndex(static_cast<int>(i));
}

void GUIController::Update() {
  if (!engine::Input::BackKeyDown()) return;
  for (auto it = screens.rbegin(); it != screens.rend(); ++it) {
    GUIScreen* s = it->get();
    if (s && s->IsShowed() && !s->IgnoreLastScreen()) {
      // Returns straight after the call, since BackButton may show a screen and so re-sort the
      // vector this iterator points into.
      s->BackButton();
      return;
    }
  }
  ShowScreen<ScreenMessageExit>(false);
}

}  // namespace kelvano
