/*
 * Keeps the game clock and the real clock of the current run. BeginFrame moves both, and a scale
 * set during a frame first counts at the next BeginFrame.
 */
#include "platform/Time.h"

#include <algorithm>

#include "platform/RunContext.h"

namespace engine {
namespace {
TimeState& RunClock() { return RunContext::Current().time; }
}  // namespace

float Time::deltaTime() { return RunClock().delta; }
float Time::unscaledDeltaTime() { return RunClock().unscaledDelta; }
double Time::time() { return RunClock().time; }
double Time::unscaledTime() { return RunClock().unscaledTime; }
float Time::timeScale() { return RunClock().scale; }
void Time::SetTimeScale(float scale) { RunClock().scale = std::max(0.0f, scale); }
long long Time::frameCount() { return RunClock().frames; }

void Time::BeginFrame(float realDelta) {
  TimeState& s = RunClock();
  ++s.frames;
  s.unscaledDelta = realDelta;
  // With a scale of 0.5, a real delta of 0.02 s adds 0.01 s of game time.
  s.delta = realDelta * s.scale;
  s.unscaledTime += realDelta;
  s.time += s.delta;
}

}  // namespace engine
