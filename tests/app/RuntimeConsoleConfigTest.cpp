/*
 * Checks how the two console switches travel from JSON text to the game manager. The first suite
 * feeds text straight to Parse and compares either both values or the single error it logs. The
 * later tests go through the named asset, swapped by OverrideAsset, and read the result from Load
 * or from the manager after Init. Each override is set before Load or Init, so whichever moment
 * the asset is read, the replacement is what is found.
 */
#include "core/RuntimeConsoleConfig.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AppTestSupport.h"
#include "core/GameManager.h"

namespace apptest {
namespace {

using kelvano::RuntimeConsoleConfig;

struct ParseCase {
  const char* name;
  const char* text;
  // Empty means the text must be refused, and only then is problem compared; accepted cases leave
  // it "".
  std::optional<RuntimeConsoleConfig> expected;
  const char* problem;  // the error line's tail when malformed
};

class RuntimeConsoleConfigParseTest : public AppTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(RuntimeConsoleConfigParseTest, ReadsBothSwitchesOrNamesTheFileAndTheProblem) {
  const ParseCase& c = GetParam();
  auto got = RuntimeConsoleConfig::Parse(c.text, "RuntimeConsoleConfig.json");
  // A mismatch must end the test here, because the branch below dereferences c.expected whenever
  // got holds a value.
  ASSERT_EQ(got.has_value(), c.expected.has_value());
  if (got) {
    EXPECT_EQ(got->DisableLogs, c.expected->DisableLogs);
    EXPECT_EQ(got->DisableAds, c.expected->DisableAds);
    EXPECT_TRUE(log().Lines().empty());
  } else {
    // Demands exactly one line, and guards the indexing of Lines()[0] that follows.
    ASSERT_EQ(log().Lines().size(), 1u);
    EXPECT_EQ(log().Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log().Lines()[0].text, std::string("Malformed asset \"RuntimeConsoleConfig.json\": ") + c.problem);
  }
}

// NotJson stops after 22 characters, so the parser reports column 23, one past the end. That
// expectation holds the JSON parser's own wording and changes with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeConsoleConfigParseTest,
    ::testing::Values(
        ParseCase{"BothOff", R"({"DisableLogs": false, "DisableAds": false})", RuntimeConsoleConfig{false, false}, ""},
        ParseCase{"BothOnExtraKey", R"({"DisableAds": true, "note": 1, "DisableLogs": true})",
                  RuntimeConsoleConfig{true, true}, ""},
        ParseCase{"NotJson", R"({"DisableLogs": false,)", std::nullopt,
                  "not JSON: parse error at line 1, column 23: syntax error while parsing object key - unexpected end "
                  "of input; expected string literal"},
        ParseCase{"NotObject", R"([false, false])", std::nullopt, "the top level must be an object"},
        ParseCase{"MissingSwitch", R"({"DisableAds": false})", std::nullopt, "field \"DisableLogs\" is missing"},
        ParseCase{"NotBoolean", R"({"DisableLogs": false, "DisableAds": "no"})", std::nullopt,
                  "field \"DisableAds\" must be true or false"}),
    [](const auto& info) { return std::string(info.param.name); });

using RuntimeConsoleConfigTest = AppTest;

TEST_F(RuntimeConsoleConfigTest, ShippedAssetShowsLogsAndAds) {
  auto config = RuntimeConsoleConfig::Load();
  ASSERT_TRUE(config.has_value());
  EXPECT_FALSE(config->DisableLogs);
  EXPECT_FALSE(config->DisableAds);
}

// An absent asset gives an empty result without a log line, unlike a malformed one, which logs an
// error.
TEST_F(RuntimeConsoleConfigTest, MissingAssetIsQuietlyAbsent) {
  OverrideAsset(RuntimeConsoleConfig::kAssetName, std::nullopt);
  EXPECT_FALSE(RuntimeConsoleConfig::Load().has_value());
  EXPECT_TRUE(log().Lines().empty());
}

struct ManagerCase {
  const char* name;
  // Empty stands for no asset at all; a string replaces the asset's content.
  std::optional<std::string> asset;
  bool expectedAds;
  int errorLines;
};

class RuntimeConfigThroughManagerTest : public AppTest, public ::testing::WithParamInterface<ManagerCase> {};

TEST_P(RuntimeConfigThroughManagerTest, AllOffWithoutAUsableAssetAndABrokenOneReportedOnce) {
  const ManagerCase& c = GetParam();
  OverrideAsset(RuntimeConsoleConfig::kAssetName, c.asset);
  kelvano::GameManager& manager = kelvano::GameManager::Instance();
  manager.Init(true, kelvano::StateGameEnum::Menu, {}, 1.0f, std::nullopt);
  // Four reads in all: a manager that parsed the broken asset again on each would log more than
  // the one expected error.
  for (int read = 0; read < 2; ++read) {
    EXPECT_EQ(manager.RuntimeConfig().DisableAds, c.expectedAds);
    EXPECT_FALSE(manager.RuntimeConfig().DisableLogs);
  }
  int errors = 0;
  // Counts only errors that begin with "Malformed asset", so other lines logged during Init do not
  // disturb the number.
  for (const auto& line : log().Lines())
    if (line.level == engine::LogLevel::Error && line.text.rfind("Malformed asset", 0) == 0) ++errors;
  EXPECT_EQ(errors, c.errorLines);
}

INSTANTIATE_TEST_SUITE_P(
    Assets, RuntimeConfigThroughManagerTest,
    ::testing::Values(ManagerCase{"Missing", std::nullopt, false, 0}, ManagerCase{"Broken", std::string("{"), false, 1},
                      ManagerCase{"AdsOff", std::string(R"({"DisableLogs": false, "DisableAds": true})"), true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The asset says false and the argument says true for DisableAds, so a true result can only come
// from the argument.
TEST_F(RuntimeConsoleConfigTest, ConfigHandedToInitWinsOverTheAsset) {
  OverrideAsset(RuntimeConsoleConfig::kAssetName, std::string(R"({"DisableLogs": false, "DisableAds": false})"));
  kelvano::GameManager& manager = kelvano::GameManager::Instance();
  manager.Init(true, kelvano::StateGameEnum::Menu, {}, 1.0f, RuntimeConsoleConfig{false, true});
  EXPECT_TRUE(manager.RuntimeConfig().DisableAds);
}

}  // namespace
}  // namespace apptest
