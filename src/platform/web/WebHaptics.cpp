#include "platform/web/WebHaptics.h"

#include <emscripten.h>

namespace engine::web {

void WebHaptics::Play(const std::vector<int>& pattern) {
  if (pattern.empty()) return;
  // clang-format off
  EM_ASM({
    var n = navigator;
    if (typeof n.vibrate !== "function") return;
    // Without a touch of the page first, the browser refuses and warns on the console.
    if (n.userActivation && !n.userActivation.hasBeenActive) return;
    var pattern = [];
    for (var i = 0; i < $1; i++) pattern.push(HEAP32[($0 >> 2) + i]);
    try { n.vibrate(pattern); } catch (e) {}
  }, pattern.data(), static_cast<int>(pattern.size()));
  // clang-format on
}

void WebHaptics::VibrateDefault(HapticStrength strength) { Play(DefaultVibrationPattern(strength)); }

void WebHaptics::Vibrate(HapticStrength strength) { Play(PlainVibrationPattern(strength)); }

void WebHaptics::Pulse(HapticType type, bool, HapticStrength strength) { Play(VibrationPattern(type, strength)); }

}  // namespace engine::web
