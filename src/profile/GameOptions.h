#pragma once
// The player's options for how the game plays, looks and feels, beyond the
// sound, music and vibration switches of the profile. Each is a key of the
// stored preferences (prefs.json), written at once when it changes, so an
// option set is never lost and reads back on the next start. Readers ask at
// the moment they need a value, or listen to Changed() to apply a change at
// once; nothing caches an option past a frame.
//
// Every default is today's behaviour, except reduced motion, which follows
// what the system asks for until the player chooses.
#include <string>

#include "platform/Signal.h"

namespace kelvano {

enum class HapticsLevel { Off = 0, Light = 1, Strong = 2 };

class GameOptions {
 public:
  // The preference keys, as stored.
  static constexpr const char* kControlStrip = "OptionControlStrip";
  static constexpr const char* kRelaxedSpeed = "OptionRelaxedSpeed";
  static constexpr const char* kColourSymbols = "OptionColourSymbols";
  static constexpr const char* kReducedMotion = "OptionReducedMotion";
  static constexpr const char* kHaptics = "OptionHaptics";
  static constexpr const char* kLeftHand = "OptionLeftHand";
  static constexpr const char* kLargerText = "OptionLargerText";

  // Rotate, drop and a hold-free second speed as buttons under the board.
  static bool ControlStrip();
  static void SetControlStrip(bool on);
  // Copies fall at half speed; stars and rewards stay the same.
  static bool RelaxedSpeed();
  static void SetRelaxedSpeed(bool on);
  // A small symbol on each figure's bubbles, one per figure colour.
  static bool ColourSymbols();
  static void SetColourSymbols(bool on);
  // No shaking, bursts or flights. Until the player chooses, it is what the
  // system asks for (SetSystemReducedMotion).
  static bool ReducedMotion();
  static void SetReducedMotion(bool on);
  static bool ReducedMotionChosen();
  static void SetSystemReducedMotion(bool on);
  // The strength of the haptic pulses. Off is also the profile's vibration
  // switch, so the two never disagree.
  static HapticsLevel Haptics();
  static void SetHaptics(HapticsLevel level);
  // The top bar and the control strip mirrored for the left hand.
  static bool LeftHand();
  static void SetLeftHand(bool on);
  // Every text 1.25 times larger.
  static bool LargerText();
  static void SetLargerText(bool on);
  static float TextScale() { return LargerText() ? 1.25f : 1.0f; }

  // Raised after any option changed, with its key.
  static engine::Signal<const std::string&>& Changed();

 private:
  static bool Flag(const char* key);
  static void SetFlag(const char* key, bool on);
};

}  // namespace kelvano
