#pragma once
// Floating-point to_chars / from_chars for standard libraries that lack them
// (the browser build's libc++). The results are byte for byte those of a full
// <charconv>: the profile and the labels write numbers in shortest form, and a
// file written in the browser must read the same as one written on a desktop.
//
// Shortest form: the fewest significant digits that read back as the same
// value, the nearest such digits to the exact value; fixed or scientific,
// whichever is shorter (fixed on a tie) when no format is asked for.
#include <system_error>

namespace engine::compat {

struct CharsResult {
  char* ptr;
  std::errc ec;
};
struct ParseResult {
  const char* ptr;
  std::errc ec;
};

// fmt: 0 = plain shortest; otherwise a std::chars_format value.
CharsResult FloatToChars(char* first, char* last, float value, int fmt = 0);
CharsResult FloatToChars(char* first, char* last, double value, int fmt = 0);
CharsResult FloatToChars(char* first, char* last, float value, int fmt, int precision);
CharsResult FloatToChars(char* first, char* last, double value, int fmt, int precision);

// fmt: a std::chars_format value (general by default).
ParseResult FloatFromChars(const char* first, const char* last, float& value, int fmt = 0);
ParseResult FloatFromChars(const char* first, const char* last, double& value, int fmt = 0);

}  // namespace engine::compat
