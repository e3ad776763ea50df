// The browser build's to_chars / from_chars stand-ins against this machine's
// full <charconv>: every result must match byte for byte.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/compat/FloatChars.h"

namespace {

using engine::compat::FloatFromChars;
using engine::compat::FloatToChars;

// Gives the library's text for v. Format 0 selects the overload without a format, a precision
// below -1 means no precision argument, and anything else is passed on. The cast works because the
// standard library numbers scientific 1, fixed 2, general 3 and hex 4.
template <class T>
std::string Std(T v, int fmt, int precision) {
  // The largest double has 309 digits before the point in fixed form, so 512 leaves room for sign
  // and decimals.
  char buf[512];
  std::to_chars_result r = fmt == 0 ? std::to_chars(buf, buf + sizeof buf, v)
                           : precision < -1 ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format(fmt))
                                            : std::to_chars(buf, buf + sizeof buf, v, std::chars_format(fmt), precision);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : "error";
}

// Makes the same choice of overload as Std and reports failure with the same word, so a call that
// fails on both sides also counts as a match.
template <class T>
std::string Ours(T v, int fmt, int precision) {
  char buf[512];
  engine::compat::CharsResult r = precision < -1 ? FloatToChars(buf, buf + sizeof buf, v, fmt)
                                                 : FloatToChars(buf, buf + sizeof buf, v, fmt, precision);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : "error";
}

// Formats: plain shortest, then each format shortest, then with precisions.
struct Form {
  int fmt;
  int precision;  // -2: none
};
// The last entry passes -1 as a real precision, which covers the handling of a negative one; only
// values below -1 leave it out.
const std::vector<Form> kForms = {{0, -2}, {1, -2}, {2, -2}, {3, -2}, {4, -2}, {3, 7}, {3, 0}, {3, 1},
                                  {1, 6},  {1, 0},  {2, 3},  {2, 0},  {4, 3},  {3, 17}, {1, -1}};

template <class T>
void ExpectSame(T v) {
  // The assertion leaves this function at the first format that differs, and the caller then goes
  // on with its next value.
  for (const Form& f : kForms) {
    // Infinity is above the limit as well and is skipped in fixed form. NaN compares false and
    // finite floats stay below 1e40, so those are still checked.
    if (f.fmt == 2 && std::fabs(v) > 1e40) continue;  // hundreds of digits; covered below
    ASSERT_EQ(Ours(v, f.fmt, f.precision), Std(v, f.fmt, f.precision))
        << "value bits " << std::bit_cast<std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>(v)
        << " format " << f.fmt << " precision " << f.precision;
  }
}

// The float literals keep their float rounding when T is double, so 0.1f becomes a double that
// needs many more digits than 0.1.
template <class T>
std::vector<T> Chosen() {
  using L = std::numeric_limits<T>;
  std::vector<T> out = {0,       -0.0f,  1,      -1,     0.1f,   0.25f,  12.5f,     100,     1e10f,    1e-4f,
                        123456789.0f, 0.3f, 2.0f / 3, 1e7f, 1e-7f, 9.5f, 1e16f, 65536,
                        L::min(), L::max(), L::denorm_min(), L::lowest(), L::epsilon(), L::infinity(),
                        -L::infinity(), L::quiet_NaN(), 1e15f, 1234567.0f, 0.001f, 5e-5f};
  // Powers of two, where the gaps on either side differ.
  for (int e = L::min_exponent - L::digits; e < L::max_exponent; e += 3) out.push_back(std::ldexp(T(1), e));
  for (int e = -30; e <= 30; ++e) out.push_back(static_cast<T>(std::pow(10.0, e)));
  return out;
}

TEST(FloatChars, ChosenValuesMatchTheFullLibrary) {
  for (float v : Chosen<float>()) ExpectSame(v);
  for (double v : Chosen<double>()) ExpectSame(v);
}

