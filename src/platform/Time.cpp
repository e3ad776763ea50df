#include "platform/Time.h"

#include <algorithm>

#include "platform/RunContext.h"

namespace engine {
namespace {
TimeState& S() { return RunContext::Current().time; }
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

}  // namespace engine
