/*
 * Checks which addresses count as web addresses and that the URL openers hold to that rule. A
 * table feeds IsWebUrl one address at a time with the expected answer. The last test then goes
 * through the openers themselves, where a refused address gives false and an accepted one is
 * recorded by the fake.
 */
#include "platform/services/UrlOpener.h"

#include <gtest/gtest.h>

#include <string>

#include "doubles/FakeServices.h"
#include "platform/services/NullServices.h"

namespace {

struct UrlCase {
  std::string url;
  bool web;
};

class IsWebUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(IsWebUrlTest, AcceptsOnlyHttpAndHttpsWithAHost) {
  // The address is printed in quotes so that a leading or trailing space shows in a failure.
  EXPECT_EQ(engine::IsWebUrl(GetParam().url), GetParam().web) << '"' << GetParam().url << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Table, IsWebUrlTest,
    ::testing::Values(
        UrlCase{"https://x", true},
        UrlCase{"http://example.com", true},
        UrlCase{"HTTP://EXAMPLE.COM", true},
        UrlCase{"HtTpS://example.com/privacy?lang=de#top", true},
        UrlCase{"https://user@example.com:8443/p", true},
        UrlCase{"https://[::1]:8080/", true},
        UrlCase{"https://example.com/a%20b", true},
        UrlCase{"", false},
        UrlCase{" https://x", false},
        UrlCase{"https://x ", false},
        UrlCase{"https://x/a b", false},
        UrlCase{"https://x\n", false},
        UrlCase{"https://x\trm", false},
        UrlCase{std::string("https://x\0y", 11), false},
        UrlCase{"https://", false},
        UrlCase{"http://", false},
        UrlCase{"https:///etc/passwd", false},
        UrlCase{"https://:80", false},
        UrlCase{"https://user@", false},
        UrlCase{"https://[]", false},
        UrlCase{"https:x", false},
        UrlCase{"https:/x", false},
        UrlCase{"httpx://x", false},
        UrlCase{"ftp://example.com", false},
        UrlCase{"file:///etc/passwd", false},
        UrlCase{"javascript:", false},
        UrlCase{"javascript:alert(1)", false},
        UrlCase{"mailto:a@b.c", false},
        UrlCase{"xdg-open; rm", false},
        UrlCase{"; rm -rf ~", false},
        UrlCase{"-https://x", false},
        UrlCase{"//example.com", false},
        UrlCase{"example.com", false}));

TEST(UrlOpeners, EveryBuiltInRefusesWhatIsNotAWebAddress) {
  engine::FakeUrlOpener fake;
  engine::NullUrlOpener null;
  // The casts give both pointers one type, which the braced list needs to be looped over.
  for (engine::IUrlOpener* opener : {static_cast<engine::IUrlOpener*>(&fake), static_cast<engine::IUrlOpener*>(&null)}) {
    EXPECT_FALSE(opener->Open("file:///etc/passwd"));
    EXPECT_FALSE(opener->Open("javascript:alert(1)"));
  }
  EXPECT_TRUE(fake.Open("https://example.com/privacy"));
  // Only the accepted address is on record, so the two refused ones above left no trace.
  EXPECT_EQ(fake.Opened(), (std::vector<std::string>{"https://example.com/privacy"}));
  EXPECT_FALSE(null.Open("https://example.com/privacy"));  // No browser headless.
}

}  // namespace
