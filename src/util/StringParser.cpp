/*
 * Numbers, time spans and dates are turned into text by hand from digits, without streams or
 * printf. Integer texts go through PadDigits or a grouping loop, and float texts start from
 * std::to_chars, which ignores the locale. Time texts share one path: SpanMillis rounds to whole
 * milliseconds and MakeSpan splits them, so the time functions agree on rounding. Format stands
 * apart and only substitutes ready-made texts.
 */
#include "util/StringParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace kelvano {

namespace {

// A float is shown from its 7 significant digits, the way the player reads it,
// so 0.35f (0.3499999940...) rounds to one decimal as 0.4, not 0.3.
constexpr int kFloatDigits = 7;

// Time spans count whole milliseconds, rounded half away from zero; longer
// spans than this are held at the limit instead of overflowing.
constexpr double kMaxMillis = static_cast<double>(std::numeric_limits<std::int64_t>::max() / 10000);

std::string NonFinite(float f) {
  if (std::isnan(f)) return "NaN";
  return f > 0 ? "Infinity" : "-Infinity";
}

// At least `width` digits, the sign in front of the padding: -7 -> "-07".
std::string PadDigits(std::int64_t value, int width) {
  const bool negative = value < 0;
  // Negating in unsigned arithmetic also works for the smallest int64, whose positive value does
  // not fit the signed type.
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
  return negative ? "-" + digits : digits;
}

std::int64_t SpanMillis(float t) {
  if (std::isnan(t)) return 0;
  const double value = static_cast<double>(t);
  // Adding half with the sign of the value makes the truncating cast below round away from zero:
  // 1234.5 ms becomes 1235. The clamp must come before the cast, because converting an
  // out-of-range double is undefined; it also catches infinities.
  double millis = value * 1000.0 + (value >= 0 ? 0.5 : -0.5);
  millis = std::clamp(millis, -kMaxMillis, kMaxMillis);
  return static_cast<std::int64_t>(millis);
}

struct Span {
  std::int64_t totalMillis;
  int hours, minutes, seconds, milliseconds;
};

// Splits the rounded total, not the float, so the parts can't disagree: 3909 s gives 1, 5 and 9.
// Division truncates toward zero, so a negative span has parts that are negative or zero: -65 s
// gives minutes -1 and seconds -5.
Span MakeSpan(float t) {
  Span s{};
  s.totalMillis = SpanMillis(t);
  s.hours = static_cast<int>(s.totalMillis / 3600000 % 24);
  s.minutes = static_cast<int>(s.totalMillis / 60000 % 60);
  s.seconds = static_cast<int>(s.totalMillis / 1000 % 60);
  s.milliseconds = static_cast<int>(s.totalMillis % 1000);
  return s;
}

}  // namespace

std::string StringParser::GetPercentString(int maxLenght, float f) {
  std::string text;
  if (!std::isfinite(f)) {
    text = NonFinite(f);
  } else {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, f, std::chars_format::general, kFloatDigits);
    text.assign(buf, res.ptr);
    std::replace(text.begin(), text.end(), 'e', 'E');
    if (text == "-0") text = "0";
  }
  if (maxLenght < 0) maxLenght = 0;
  // The text is cut, not rounded, and the words for non-finite values are cut too, so "NaN" just
  // fits three characters. The cut can leave a point at the end, as in "12." from 12.5, which the
  // next line drops.
  if (text.size() > static_cast<std::size_t>(maxLenght)) text.resize(maxLenght);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

std::string StringParser::GetPercentString(float f) { return GetPercentString(3, f); }

std::string StringParser::GetTimeString(float t, bool isNeedMilli) {
  const Span s = MakeSpan(t);
  if (s.hours > 0)
    return std::to_string(s.hours) + "h " + PadDigits(s.minutes, 2) + "m " + PadDigits(s.seconds, 2) + "s";
  // The limit is tested on the rounded total, so exactly 10000 ms still shows hundredths, as
  // "10:00".
  if (!isNeedMilli || s.totalMillis > 10000) return PadDigits(s.minutes, 2) + ":" + PadDigits(s.seconds, 2);
  return PadDigits(s.seconds, 2) + ":" + PadDigits(s.milliseconds / 10, 2);
}

void StringParser::GetTime(float t, int& hours, int& minutes, int& seconds) {
  const Span s = MakeSpan(t);
  hours = s.hours > 0 ? s.hours : 0;
  minutes = s.minutes;
  seconds = s.seconds;
}

