/*
 * Checks the text that StringParser makes from percentages, durations, money, decimals, odometer
 * readings and dates. Most tests run a table of inputs and exact expected strings. The tables fix
 * where a value is cut, where it is rounded, and what NaN, negative and extreme values give.
 */
#include "util/StringParser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>

namespace kelvano {
namespace {

TEST(StringParserTest, GetPercentString) {
  struct Case {
    int maxLenght;
    float f;
    const char* text;
  };
  // The text is cut to maxLenght characters, not rounded, and a point left at the end goes too:
  // 12.5 with length 3 is cut to "12." and shown as "12". A minus sign uses up one of the
  // characters. A length of zero or less gives an empty string.
  const Case cases[] = {
      {3, 12.5f, "12"},      {3, 0.25f, "0.2"},    {3, 100.0f, "100"},  {3, 5.0f, "5"},
      {3, 0.0f, "0"},        {3, -0.0f, "0"},      {3, -1.5f, "-1"},    {3, 1234.0f, "123"},
      {5, 1.0f / 3, "0.333"}, {20, 1.0f / 3, "0.3333333"}, {20, 1e10f, "1E+10"}, {20, 1.5e-5f, "1.5E-05"},
      {20, 0.0001f, "0.0001"}, {2, 7.5f, "7"},     {0, 3.0f, ""},       {-4, 3.0f, ""},
      {20, std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {20, std::numeric_limits<float>::infinity(), "Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringParser::GetPercentString(c.maxLenght, c.f), c.text) << c.f;
  // Without a length the results equal those for length 3.
  EXPECT_EQ(StringParser::GetPercentString(12.5f), "12");
  EXPECT_EQ(StringParser::GetPercentString(0.25f), "0.2");
}

TEST(StringParserTest, GetTimeString) {
  struct Case {
    float t;
    bool milli;
    const char* text;
  };
  // From one hour up the text has hours, minutes and seconds; below that it is minutes:seconds.
  // With milli set and at most 10 s it becomes seconds:hundredths, so 7.5 reads "07:50" but 10.01
  // reads "00:10". Hundredths are cut: 0.019 gives 01.
  const Case cases[] = {
      {3909, false, "1h 05m 09s"},
      {3909, true, "1h 05m 09s"},
      {3600, false, "1h 00m 00s"},
      {3599, false, "59:59"},
      {127, false, "02:07"},
      {127, true, "02:07"},  // over 10 s the hundredths are not shown
      {7.5f, true, "07:50"},
      {7.5f, false, "00:07"},
      {10.0f, true, "10:00"},
      {10.01f, true, "00:10"},
      {0.004f, true, "00:00"},
      {0.0049f, true, "00:00"},
      {0.019f, true, "00:01"},
      {0.0f, false, "00:00"},
      {90000, false, "1h 00m 00s"},  // whole days are dropped
      {86400, false, "00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringParser::GetTimeString(c.t, c.milli), c.text) << c.t;
}

TEST(StringParserTest, GetTimeStringSurvivesValuesNoSpanHolds) {
  EXPECT_EQ(StringParser::GetTimeString(std::numeric_limits<float>::quiet_NaN(), true), "00:00");
  // For infinite or huge input the exact text is left open; the call only has to return something.
  EXPECT_FALSE(StringParser::GetTimeString(std::numeric_limits<float>::infinity(), false).empty());
  EXPECT_FALSE(StringParser::GetTimeString(-std::numeric_limits<float>::max(), false).empty());
}

TEST(StringParserTest, GetTime) {
  struct Case {
    float t;
    int h, m, s;
  };
  // 59.6 keeps 59 seconds, yet 59.9996 is close enough to 60 to become one full minute. 90061 s is
  // a day plus 3661 s, and the day is dropped.
  const Case cases[] = {{3909, 1, 5, 9}, {59.6f, 0, 0, 59}, {59.9996f, 0, 1, 0}, {90061, 1, 1, 1}, {-3700, 0, -1, -40}};
  for (const Case& c : cases) {
    // No case expects -9, so an output that is never assigned fails the comparison.
    int h = -9, m = -9, s = -9;
    StringParser::GetTime(c.t, h, m, s);
    EXPECT_EQ(h, c.h) << c.t;
    EXPECT_EQ(m, c.m) << c.t;
    EXPECT_EQ(s, c.s) << c.t;
  }
}

TEST(StringParserTest, GetMoneyStringFormat) {
  // The smallest int64 has no positive counterpart in the type, so grouping its digits must not
  // depend on negating it as int64.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1 000"},
      {12345, "12 345"},
      {1200000, "1 200 000"},
      {-1200000, "-1 200 000"},
      {std::numeric_limits<std::int64_t>::max(), "9 223 372 036 854 775 807"},
      {std::numeric_limits<std::int64_t>::min(), "-9 223 372 036 854 775 808"},
  };
  for (const auto& [money, text] : cases) EXPECT_EQ(StringParser::GetMoneyStringFormat(money), text);
}

TEST(StringParserTest, GetFloatFormatRoundsTheShownDigitsHalfAwayFromZero) {
  // Rounding follows the shortest decimal digits, not the binary value: 0.35f is stored slightly
  // below 0.35 and still gives 0.4. A result of zero loses its minus sign, as for -0.04.
  const std::pair<float, const char*> cases[] = {
      {0.0f, "0.0"},     {1.0f, "1.0"},     {2.25f, "2.3"},     {0.35f, "0.4"},  {0.05f, "0.1"},
      {0.04f, "0.0"},    {-0.04f, "0.0"},   {-2.25f, "-2.3"},   {99.96f, "100.0"}, {12.34f, "12.3"},
      {0.001f, "0.0"},   {1e-30f, "0.0"},   {123456.7f, "123456.7"}, {1e20f, "100000000000000000000.0"},
      {-0.0f, "0.0"},    {9.95f, "10.0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(StringParser::GetFloatFormat(value), text) << value;
  EXPECT_EQ(StringParser::GetFloatFormat(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

TEST(StringParserTest, GetOdometerStringFormat) {
  // Six is the minimum number of digits: longer values are not cut, and the minus sign comes on
  // top of the six.
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "000000"}, {42, "000042"}, {999999, "999999"}, {1234567, "1234567"}, {-42, "-000042"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(StringParser::GetOdometerStringFormat(value), text);
}

TEST(StringParserTest, GetDate) {
  using namespace std::chrono;
  EXPECT_EQ(StringParser::GetDate(year_month_day{year{2024}, month{3}, day{7}}), "03/07/2024");
  EXPECT_EQ(StringParser::GetDate(year_month_day{year{987}, month{12}, day{31}}), "12/31/0987");
  // The time of day is dropped, not rounded.
  const sys_seconds lateEvening = sys_days{year{2023} / 12 / 31} + hours{23} + minutes{59};
  EXPECT_EQ(StringParser::GetDate(lateEvening), "12/31/2023");
  // Local time is a separate type from system time; its calendar day is printed without any shift.
  const local_seconds local = local_days{year{2020} / 2 / 29} + hours{1};
  EXPECT_EQ(StringParser::GetDate(local), "02/29/2020");
}

}  // namespace
}  // namespace kelvano
