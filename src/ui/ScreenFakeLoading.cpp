#include "ui/ScreenFakeLoading.h"

#include "platform/Time.h"
#include "ui/GUIController.h"

namespace kelvano {

void ShowBubbleFill(const std::vector<engine::Ref<engine::Image>>& bubbles, float value) {
  const float step = 1.0f / static_cast<float>(bubbles.size() + 1);
  for (size_t i = 0; i < bubbles.size(); ++i)
    if (engine::Image* bubble = bubbles[i].get()) bubble->SetEnabled(step * static_cast<float>(i + 1) <= value);
}

void ScreenFakeLoading::Init(float fakeTimeValue, float startSliderValue, std::function<void()> startFakeAction,
                             std::function<void()> endFakeAction) {
  _fakeTimeValue = fakeTimeValue;
  _startSliderValue = startSliderValue;
  _startFakeAction = std::move(startFakeAction);
  _fakeEndAction = std::move(endFakeAction);
  // Shown first: the routine belongs to this screen and needs its object active.
  GUIController::Instance().ShowScreen(this, false);
  StartCoroutine(FakeLoading());
}

void ScreenFakeLoading::ChangeVisualLoad(float value) { ShowBubbleFill(_bubbleItems, value); }

engine::Routine ScreenFakeLoading::FakeLoading() {
  float elapsed = 0;
  const float duration = _fakeTimeValue;
  const float start = _startSliderValue;
  ChangeVisualLoad(start);
  if (_startFakeAction) _startFakeAction();
  while (elapsed < duration) {
    co_await engine::EndOfFrame{};
    elapsed += engine::Time::deltaTime();
    ChangeVisualLoad(start + elapsed * (1 - start) / duration);
  }
  if (_fakeEndAction) _fakeEndAction();
  // The end action has just shown the menu or started play; a moment of real
  // time lets that frame be drawn under the bar before it goes.
  co_await engine::RealSeconds{0.1f};
  GUIController::Instance().HideScreen(this);
}

}  // namespace kelvano
