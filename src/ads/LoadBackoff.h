#pragma once
// How long to wait before loading an ad again after loads that failed in a
// row: 2 seconds, doubled with every failure up to 64, as the ad networks ask
// of apps. Asked again at once, a network that had no fill rarely has one a
// moment later, and one that keeps being asked throttles the app. A load that
// fills starts the series again.
#include <algorithm>

namespace kelvano {

class LoadBackoff {
 public:
  static constexpr float kFirstSeconds = 2.0f;
  static constexpr float kMaxSeconds = 64.0f;

  // A load failed: the seconds to wait before the next one.
  float Failed() {
    const float wait = std::min(kMaxSeconds, kFirstSeconds * static_cast<float>(1 << std::min(_failures, 6)));
    if (_failures < 6) ++_failures;
    return wait;
  }
  // A load filled.
  void Loaded() { _failures = 0; }

 private:
  int _failures = 0;
};

}  // namespace kelvano
