/*
 * Reads and writes the player's options through the stored preferences, with a default for a key
 * never set. Plain switches go through SetFlag and volumes through SetLevel, which write a changed
 * value and then raise Changed() with its key. Two options look further: reduced motion falls back
 * on what the system asked for during this run, and haptics combine a stored strength with the
 * profile's vibration switch.
 */
#include "profile/GameOptions.h"

#include <algorithm>
#include <cmath>

#include "platform/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "profile/DataManager.h"

namespace kelvano {

namespace {
bool gSystemReducedMotion = false;
}  // namespace

engine::Signal<const std::string&>& GameOptions::Changed() {
  static engine::Signal<const std::string&> changed;
  return changed;
}

bool GameOptions::Flag(const char* key) { return engine::PlayerPrefs::GetInt(key, 0) != 0; }

void GameOptions::SetFlag(const char* key, bool on) {
  // The HasKey test lets a first choice that equals the default still be stored: while the system
  // asks for reduced motion, choosing off must create the key, or ReducedMotion would go on
  // returning the system's true.
  if (engine::PlayerPrefs::HasKey(key) && Flag(key) == on) return;
  engine::PlayerPrefs::SetInt(key, on ? 1 : 0);
  Changed().Emit(key);
}

bool GameOptions::ControlStrip() { return Flag(kControlStrip); }
void GameOptions::SetControlStrip(bool on) { SetFlag(kControlStrip, on); }
bool GameOptions::RelaxedSpeed() { return Flag(kRelaxedSpeed); }
void GameOptions::SetRelaxedSpeed(bool on) { SetFlag(kRelaxedSpeed, on); }
bool GameOptions::ColourSymbols() { return Flag(kColourSymbols); }
void GameOptions::SetColourSymbols(bool on) { SetFlag(kColourSymbols, on); }
bool GameOptions::LeftHand() { return Flag(kLeftHand); }
void GameOptions::SetLeftHand(bool on) { SetFlag(kLeftHand, on); }
bool GameOptions::LargerText() { return Flag(kLargerText); }
void GameOptions::SetLargerText(bool on) {
  // The flag goes first, because ApplyTextScale reads it back through TextScale.
  SetFlag(kLargerText, on);
  ApplyTextScale();
}
void GameOptions::ApplyTextScale() { engine::Text::SetScaleAll(TextScale()); }

float GameOptions::Level(const char* key) {
  const int percent = engine::PlayerPrefs::GetInt(key, 100);
  return percent > 0 && percent <= 100 ? static_cast<float>(percent) / 100.0f : 1.0f;
}

void GameOptions::SetLevel(const char* key, float level) {
  const int percent = static_cast<int>(std::lround(std::clamp(level, 0.0f, 1.0f) * 100.0f));
  // A slider just off silence still comes back audible.
  if (!(level > 0)) return;
  // A level of 0.004 rounds to 0 percent and is kept as 1, which Level reads as 0.01; a stored 0
  // would read back as full volume.
  const int kept = std::max(percent, 1);
  if (engine::PlayerPrefs::HasKey(key) && engine::PlayerPrefs::GetInt(key) == kept) return;
  engine::PlayerPrefs::SetInt(key, kept);
  Changed().Emit(key);
}

float GameOptions::SoundLevel() { return Level(kSoundLevel); }
void GameOptions::SetSoundLevel(float level) { SetLevel(kSoundLevel, level); }
float GameOptions::MusicLevel() { return Level(kMusicLevel); }
void GameOptions::SetMusicLevel(float level) { SetLevel(kMusicLevel, level); }

bool GameOptions::ReducedMotion() {
  return ReducedMotionChosen() ? Flag(kReducedMotion) : gSystemReducedMotion;
}
void GameOptions::SetReducedMotion(bool on) { SetFlag(kReducedMotion, on); }
bool GameOptions::ReducedMotionChosen() { return engine::PlayerPrefs::HasKey(kReducedMotion); }
void GameOptions::SetSystemReducedMotion(bool on) {
  if (gSystemReducedMotion == on) return;
  gSystemReducedMotion = on;
  // Once the player has chosen, the system's wish no longer alters what ReducedMotion returns, so
  // there is nothing to announce.
  if (!ReducedMotionChosen()) Changed().Emit(kReducedMotion);
}

HapticsLevel GameOptions::Haptics() {
  if (!DataManager::Instance().Vibration()) return HapticsLevel::Off;
  // A stored Off with the switch on (an older file, a hand edit) means the switch wins.
  const int stored = engine::PlayerPrefs::GetInt(kHaptics, static_cast<int>(HapticsLevel::Strong));
  return stored == static_cast<int>(HapticsLevel::Light) ? HapticsLevel::Light : HapticsLevel::Strong;
}

void GameOptions::SetHaptics(HapticsLevel level) {
  // Taken before the two writes below, since both feed Haptics().
  const HapticsLevel before = Haptics();
  // Off leaves the stored strength alone, so Light comes back when the profile's switch is turned
  // on again.
  if (level != HapticsLevel::Off) engine::PlayerPrefs::SetInt(kHaptics, static_cast<int>(level));
  DataManager::Instance().SetVibrationValue(level != HapticsLevel::Off, true);
  if (before != level) Changed().Emit(kHaptics);
}

}  // namespace kelvano
