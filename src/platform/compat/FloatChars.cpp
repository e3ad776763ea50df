/*
 * Turns floats and doubles into text and back, leaving the decimal arithmetic to the C library's
 * snprintf, strtof and strtod. Without a precision, the digit count grows until the text reads
 * back as the same value, and those digits are then laid out as fixed or scientific; with a
 * precision, snprintf's rounding is used directly. Hexadecimal text is built from the bits of the
 * value. Reading first finds where the number ends, then hands a terminated copy of just that part
 * to the C library. Nothing is kept between calls, and results leave through the caller's buffer
 * or reference.
 */
#include "platform/compat/FloatChars.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>

namespace engine::compat {
namespace {

// General is the scientific and fixed bits together, 1 | 2 = 3. The code compares whole values and
// does not test single bits.
constexpr int kScientific = 1, kFixed = 2, kGeneral = 3, kHex = 4;

// Reads at the precision of T. Going through double for a float would round twice and could land
// on a different float, which would spoil the read-back test in Shortest.
template <class T>
T Parse(const char* text) {
  if constexpr (sizeof(T) == sizeof(float))
    return std::strtof(text, nullptr);
  else
    return std::strtod(text, nullptr);
}

// Significant digits (no trailing zeros) and the decimal exponent of the first.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

// Takes "%e" output apart: "1.500e+02" gives digits "15" and exponent 2. At least one digit is
// kept.
Decimal SplitScientific(const char* text) {
  Decimal d;
  const char* p = text;
  for (; *p && *p != 'e'; ++p)
    if (*p != '.') d.digits += *p;
  if (*p == 'e') d.exponent = std::atoi(p + 1);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Text for reading back only, so the exponent is not padded: digits "15" with exponent 2 give
// "1.5e2".
std::string Join(const Decimal& d) {
  std::string s = d.digits.substr(0, 1);
  if (d.digits.size() > 1) s += "." + d.digits.substr(1);
  return s + "e" + std::to_string(d.exponent);
}

// Adds `step` (+1 or -1) in the last place of the digits; empty when that
// leaves the digit count.
Decimal Neighbour(Decimal d, int step) {
  // The exponent is not adjusted, so a carry out of the first digit cannot be expressed: 199 + 1
  // gives 200, but 99 + 1 gives empty.
  std::string& s = d.digits;
  int i = static_cast<int>(s.size()) - 1;
  if (step > 0) {
    while (i >= 0 && s[i] == '9') s[i--] = '0';
    if (i < 0) return {};
    ++s[i];
  } else {
    while (i >= 0 && s[i] == '0') s[i--] = '9';
    // 100 - 1 would be 99, one digit fewer, so it counts as leaving the digit count. A lone 1 does
    // become 0, which Shortest then rejects because it does not read back as the value.
    if (i < 0 || (i == 0 && s[0] == '1' && s.size() > 1)) return {};
    --s[i];
  }
  return d;
}

// The shortest digits that read back as `value` (positive, finite, not zero);
// of several, the nearest to the exact value.
template <class T>
Decimal Shortest(T value) {
  // 9 digits always identify a float and 17 a double, so the loop ends at this count without
  // needing the read-back test.
  constexpr int kMax = sizeof(T) == sizeof(float) ? 9 : 17;
  char buf[64];
  for (int p = 1;; ++p) {
    std::snprintf(buf, sizeof buf, "%.*e", p - 1, static_cast<double>(value));
    if (p == kMax || Parse<T>(buf) == value) return SplitScientific(buf);
    // The nearest digits may fall outside the values that read back while a
    // neighbour falls inside: next to a power of two the gaps differ.
    Decimal raw;
    // The trailing zeros must stay here, which is why SplitScientific supplies only the exponent.
    // At three digits "1.20" has to step to 121 or 119; stripped to 12 it would step to 13 or 11.
    for (const char* c = buf; *c && *c != 'e'; ++c)
      if (*c != '.') raw.digits += *c;
    raw.exponent = SplitScientific(buf).exponent;
    for (int step : {1, -1}) {
      Decimal n = Neighbour(raw, step);
      if (n.digits.empty() || Parse<T>(Join(n).c_str()) != value) continue;
      while (n.digits.size() > 1 && n.digits.back() == '0') n.digits.pop_back();
      return n;
    }
  }
}

std::string ScientificText(const Decimal& d) {
  std::string s = d.digits.substr(0, 1);
  if (d.digits.size() > 1) s += "." + d.digits.substr(1);
  char exp[16];
  // At least two exponent digits, as printf writes them: 5 becomes "e+05", 100 becomes "e+100".
  std::snprintf(exp, sizeof exp, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return s + exp;
}

// Places the point by the exponent: digits "15" with exponent -4 give "0.00015", and "12345" with
// exponent 3 gives "1234.5".
template <class T>
std::string FixedText(const Decimal& d, T value) {
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent < 0) return "0." + std::string(-d.exponent - 1, '0') + d.digits;
  if (d.exponent + 1 >= n) {
    // A whole number: its exact digits, which are as short as any that read
    // back and nearer.
    std::string s(static_cast<size_t>(d.exponent) + 64, '\0');
    // For 1e23 as a double this prints 99999999999999991611392, not a 1 and 23 zeros. The 64 spare
    // characters leave room for the terminator.
    int len = std::snprintf(s.data(), s.size(), "%.0f", static_cast<double>(value));
    s.resize(static_cast<size_t>(len));
    return s;
  }
  return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
}

// All or nothing: text that does not fit leaves the buffer untouched and returns `last`. An exact
// fit succeeds, since no terminator is written.
CharsResult Emit(char* first, char* last, const std::string& text) {
  if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

template <class T>
bool Special(T value, std::string& out) {
  // A NaN compares false with everything, so its sign can only be read from the sign bit.
  if (std::isnan(value)) {
    out = std::signbit(value) ? "-nan" : "nan";
    return true;
  }
  if (std::isinf(value)) {
    out = value < 0 ? "-inf" : "inf";
    return true;
  }
  return false;
}

// Hexadecimal form from the bits: "1.8p+1", subnormals as "0.0004p-126".
// precision < 0: every digit that is not a trailing zero.
template <class T>
std::string HexText(T value, int precision) {
  constexpr bool kFloat = sizeof(T) == sizeof(float);
  constexpr int kFractionBits = kFloat ? 23 : 52;
  constexpr int kDigits = kFloat ? 6 : 13;
  constexpr int kBias = kFloat ? 127 : 1023;
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof value);
  std::uint64_t fraction = bits & ((std::uint64_t(1) << kFractionBits) - 1);
  int biased = static_cast<int>(bits >> kFractionBits) & (kFloat ? 0xff : 0x7ff);
  // Subnormals have no implied leading 1 and share the exponent of the smallest normal number,
  // -126 for float.
  int lead = biased == 0 ? 0 : 1;
  int exponent = value == 0 ? 0 : (biased == 0 ? 1 - kBias : biased - kBias);
  // Aligns the fraction to whole hex digits: a float's 23 bits move up by one to fill six digits,
  // a double's 52 already fill thirteen.
  fraction <<= kDigits * 4 - kFractionBits;
  if (precision >= 0 && precision < kDigits) {
    const int drop = (kDigits - precision) * 4;
    const std::uint64_t rest = fraction & ((std::uint64_t(1) << drop) - 1);
    const std::uint64_t half = std::uint64_t(1) << (drop - 1);
    fraction >>= drop;
    // Rounds to nearest, ties to an even last digit. 1.f8 cut to one digit is a tie with f odd, so
    // it goes up to 10; that overflows the digit, and the result is "2.0p+0" with the exponent
    // unchanged.
    if (rest > half || (rest == half && (fraction & 1))) {
      ++fraction;
      if (fraction >> (precision * 4)) {
        fraction = 0;
        ++lead;
      }
    }
  } else {
    precision = precision < 0 ? -1 : precision;
  }
  static const char* kHexDigits = "0123456789abcdef";
  std::string digits;
  const int shown = precision >= 0 && precision < kDigits ? precision : kDigits;
  for (int i = shown - 1; i >= 0; --i) digits += kHexDigits[(fraction >> (i * 4)) & 0xf];
  if (precision < 0) {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
  } else if (precision > kDigits) {
    // Digits asked for beyond the stored ones are exact zeros: precision 8 on a float gives six
    // digits and two zeros.
    digits.append(static_cast<size_t>(precision - kDigits), '0');
  }
  std::string s(1, kHexDigits[lead]);
  if (!digits.empty()) s += "." + digits;
  s += exponent < 0 ? "p-" : "p+";
  return s + std::to_string(std::abs(exponent));
}

// The sign is taken from the sign bit before fabs, so negative zero prints as "-0". Zero is
// answered before Shortest, which requires a nonzero value.
template <class T>
CharsResult ShortestToChars(char* first, char* last, T value, int fmt) {
  std::string text;
  if (Special(value, text)) return Emit(first, last, text);
  const std::string sign = std::signbit(value) ? "-" : "";
  value = std::fabs(value);
  if (fmt == kHex) return Emit(first, last, sign + HexText(value, -1));
  if (value == 0) {
    text = fmt == kScientific ? "0e+00" : "0";
    return Emit(first, last, sign + text);
  }
  Decimal d = Shortest(value);
  std::string sci = ScientificText(d);
  if (fmt == kScientific) return Emit(first, last, sign + sci);
  std::string fixed = FixedText(d, value);
  if (fmt == kFixed) return Emit(first, last, sign + fixed);
  if (fmt == kGeneral) {
    // As %g would choose at its default precision.
    return Emit(first, last, sign + (d.exponent < -4 || d.exponent >= 6 ? sci : fixed));
  }
  // 10000 ties with "1e+04" at five characters and stays fixed; 100000 loses to "1e+05".
  return Emit(first, last, sign + (fixed.size() <= sci.size() ? fixed : sci));
}

template <class T>
CharsResult PrecisionToChars(char* first, char* last, T value, int fmt, int precision) {
  std::string text;
  if (Special(value, text)) return Emit(first, last, text);
  if (precision < 0) precision = 6;
  if (fmt == kHex) {
    text = HexText(std::fabs(value), precision);
    return Emit(first, last, (std::signbit(value) ? "-" : "") + text);
  }
  const char* spec = fmt == kScientific ? "%.*e" : fmt == kFixed ? "%.*f" : "%.*g";
  // The first call only measures. The second needs one more byte for its terminator, which the
  // last resize drops.
  int len = std::snprintf(nullptr, 0, spec, precision, static_cast<double>(value));
  text.resize(static_cast<size_t>(len) + 1);
  std::snprintf(text.data(), text.size(), spec, precision, static_cast<double>(value));
  text.resize(static_cast<size_t>(len));
  return Emit(first, last, text);
}

// `word` must be lower case; setting bit 0x20 lowers the letters of the input.
bool NoCaseStarts(const char* p, const char* last, const char* word) {
  size_t n = std::strlen(word);
  if (static_cast<size_t>(last - p) < n) return false;
  for (size_t i = 0; i < n; ++i)
    if ((p[i] | 0x20) != word[i]) return false;
  return true;
}

// The end of the longest number of the given format at `p`, or null.
const char* ScanNumber(const char* p, const char* last, int fmt) {
  // The longer word goes first, or "infinity" would end after "inf".
  if (NoCaseStarts(p, last, "infinity")) return p + 8;
  if (NoCaseStarts(p, last, "inf")) return p + 3;
  if (NoCaseStarts(p, last, "nan")) {
    const char* q = p + 3;
    if (q < last && *q == '(') {
      const char* r = q + 1;
      while (r < last && (std::isalnum(static_cast<unsigned char>(*r)) || *r == '_')) ++r;
      // A bracketed part counts only when it is closed; otherwise the number ends after "nan".
      if (r < last && *r == ')') return r + 1;
    }
    return q;
  }
  auto isDigit = [fmt](char c) {
    return fmt == kHex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : c >= '0' && c <= '9';
  };
  const char* q = p;
  bool digits = false;
  while (q < last && isDigit(*q)) ++q, digits = true;
  if (q < last && *q == '.') {
    ++q;
    while (q < last && isDigit(*q)) ++q, digits = true;
  }
  // One digit on either side of the point is enough, so "5." and ".5" pass and "." does not.
  if (!digits) return nullptr;
  const char expChar = fmt == kHex ? 'p' : 'e';
  if (fmt != kFixed && q < last && (*q | 0x20) == expChar) {
    const char* e = q + 1;
    if (e < last && (*e == '+' || *e == '-')) ++e;
    const char* d = e;
    while (d < last && *d >= '0' && *d <= '9') ++d;
    // An exponent without digits is left unread: "1e+" ends after the 1.
    if (d > e) return d;
  }
  if (fmt == kScientific) return nullptr;
  return q;
}

// Changes `value` only on success. A leading plus is not accepted, because the scan finds no digit
// there.
template <class T>
ParseResult FromChars(const char* first, const char* last, T& value, int fmt) {
  if (fmt == 0) fmt = kGeneral;
  const char* p = first;
  bool negative = false;
  if (p < last && *p == '-') ++p, negative = true;
  const char* end = ScanNumber(p, last, fmt);
  if (!end) return {first, std::errc::invalid_argument};
  // The copy stops the C library from reading past the scanned end. Hex input carries no prefix,
  // but strtod needs one, so "-1.8p1" becomes "-0x1.8p1".
  std::string text = (negative ? "-" : "") + std::string(fmt == kHex && std::isxdigit(static_cast<unsigned char>(*p)) ? "0x" : "") +
                     std::string(p, end);
  if (fmt == kHex && (*p == '.')) text.insert(negative ? 1 : 0, "0x");
  if (fmt == kHex && text.find('p') == std::string::npos && text.find('P') == std::string::npos &&
      std::isxdigit(static_cast<unsigned char>(*p)))
    text += "p0";
  errno = 0;
  char* stop = nullptr;
  T parsed;
  if constexpr (sizeof(T) == sizeof(float))
    parsed = std::strtof(text.c_str(), &stop);
  else
    parsed = std::strtod(text.c_str(), &stop);
  // ERANGE may also be set for a subnormal result, which is still usable. Only overflow to
  // infinity or underflow to zero fails, and the end is still returned so the caller can skip the
  // number.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {end, std::errc::result_out_of_range};
  value = parsed;
  return {end, std::errc()};
}

}  // namespace

// Float and double need separate overloads: 0.1f is "0.1" as a float but would need many more
// digits if widened to double first.
CharsResult FloatToChars(char* first, char* last, float value, int fmt) {
  return ShortestToChars(first, last, value, fmt);
}
CharsResult FloatToChars(char* first, char* last, double value, int fmt) {
  return ShortestToChars(first, last, value, fmt);
}
CharsResult FloatToChars(char* first, char* last, float value, int fmt, int precision) {
  return PrecisionToChars(first, last, value, fmt, precision);
}
CharsResult FloatToChars(char* first, char* last, double value, int fmt, int precision) {
  return PrecisionToChars(first, last, value, fmt, precision);
}
ParseResult FloatFromChars(const char* first, const char* last, float& value, int fmt) {
  return FromChars(first, last, value, fmt);
}
ParseResult FloatFromChars(const char* first, const char* last, double& value, int fmt) {
  return FromChars(first, last, value, fmt);
}

}  // namespace engine::compat
