#pragma once
// The timed loading bar the menu shows while the level is built: a row of
// bubbles that light up one after another, with a call at the start and one at
// the end of the bar.
#include <functional>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/ui/Image.h"
#include "ui/GUIScreen.h"

namespace kelvano {

class ScreenFakeLoading : public GUIScreen {
 public:
  // Scene data: the bubbles, in the order they light up.
  std::vector<engine::Ref<engine::Image>> _bubbleItems;

  // Shows this screen and runs the bar from `startSliderValue` to full over
  // `fakeTimeValue` seconds of game time. Either action may be empty.
  void Init(float fakeTimeValue, float startSliderValue, std::function<void()> startFakeAction,
            std::function<void()> endFakeAction);

  // With n bubbles each lights at an equal share 1 / (n + 1) of the bar, so a
  // full bar shows them all.
  void ChangeVisualLoad(float value);

 private:
  engine::Routine FakeLoading();

  float _fakeTimeValue = 0;
  float _startSliderValue = 0;
  std::function<void()> _fakeEndAction;
  std::function<void()> _startFakeAction;
};

// The bar rule shared by the menu's bar and the loading scene's bar.
void ShowBubbleFill(const std::vector<engine::Ref<engine::Image>>& bubbles, float value);

}  // namespace kelvano
