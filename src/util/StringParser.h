#pragma once
// Number, time and date texts.
//
// Every text here uses one fixed culture, the invariant English one: "." as
// the decimal point, month/day/year dates, no locale lookups. Players see the
// same digits on every device, and the results never depend on the C locale
// the process happens to run with.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelvano {

class StringParser {
 public:
  // The number's general form (7 significant digits, as a float reads) cut to
  // `maxLenght` characters, without a dangling ".": 12.5 -> "12", 0.25 -> "0.2".
  static std::string GetPercentString(int maxLenght, float f);
  static std::string GetPercentString(float f);

  // "1h 05m 09s" from an hour up, otherwise "02:07" (minutes:seconds), or
  // "07:50" (seconds:hundredths) with `isNeedMilli` for spans of 10 s or less.
  static std::string GetTimeString(float t, bool isNeedMilli);
  // The hours (0 when not positive; whole days dropped), minutes and seconds
  // of `t` seconds.
  static void GetTime(float t, int& hours, int& minutes, int& seconds);

  // 1200000 -> "1 200 000", 0 -> "0".
  // Composite formatting as the text tables write it: "{0}", "{1}" ... are
  // replaced by the arguments; "{{" and "}}" are literal braces; a placeholder
  // without an argument stays as it is.
  static std::string Format(std::string_view format, const std::vector<std::string>& args);
  static std::string GetMoneyStringFormat(std::int64_t money);
  // Exactly one decimal: 2.25 -> "2.3".
  static std::string GetFloatFormat(float value);
  // At least six digits: 42 -> "000042".
  static std::string GetOdometerStringFormat(std::int64_t curValue);

  // Short date, "MM/dd/yyyy". A time point is taken as the date-time it holds,
  // without any time-zone shift.
  static std::string GetDate(std::chrono::year_month_day newDate);
  template <class Clock, class Duration>
  static std::string GetDate(std::chrono::time_point<Clock, Duration> newDate) {
    const auto days = std::chrono::floor<std::chrono::days>(newDate);
    return GetDate(std::chrono::year_month_day{std::chrono::sys_days{days.time_since_epoch()}});
  }
};

}  // namespace kelvano
