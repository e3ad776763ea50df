#pragma once
// Game time (scaled by the global time scale) and real time, with the frame
// delta of each and the frame count. One owner of the time scale: here.
namespace engine {

class Time {
 public:
  static float deltaTime();          // game seconds of this frame (scaled)
  static float unscaledDeltaTime();  // real seconds of this frame
  static double time();              // game seconds since start
  static double unscaledTime();      // real seconds since start
  static float timeScale();
  static void SetTimeScale(float scale);
  static long long frameCount();

  // Frame loop only. Each Engine starts its clock at zero.
  static void BeginFrame(float realDelta);
};

}  // namespace engine