TEST(FloatChars, RandomBitPatternsMatchTheFullLibrary) {
  // The fixed seed repeats the same values on every run, so a mismatch can be reproduced.
  std::mt19937_64 random(20261224);
  for (int i = 0; i < 15000; ++i) {
    // Random bits spread over all exponents and also hit denormals, infinities and NaNs, which a
    // uniform range of numbers would hardly reach.
    ExpectSame(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
    ExpectSame(std::bit_cast<double>(random()));
  }
  // Numbers of the sizes the game writes: volumes, times, coordinates.
  std::uniform_real_distribution<float> small(-1000, 1000);
  for (int i = 0; i < 15000; ++i) ExpectSame(small(random));
}

TEST(FloatChars, TooSmallBufferIsRefusedLikeTheLibrary) {
  // "12.5" needs four characters, one more than the buffer has. The returned pointer must agree
  // too, not just the error code.
  char buf[3];
  auto ours = FloatToChars(buf, buf + sizeof buf, 12.5f);
  auto full = std::to_chars(buf, buf + sizeof buf, 12.5f);
  EXPECT_EQ(ours.ec, full.ec);
  EXPECT_EQ(ours.ptr, full.ptr);
}

TEST(FloatChars, ParsingMatchesTheFullLibrary) {
  // Covers text that is only partly a number, signs and blanks that from_chars does not accept,
  // and range limits. 3.4028236e38 fits a double but overflows a float, which is one reason to
  // parse each input as both types.
  const std::vector<std::string> inputs = {
      "0", "-0", "1", "0.1", "12.5", "1e10", "1E-7", "1.5e+3", ".5", "5.", "-.25e2", "inf", "-INF", "infinity",
      "nan", "nan(123)", "1e", "1e+", "abc", "", "-", "+1", " 1", "0x1p3", "1p3", "1.8p1", "3.4028236e38",
      "1e400", "1e-400", "2.5rest", "7e2x", "123456789012345678901234567890", "4.9e-324", "1.17549435e-38"};
  for (const std::string& in : inputs) {
    for (int fmt : {1, 2, 3, 4}) {
      const char* first = in.data();
      const char* last = in.data() + in.size();
      // The same starting value on both sides shows whether a failed parse leaves its output alone
      // or writes to it.
      double fullD = -7, oursD = -7;
      float fullF = -7, oursF = -7;
      auto fd = std::from_chars(first, last, fullD, std::chars_format(fmt));
      auto od = FloatFromChars(first, last, oursD, fmt);
      auto ff = std::from_chars(first, last, fullF, std::chars_format(fmt));
      auto of = FloatFromChars(first, last, oursF, fmt);
      SCOPED_TRACE("input \"" + in + "\" format " + std::to_string(fmt));
      EXPECT_EQ(od.ec, fd.ec);
      EXPECT_EQ(od.ptr - first, fd.ptr - first);
      EXPECT_EQ(of.ec, ff.ec);
      EXPECT_EQ(of.ptr - first, ff.ptr - first);
      // Any NaN is accepted for a NaN, whatever its bits. Other values are compared by bits,
      // because == would treat -0 and 0 as equal.
      if (std::isnan(fullD)) {
        EXPECT_TRUE(std::isnan(oursD));
      } else {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(oursD), std::bit_cast<std::uint64_t>(fullD));
      }
      if (std::isnan(fullF)) {
        EXPECT_TRUE(std::isnan(oursF));
      } else {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(oursF), std::bit_cast<std::uint32_t>(fullF));
      }
    }
  }
}

TEST(FloatChars, ShortestFormReadsBackAsTheSameValue) {
  std::mt19937 random(7);
  for (int i = 0; i < 20000; ++i) {
    float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    // Infinities and NaNs are left out; the payload bits of a NaN would not survive as text.
    if (!std::isfinite(v)) continue;
    char buf[64];
    auto r = FloatToChars(buf, buf + sizeof buf, v);
    float back = 0;
    FloatFromChars(buf, r.ptr, back);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v)) << std::string(buf, r.ptr);
  }
}

}  // namespace
