/*
 * Case mapping here works code point by code point: ToLowerFirstUp decodes UTF-8, sends each
 * letter through the two mapping functions and encodes the result again. The mappings are
 * hand-written range tests, so they don't depend on the C locale. Line break conversion works on
 * plain bytes. Both public functions build a new string and keep no state between calls.
 */
#include "util/Extensions.h"

#include <cstdint>

#include "platform/Utf8.h"

namespace kelvano {

namespace {

// Simple one-to-one case mapping for the alphabets our texts use. Letters
// whose case change needs more than one character (such as the German sharp
// s) are kept as they are.
bool IsEven(char32_t c) { return c % 2 == 0; }

char32_t ToLowerCp(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c < 0x80) return c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  // In these ranges capital and small letters alternate with the capital on the even code: 0x100
  // becomes 0x101. The next test covers ranges where the capital is odd, so 0x139 becomes 0x13A.
  // Codes in the gaps, such as 0x130 and 0x138, fall through unchanged.
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
    return IsEven(c) ? c + 1 : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return IsEven(c) ? c : c + 1;
  if (c == 0x178) return 0xFF;
  if (c == 0x386) return 0x3AC;
  if (c >= 0x388 && c <= 0x38A) return c + 37;
  if (c == 0x38C) return 0x3CC;
  if (c == 0x38E || c == 0x38F) return c + 63;
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x4FF))
    return IsEven(c) ? c + 1 : c;
  if (c == 0x4C0) return 0x4CF;
  if (c >= 0x4C1 && c <= 0x4CE) return IsEven(c) ? c : c + 1;
  return c;
}

char32_t ToUpperCp(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c < 0x80) return c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if ((c >= 0x101 && c <= 0x12F) || (c >= 0x133 && c <= 0x137) || (c >= 0x14B && c <= 0x177))
    return IsEven(c) ? c : c - 1;
  if ((c >= 0x13A && c <= 0x148) || (c >= 0x17A && c <= 0x17E)) return IsEven(c) ? c - 1 : c;
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 37;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 63;
  // This has to come before the range below, where subtracting 32 would turn 0x3C2 into 0x3A2,
  // which is not a letter.
  if (c == 0x3C2) return 0x3A3;  // final sigma
  if (c >= 0x3B1 && c <= 0x3C9) return c - 32;
  if (c >= 0x430 && c <= 0x44F) return c - 32;
  if (c >= 0x450 && c <= 0x45F) return c - 80;
  if ((c >= 0x461 && c <= 0x481) || (c >= 0x48B && c <= 0x4BF) || (c >= 0x4D1 && c <= 0x4FF))
    return IsEven(c) ? c : c - 1;
  if (c == 0x4CF) return 0x4C0;
  if (c >= 0x4C2 && c <= 0x4CE) return IsEven(c) ? c - 1 : c;
  return c;
}

}  // namespace

std::string Extensions::ParceOnNewLine(const std::string& str) {
  if (str.empty()) return str;
  std::string out;
  out.reserve(str.size());
  for (std::size_t i = 0; i < str.size(); ++i) {
    // The bounds check keeps a lone backslash at the end of the text as it is.
    if (str[i] == '\\' && i + 1 < str.size() && str[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += str[i];
    }
  }
  return out;
}

std::string Extensions::ToLowerFirstUp(const std::string& str) {
  std::string out;
  out.reserve(str.size());
  bool first = true;
  for (std::size_t pos = 0; pos < str.size();) {
    char32_t cp;
    const std::size_t len = engine::DecodeUtf8(str, pos, cp);
    if (len == 0) {
      // A byte that does not decode is copied unchanged, and moving on by one byte keeps the loop
      // advancing.
      out += str[pos++];
    } else {
      engine::AppendUtf8(out, first ? ToUpperCp(ToLowerCp(cp)) : ToLowerCp(cp));
      pos += len;
    }
    // Whatever comes first uses up the capital, letter or not: "1AB" becomes "1ab".
    first = false;
  }
  return out;
}

}  // namespace kelvano
