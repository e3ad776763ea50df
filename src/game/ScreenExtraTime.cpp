/*
 * Writes the offered time into its label once, in Awake, after the base class has wired the
 * buttons.
 */
#include "game/ScreenExtraTime.h"

#include <charconv>

#include "localization/DLocalizationManager.h"
#include "util/StringParser.h"

namespace kelvano {

void ScreenExtraTime::Awake() {
  ScreenExtraLife::Awake();
  if (auto* label = _addTimeText.get()) {
    const std::string format = DLocalizationManager::Instance().GetLocalText(_addTimeKey);
    label->SetText(StringParser::Format(format, {AddTimeString(_addTime)}));
  }
}

std::string ScreenExtraTime::AddTimeString(float addTime) {
  char buffer[32];
  // to_chars adds no terminating zero, so the string is built from the range up to end.
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, addTime);
  return error == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace kelvano
