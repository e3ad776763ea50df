#pragma once
// The base of every screen: a panel or pop-up under the interface canvas, shown
// and hidden with a short appear or fade effect and ordered by layer.
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace kelvano {

enum class ScreenLayer : int { None = 0, Bottom = 1, Main = 2, Top = 3, Popup = 4, Message = 5 };

class GUIScreen : public engine::Component {
 public:
  enum class EffectType : int { Scale = 0, Alpha = 1, None = 2 };

  // Scene data.
  ScreenLayer guiLayer = ScreenLayer::None;
  EffectType appearEffect = EffectType::None;
  EffectType fadeEffect = EffectType::None;
  engine::Ref<engine::RectTransform> panelScreenTransform;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  bool ignoreLastScreen = false;

  ScreenLayer GetScreenLayer() const { return guiLayer; }
  int OffsetZ() const { return offsetZ; }
  void SetOffsetZ(int value) { offsetZ = value; }
  bool IsShowed() const { return showed; }
  bool IgnoreLastScreen() const { return ignoreLastScreen; }

  void Show();
  void Hide();

  virtual void UpdateListener() {}
  // One frame after Show.
  virtual void OnShow() {}
  // At once, from Hide.
  virtual void OnHide() {}
  // When a tweened appear effect with a panel or a group opacity has finished.
  virtual void EndEffect() {}
  // The back key reached this screen; by default it asks whether to quit.
  virtual void BackButton();
  virtual void ShowTips() {}

 protected:
  void ApplyEffect(bool isAppear);
  // A zoom's reduced-motion form.
  void FadeInPlace(bool isAppear);

 private:
  int offsetZ = 0;
  bool showed = false;
};

}  // namespace kelvano
