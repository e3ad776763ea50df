#pragma once
// The registry of every screen: creates them at start, finds them by class,
// shows and hides them, keeps a stack of pushed screens, orders drawing by
// layer, and turns the back key into the topmost screen's BackButton.
#include <stack>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/Singleton.h"
#include "platform/Log.h"
#include "platform/ui/RectTransform.h"
#include "ui/GUIScreen.h"

namespace kelvano {

class GUIController : public Singleton<GUIController> {
 public:
  // Scene data.
  engine::Ref<engine::RectTransform> CanvasRect;
  engine::Ref<engine::GameObject> screensRoot;
  std::vector<engine::Ref<GUIScreen>> currentScreens;
  std::vector<std::string> screenTemplates;  // engine::Templates names

  int CountScreenInStack() const { return static_cast<int>(screenStack.size()); }
  const std::vector<engine::Ref<GUIScreen>>& Screens() const { return screens; }

  // Exact class: a screen of a derived class does not match.
  GUIScreen* FoundScreen(const std::type_info& typeScreen) const;
  template <class T>
  T* FoundScreen() const {
    return static_cast<T*>(FoundScreen(typeid(T)));
  }

  void ShowScreen(GUIScreen* screen, bool hideAll);
  void PushScreen(GUIScreen* screen, bool isPopup);
  void PopScreen();
  GUIScreen* GetTopPopupScreen() const;
  void HideAll();
  void HideScreen(GUIScreen* screen);
  void HideScreenEvents();

  template <class T>
  void ShowScreen(bool hideAll) {
    if (T* s = Typed<T>()) ShowScreen(s, hideAll);
  }
  template <class T>
  void PushScreen(bool isPopup) {
    if (T* s = Typed<T>()) PushScreen(s, isPopup);
  }
  template <class T>
  void HideScreen() {
    if (T* s = Typed<T>()) {
      s->Hide();
      SortByLayer();
    }
  }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  template <class T>
  T* Typed() {
    T* s = FoundScreen<T>();
    if (!s) engine::Log::Warning("Screen " + engine::FullTypeName<T>() + " not found!");
    return s;
  }
  void SortByLayer();

  std::vector<engine::Ref<GUIScreen>> screens;
  std::vector<engine::Ref<GUIScreen>> screenStack;  // back() is the top
};

// The screen of class T while it is shown; null while it is hidden, when there
// is none, and between scenes when no controller is awake.
template <class T>
T* ShownScreen() {
  if (!GUIController::IsAwake()) return nullptr;
  T* s = GUIController::Instance().FoundScreen<T>();
  return s && s->IsShowed() ? s : nullptr;
}

}  // namespace kelvano
