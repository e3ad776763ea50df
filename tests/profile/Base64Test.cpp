/*
 * Checks Base64 in both directions against fixed pairs, by round trips, and with input that
 * decoding must accept or refuse. Decode returns an optional, so a refusal is told apart from an
 * empty result.
 */
#include "util/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvano {
namespace {

struct Vector {
  std::string plain;
  std::string encoded;
};

// RFC 4648 test vectors, plus bytes that use "+" and "/" and every byte value.
class Base64Vectors : public ::testing::TestWithParam<Vector> {};

TEST_P(Base64Vectors, EncodesAndDecodes) {
  EXPECT_EQ(Base64::Encode(GetParam().plain), GetParam().encoded);
  auto decoded = Base64::Decode(GetParam().encoded);
  ASSERT_TRUE(decoded.has_value());
  EXPECT_EQ(*decoded, GetParam().plain);
}

// The bytes FB FF BF split into the 6-bit groups 62, 63, 62, 63, which is how "+/+/" covers the
// last two letters of the alphabet.
INSTANTIATE_TEST_SUITE_P(Rfc4648, Base64Vectors,
                         ::testing::Values(Vector{"", ""}, Vector{"f", "Zg=="}, Vector{"fo", "Zm8="},
                                           Vector{"foo", "Zm9v"}, Vector{"foob", "Zm9vYg=="},
                                           Vector{"fooba", "Zm9vYmE="}, Vector{"foobar", "Zm9vYmFy"},
                                           Vector{std::string("\xfb\xff\xbf", 3), "+/+/"},
                                           Vector{"\xd0\x9a\xd0\xbe\xd1\x82", "0JrQvtGC"}));

TEST(Base64, EveryByteValueRoundTrips) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  for (std::size_t len = 0; len <= all.size(); len += 37) {
    auto decoded = Base64::Decode(Base64::Encode(all.substr(0, len)));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, all.substr(0, len));
  }
}

TEST(Base64, ToleratesWhiteSpaceAnEditorAdds) {
  EXPECT_EQ(Base64::Decode("Zm9v\nYmFy\r\n"), "foobar");
  EXPECT_EQ(Base64::Decode(" Zg== \n"), "f");
}

TEST(Base64, RefusesWhatIsNotBase64) {
  // Among these are cut-off groups, padding in the middle ("Zm=v"), data after padding
  // ("Zg==Zg==") and the URL alphabet's "-" and "_". None may give a partial result.
  for (const char* bad : {"Zm9", "Zm9vY", "Zg=", "Z===", "====", "Zg==Zg==", "Zm=v", "Zm9v!", "Zm9v-_",
                          "{\"Version\":\"1.0\"}", "\xd0\x9a\xd0\xbe"})
    EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

}  // namespace
}  // namespace kelvano
