/*
 * Converts bytes to padded Base64 text and back. Encode turns three bytes into four digits and
 * pads a rest of one or two; Decode drops whitespace, checks the length, then collects six bits
 * per digit and emits a byte once eight are there. Both rely on kAlphabet, Decode through a
 * reverse table built from it at compile time. Malformed text gives nullopt, while empty text
 * decodes to an empty string.
 */
#include "util/Base64.h"

#include <array>
#include <cstdint>

namespace kelvano {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The markers are negative because digit values take up 0 to 63; one test for below zero then
// rejects both invalid characters and misplaced padding.
constexpr std::int8_t kInvalid = -1;
constexpr std::int8_t kSpace = -2;
constexpr std::int8_t kPad = -3;

constexpr std::array<std::int8_t, 256> MakeTable() {
  std::array<std::int8_t, 256> t{};
  for (auto& v : t) v = kInvalid;
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
  for (unsigned char c : {' ', '\t', '\r', '\n', '\v', '\f'}) t[c] = kSpace;
  t['='] = kPad;
  return t;
}
constexpr auto kTable = MakeTable();
}  // namespace

std::string Base64::Encode(std::string_view plain) {
  std::string out;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((plain.size() + 2) / 3 * 4);
  const auto* p = reinterpret_cast<const unsigned char*>(plain.data());
  std::size_t n = plain.size();
  std::size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    // "Man" packs into 0x4D616E, which splits into 19, 22, 5 and 46, giving "TWFu".
    std::uint32_t v = (std::uint32_t{p[i]} << 16) | (std::uint32_t{p[i + 1]} << 8) | p[i + 2];
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One byte fills two digits, the second padded with zero bits: "M" becomes "TQ==".
  if (n - i == 1) {
    std::uint32_t v = std::uint32_t{p[i]} << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (n - i == 2) {
    std::uint32_t v = (std::uint32_t{p[i]} << 16) | (std::uint32_t{p[i + 1]} << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

std::optional<std::string> Base64::Decode(std::string_view b64) {
  std::string digits;
  digits.reserve(b64.size());
  for (char ch : b64)
    if (kTable[static_cast<unsigned char>(ch)] != kSpace) digits += ch;
  // Counted after whitespace is gone, so wrapped text passes; text lacking its padding fails here.
  if (digits.size() % 4 != 0) return std::nullopt;

  // At most two "=" are taken off the end; a third stays among the data digits and is rejected in
  // the loop.
  std::size_t padding = 0;
  if (!digits.empty() && digits.back() == '=') ++padding;
  if (digits.size() >= 2 && digits[digits.size() - 2] == '=') ++padding;

  std::string out;
  out.reserve(digits.size() / 4 * 3);
  const std::size_t dataDigits = digits.size() - padding;
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::size_t i = 0; i < dataDigits; ++i) {
    std::int8_t v = kTable[static_cast<unsigned char>(digits[i])];
    if (v < 0) return std::nullopt;  // outside the alphabet, or "=" before the end
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // Bits already emitted stay in acc above the current byte; the mask cuts them off, and later
      // shifts push them out.
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  // Bits short of a byte are dropped: the two digits of "TQ==" hold 12, of which 8 go out and 4
  // remain.
  return out;
}

}  // namespace kelvano