std::string StringParser::GetMoneyStringFormat(std::int64_t money) {
  const bool negative = money < 0;
  const std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(money) : static_cast<std::uint64_t>(money);
  const std::string digits = std::to_string(magnitude);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 + 1);
  if (negative) out += '-';
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A space goes in where a multiple of three digits remains. For 1200000 that is before index 1
    // (six left) and index 4 (three left); `i > 0` prevents a leading space for 123.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

std::string StringParser::GetFloatFormat(float value) {
  if (!std::isfinite(value)) return NonFinite(value);

  // Seven significant digits d0.d1...d6 times 10^exponent.
  char buf[64];
  // Scientific precision counts the digits after the point, hence one less than the seven wanted.
  // The sign is left out here and added at the end.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, kFloatDigits - 1);
  const std::string sci(buf, res.ptr);
  const std::size_t e = sci.find('e');
  std::string digits;
  for (std::size_t i = 0; i < e; ++i)
    if (sci[i] != '.') digits += sci[i];
  int exponent = 0;
  // std::from_chars does not accept a leading plus sign, so it is skipped; a minus is parsed.
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);

  // Keep the digits down to the first decimal, rounding half away from zero;
  // `kept` may be longer than the seven digits (large numbers pad with zeros)
  // or shorter (small numbers round to 0.0 or 0.1).
  const int keep = exponent + 2;
  // For 2.25 the digits are 2250000 and `keep` is 2: "22" is kept, the next digit 5 rounds it to
  // "23", and the text is "2.3". For 1e8 `keep` is 10, so three zeros are added to the seven
  // digits.
  std::string kept;
  if (keep > 0) {
    kept = digits.substr(0, std::min<std::size_t>(keep, digits.size()));
    if (static_cast<int>(kept.size()) < keep) kept.append(keep - kept.size(), '0');
    const bool roundUp = keep < static_cast<int>(digits.size()) && digits[keep] >= '5';
    // The carry runs left through nines and may add a digit: 9.95 keeps "99", which becomes "100"
    // and reads "10.0".
    if (roundUp) {
      int i = static_cast<int>(kept.size()) - 1;
      while (i >= 0 && kept[i] == '9') kept[i--] = '0';
      if (i >= 0)
        ++kept[i];
      else
        kept.insert(kept.begin(), '1');
    }
  } else {
    // With `keep` at 0 the first digit is the second decimal, so 0.05 gives "1", padded below to
    // "01" and shown as "0.1". Smaller exponents round to zero.
    kept = (keep == 0 && digits[0] >= '5') ? "1" : "0";
  }
  if (kept.size() < 2) kept.insert(0, 2 - kept.size(), '0');

  std::string out(kept.begin(), kept.end() - 1);
  out += '.';
  out += kept.back();
  // A small negative such as -0.04 rounds to zero and is shown as "0.0", without a sign.
  const bool isZero = std::all_of(kept.begin(), kept.end(), [](char c) { return c == '0'; });
  return (value < 0 && !isZero) ? "-" + out : out;
}

std::string StringParser::GetOdometerStringFormat(std::int64_t curValue) { return PadDigits(curValue, 6); }

std::string StringParser::GetDate(std::chrono::year_month_day newDate) {
  return PadDigits(static_cast<unsigned>(newDate.month()), 2) + "/" + PadDigits(static_cast<unsigned>(newDate.day()), 2) +
         "/" + PadDigits(static_cast<int>(newDate.year()), 4);
}

std::string StringParser::Format(std::string_view format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size() + 16);
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    // Doubled braces are tested before placeholders, so "{{0}}" comes out as "{0}" and is not
    // replaced.
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c == '{') {
      size_t close = format.find('}', i);
      std::string_view inner = close == std::string_view::npos ? std::string_view{} : format.substr(i + 1, close - i - 1);
      size_t index = 0;
      // At most five characters are accepted, which keeps the index far from overflowing.
      bool digits = !inner.empty() && inner.size() < 6;
      for (char d : inner) {
        if (d < '0' || d > '9') digits = false;
        index = index * 10 + static_cast<size_t>(d - '0');
      }
      if (digits && index < args.size()) {
        out += args[index];
        // The loop's own increment then steps past the closing brace. Inserted text is not scanned
        // again, so braces inside an argument stay as they are.
        i = close;
        continue;
      }
    }
    out += c;
  }
  return out;
}

}  // namespace kelvano
