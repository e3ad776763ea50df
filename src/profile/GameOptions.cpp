#include "profile/GameOptions.h"


#include "platform/PlayerPrefs.h"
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
void GameOptions::SetLargerText(bool on) { SetFlag(kLargerText, on); }

bool GameOptions::ReducedMotion() {
  return ReducedMotionChosen() ? Flag(kReducedMotion) : gSystemReducedMotion;
}
void GameOptions::SetReducedMotion(bool on) { SetFlag(kReducedMotion, on); }
bool GameOptions::ReducedMotionChosen() { return engine::PlayerPrefs::HasKey(kReducedMotion); }
void GameOptions::SetSystemReducedMotion(bool on) {
  if (gSystemReducedMotion == on) return;
  gSystemReducedMotion = on;
  if (!ReducedMotionChosen()) Changed().Emit(kReducedMotion);
}

HapticsLevel GameOptions::Haptics() {
  if (!DataManager::Instance().Vibration()) return HapticsLevel::Off;
  // A stored Off with the switch on (an older file, a hand edit) means the switch wins.
  const int stored = engine::PlayerPrefs::GetInt(kHaptics, static_cast<int>(HapticsLevel::Strong));
  return stored == static_cast<int>(HapticsLevel::Light) ? HapticsLevel::Light : HapticsLevel::Strong;
}

void GameOptions::SetHaptics(HapticsLevel level) {
  const HapticsLevel before = Haptics();
  if (level != HapticsLevel::Off) engine::PlayerPrefs::SetInt(kHaptics, static_cast<int>(level));
  DataManager::Instance().SetVibrationValue(level != HapticsLevel::Off, true);
  if (before != level) Changed().Emit(kHaptics);
}

}  // namespace kelvano
