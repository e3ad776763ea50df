/*
 * Checks how StringParser::Format fills numbered placeholders, with one test run per FormatCase.
 * Placeholders may repeat or come in any order.
 */
#include <gtest/gtest.h>

#include "util/StringParser.h"

namespace {

struct FormatCase {
  const char* format;
  std::vector<std::string> args;
  const char* expected;
};

class StringFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(StringFormatTest, ReplacesNumberedPlaceholders) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(kelvano::StringParser::Format(c.format, c.args), c.expected);
}

// Doubled braces yield one literal brace, so {{0}} prints {0}. A placeholder without a matching
// argument, a number or a closing brace stays in the text as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringFormatTest,
    ::testing::Values(FormatCase{"Level {0}", {"1"}, "Level 1"},
                      FormatCase{"Уровень {0}", {"12"}, "Уровень 12"},
                      FormatCase{"{1} of {0}", {"a", "b"}, "b of a"},
                      FormatCase{"{0}{0}", {"x"}, "xx"},
                      FormatCase{"{{0}} is {0}", {"7"}, "{0} is 7"},
                      FormatCase{"missing {1}", {"a"}, "missing {1}"},
                      FormatCase{"not a number {x}", {"a"}, "not a number {x}"},
                      FormatCase{"unclosed {0", {"a"}, "unclosed {0"},
                      FormatCase{"", {"a"}, ""}));

}  // namespace
