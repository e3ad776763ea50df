#include "platform/Time.h"

#include <algorithm>

namespace engine {
namespace {
struct TimeState {
  float delta = 0, unscaledDelta = 0;
  double time = 0, unscaledTime = 0;
  float scale = 1;
  long long frames = 0;
};
TimeState& S() {
  static TimeState s;
  return s;
}
}  // namespace

float Time::deltaTime() { return S().delta; }
float Time::unscaledDeltaTime() { return S().unscaledDelta; }
double Time::time() { return S().time; }
double Time::unscaledTime() { return S().unscaledTime; }
float Time::timeScale() { return S().scale; }
void Time::SetTimeScale(float scale) { S().scale = std::max(0.0f, scale); }
long long Time::frameCount() { return S().frames; }

void Time::BeginFrame(float realDelta) {
  TimeState& s = S();
  ++s.frames;
  s.unscaledDelta = realDelta;
  s.delta = realDelta * s.scale;
  s.unscaledTime += realDelta;
  s.time += s.delta;
}

void Time::Reset() { S() = TimeState{}; }

}  // namespace engine
