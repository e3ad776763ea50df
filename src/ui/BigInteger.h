#pragma once
// A whole number of any size, kept as decimal digits, and its short form for
// coin labels: up to three digits as they are, then the first three digits
// (cut, never rounded) with a decimal point where the leading group of three
// ends and a suffix letter for the group: 1.00K, 45.6K, 999K, 1.99M, ...
//
// Suffixes: "KMBTQX" for 4-6, 7-9, 10-12, 13-15, 16-18 and 19-21 digits; longer
// numbers take letter pairs "aa", "ab", ... "az", "ba", ... per further group.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvano {

class BigInteger {
 public:
  static constexpr std::string_view kSuffixes = "KMBTQX";

  BigInteger() = default;
  explicit BigInteger(std::int64_t value) { Set(value); }
  // Decimal digits with an optional leading "-"; nullopt for anything else.
  static std::optional<BigInteger> Parse(std::string_view text);

  void Set(std::int64_t value);
  // Digits of the magnitude (1 for zero).
  int DigitCount() const { return static_cast<int>(digits_.size()); }

  std::string ToString() const;
  std::string ToShortString() const;
  // The suffix of a number with `digitCount` digits ("" below 4 digits).
  static std::string SuffixFor(int digitCount);

 private:
  bool negative_ = false;
  std::string digits_ = "0";  // most significant first, no leading zeros
};

}  // namespace kelvano
