/*
 * Stores a number as a sign and a digit string, so its size is limited by memory and its magnitude
 * can be read from the string's length. Parse and Set both leave the digits without leading zeros
 * and zero without a sign, and DigitCount and the short form rely on that.
 */
#include "ui/BigInteger.h"

#include <algorithm>

namespace kelvano {

// "-007" becomes -7 and "-0" becomes plain 0, while "" and a lone "-" give nullopt.
std::optional<BigInteger> BigInteger::Parse(std::string_view text) {
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
  BigInteger out;
  out.digits_ = std::string(text);
  out.negative_ = negative && out.digits_ != "0";
  return out;
}

void BigInteger::Set(std::int64_t value) {
  negative_ = value < 0;
  // The magnitude in unsigned arithmetic, so the most negative value works too.
  std::uint64_t magnitude = negative_ ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  digits_ = std::to_string(magnitude);
}

std::string BigInteger::ToString() const { return negative_ ? "-" + digits_ : digits_; }

std::string BigInteger::SuffixFor(int digitCount) {
  if (digitCount < 4) return "";
  const int group = (digitCount - 1) / 3;  // 1 for thousands
  if (group <= static_cast<int>(kSuffixes.size())) return std::string(1, kSuffixes[group - 1]);
  // Past "zz" (over two thousand digits) every group shares the last pair.
  const int pair = std::min(group - static_cast<int>(kSuffixes.size()) - 1, 26 * 26 - 1);
  std::string out;
  out += static_cast<char>('a' + pair / 26);
  out += static_cast<char>('a' + pair % 26);
  return out;
}

std::string BigInteger::ToShortString() const {
  const int n = DigitCount();
  if (n < 4) return ToString();
  // For 45678, n is 5 and lead is 2, so "456" becomes "45.6" and the result is "45.6K". A lead of
  // 3 needs no point.
  const int lead = (n - 1) % 3 + 1;  // digits before the point
  std::string shown = digits_.substr(0, 3);
  if (lead < 3) shown.insert(static_cast<size_t>(lead), ".");
  return (negative_ ? "-" : "") + shown + SuffixFor(n);
}

}  // namespace kelvano
