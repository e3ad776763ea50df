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
  static constexpr const char* kSoundLevel = "OptionSoundLevel";  // percent
  static constexpr const char* kMusicLevel = "OptionMusicLevel";  // percent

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
  // Hands the stored text size to every label of the run; the bootstrap calls
  // it at start, and SetLargerText on every change.
  static void ApplyTextScale();

  // The level sound effects and music come back at when their switch is
  // turned on again: the last one the player set above silence, full at
  // first. The profile's SoundValue and MusicValue stay what is played (0
  // while switched off), so a profile reads the same in every build and a
  // switch is on exactly when its volume is above 0; the level to come back
  // to is a setting of this device, kept with the other options.
  static float SoundLevel();
  static void SetSoundLevel(float level);  // levels at or below 0 are not kept
  static float MusicLevel();
  static void SetMusicLevel(float level);

  // Raised after any option changed, with its key.
  static engine::Signal<const std::string&>& Changed();

 private:
  static float Level(const char* key);
  static void SetLevel(const char* key, float level);
  static bool Flag(const char* key);
  static void SetFlag(const char* key, bool on);
};

}  // namespace kelvano
