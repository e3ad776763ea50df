/*
 * Drives the component that serves texts from one XML asset, and the manager that offers the same
 * lookups, against assets held in memory. A case sets the system language and the asset contents,
 * creates a source and then looks up a key; the first lookup reads the asset, builds the table and
 * settles the language. The fixture's read counts show whether a table was built again or reused.
 * The derived fixture adds a loaded scene and the manager's default asset, to follow how an
 * instance is found, created and replaced.
 */
#include "localization/DTextSource.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "localization/DLocalizationManager.h"
#include "localization/LocalizationTestSupport.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "support/TestWorld.h"

namespace kelvano {
namespace {

using localization_test::kMissingKeyLine;

using engine::LogCapture;
using engine::LogLevel;
using engine::SystemLanguage;

// Logged at Info level when a requested language cannot be settled on and English is used instead.
// The cases match it against the log, so it must keep the component's wording.
constexpr char kUnknownLanguage[] = "Язык сменён на неизвестый, будет использован язык по умолчанию.";

// Assets served from memory, with a count of the reads of each.
class TextSourceTest : public testing::Test {
 protected:
  void SetUp() override {
    world_ = std::make_unique<testing_support::TestWorld>();
    engine::Application::SetSystemLanguage(SystemLanguage::English);
    engine::Assets::SetReader([this](const std::string& path) -> std::optional<std::string> {
      // Keeps what follows the last slash, so "a/b/Texts.xml" is looked up as "Texts.xml". Without
      // a slash rfind gives npos, adding 1 wraps it to 0, and the whole path is the name.
      const std::string name = path.substr(path.rfind('/') + 1);
      // Counted before the lookup, so an attempt to read an absent asset counts too.
      ++reads_[name];
      auto it = files_.find(name);
      if (it == files_.end()) return std::nullopt;
      return it->second;
    });
    // The first entry decides the columns: EN, RU and DE are languages here. The tag on rocket is
    // therefore not part of its key, and rocket has no RU attribute while farewell has an empty
    // one, which are two different cases.
    files_["Texts.xml"] = R"(<texts>
      <greeting EN="Hello" RU="Привет" DE="Hallo"/>
      <farewell EN="Bye" RU="" DE="Tschüss"/>
      <rocket EN="Rocket" tag="big"/>
    </texts>)";
  }
  void TearDown() override { world_.reset(); }

  // With runtime true the source takes its language from the system at build time; with false it
  // keeps the language field. Nothing is read here, so a caller can still change the fields before
  // the first lookup.
  DTextSource& MakeSource(const std::string& resource, bool runtime = true) {
    auto& source = engine::GameObject::Create("texts").AddComponent<DTextSource>();
    source.resource = resource;
    source.runtimeLanguageDefinition = runtime;
    return source;
  }

  std::map<std::string, std::string> files_;
  // Looking up a name that was never read inserts it with 0, so comparing an entry with 0 works
  // without a check.
  std::map<std::string, int> reads_;
  std::unique_ptr<testing_support::TestWorld> world_;
};

TEST_F(TextSourceTest, SystemLanguagesMapToTheirCodes) {
  struct Case {
    SystemLanguage system;
    std::string code;      // settled language
    std::string greeting;  // its text
  };
  const Case cases[] = {
      {SystemLanguage::English, "EN", "Hello"},
      {SystemLanguage::Russian, "RU", "Привет"},
      {SystemLanguage::German, "DE", "Hallo"},
      {SystemLanguage::Japanese, "EN", "Hello"},  // a code the table lacks
      {SystemLanguage::French, "EN", "Hello"},    // no code at all
      {SystemLanguage::Korean, "EN", "Hello"},
      {SystemLanguage::Unknown, "EN", "Hello"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code + " " + c.greeting);
    engine::Application::SetSystemLanguage(c.system);
    DTextSource& source = MakeSource("Texts");
    // The lookup comes before the check of the language field because it triggers the build that
    // settles the language. For Japanese the code is JP, the asset has no such column, and the
    // field ends as EN.
    EXPECT_EQ(source.GetLocalText("greeting"), c.greeting);
    EXPECT_EQ(source.language, c.code);
  }
}

TEST_F(TextSourceTest, TheCodeTableHasTheSixLanguagesInOrder) {
  DTextSource& source = MakeSource("Texts");
  const std::pair<SystemLanguage, std::string> expected[] = {
      {SystemLanguage::English, "EN"}, {SystemLanguage::Russian, "RU"}, {SystemLanguage::ChineseSimplified, "CN"},
      {SystemLanguage::Japanese, "JP"}, {SystemLanguage::German, "DE"}, {SystemLanguage::Portuguese, "PT"}};
  ASSERT_EQ(source.SystemLanguagesToCodes().size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(source.SystemLanguagesToCodes()[i], expected[i]);
}

TEST_F(TextSourceTest, RussianWithEmptyTextShowsEnglish) {
  engine::Application::SetSystemLanguage(SystemLanguage::Russian);
  DTextSource& source = MakeSource("Texts");
  // The RU text is present but empty, so the entry is loaded with its EN text.
  EXPECT_EQ(source.GetLocalText("farewell"), "Bye");
  LogCapture log;
  EXPECT_EQ(source.GetLocalText("rocket"), "");  // no RU attribute: not loaded
  EXPECT_TRUE(log.Contains(std::string(kMissingKeyLine) + "[rocket]", LogLevel::Error));
}

TEST_F(TextSourceTest, FurtherKeysMakeTheKeyLonger) {
  // Here tag stands on the first entry, so it becomes a further key part. The stored keys are [a],
  // 2 and [a], 1, and neither a shorter nor a longer key matches them.
  files_["Tagged.xml"] = R"(<t><a EN="A one" tag="1"/><a EN="A two" tag="2"/></t>)";
  DTextSource& source = MakeSource("Tagged");
  EXPECT_EQ(source.GetLocalText("a", {"2"}), "A two");
  EXPECT_EQ(source.GetLocalText("a", {"1"}), "A one");
  LogCapture log;
  EXPECT_EQ(source.GetLocalText("a"), "");
  EXPECT_EQ(source.GetLocalText("a", {"1", "x"}), "");
  EXPECT_TRUE(log.Contains(std::string(kMissingKeyLine) + "[a]", LogLevel::Error));
  EXPECT_TRUE(log.Contains(std::string(kMissingKeyLine) + "[a], 1, x", LogLevel::Error));
}

TEST_F(TextSourceTest, BuildsOnceUntilForced) {
  DTextSource& source = MakeSource("Texts");
  // Creating the component builds nothing; the index lookup on the next line does.
  EXPECT_EQ(source.KeysTotal(), 0);
  EXPECT_EQ(source.GetLocalText(0), "Hello");
  EXPECT_EQ(source.GetLocalText("greeting"), "Hello");
  source.Init(false);
  EXPECT_EQ(reads_["Texts.xml"], 1);
  EXPECT_EQ(source.KeysTotal(), 3);

  // Changing the asset has no effect on a built table until Init(true) reads it again, which the
  // count of 2 confirms.
  files_["Texts.xml"] = R"(<t><greeting EN="Hi again"/></t>)";
  EXPECT_EQ(source.GetLocalText("greeting"), "Hello");
  source.Init(true);
  EXPECT_EQ(reads_["Texts.xml"], 2);
  EXPECT_EQ(source.GetLocalText("greeting"), "Hi again");
}

TEST_F(TextSourceTest, IndexLookupOutOfRangeIsEmptyWithoutLog) {
  DTextSource& source = MakeSource("Texts");
  LogCapture log;
  EXPECT_EQ(source.GetLocalText(-1), "");
  // The lookup of -1 has already built the table, so KeysTotal() is 3 here, one past the last
  // index. On an unbuilt table it would be 0, which is a valid index.
  EXPECT_EQ(source.GetLocalText(source.KeysTotal()), "");
  EXPECT_EQ(source.GetLocalText(1), "Bye");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TextSourceTest, ChangeLanguage) {
  engine::Application::SetSystemLanguage(SystemLanguage::English);
  DTextSource& source = MakeSource("Texts");
  EXPECT_EQ(source.GetLocalText("greeting"), "Hello");

  LogCapture log;
  source.ChangeLanguage("RU");
  EXPECT_EQ(source.language, "RU");  // holds although the system says English
  EXPECT_EQ(source.GetLocalText("greeting"), "Привет");
  EXPECT_FALSE(log.Contains(kUnknownLanguage));

  source.ChangeLanguage("PT");  // a known code, but not in this table
  EXPECT_EQ(log.Count(kUnknownLanguage), 1);
  EXPECT_EQ(log.Lines().back().level, LogLevel::Info);
  EXPECT_EQ(source.language, "EN");
  EXPECT_EQ(source.GetLocalText("greeting"), "Hello");
  // One read for the first lookup and one for each of the two language changes: a change rebuilds
  // the table from the asset, since a table holds the texts of one language.
  EXPECT_EQ(reads_["Texts.xml"], 3);
}

TEST_F(TextSourceTest, FixedLanguageIsKeptWhenNotFollowingTheSystem) {
  engine::Application::SetSystemLanguage(SystemLanguage::English);
  DTextSource& source = MakeSource("Texts", false);
  source.language = "DE";
  EXPECT_EQ(source.GetLocalText("greeting"), "Hallo");
}

TEST_F(TextSourceTest, MissingOrBrokenAssetLeavesAnEmptyTableAndOneErrorLine) {
  files_["Broken.xml"] = "<t><a EN='x'>";
  // The element type is spelled out as std::string so that the literals convert and resource +
  // ".xml" below is a string concatenation.
  for (const std::string resource : {"Nowhere", "Broken"}) {
    SCOPED_TRACE(resource);
    LogCapture log;
    DTextSource& source = MakeSource(resource);
    source.Init(false);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find(resource + ".xml"), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(source.KeysTotal(), 0);
    // Broken.xml does contain an entry a, but a malformed asset contributes nothing, so both
    // resources report the key as missing.
    EXPECT_EQ(source.GetLocalText("a"), "");
    EXPECT_EQ(log.Count(kMissingKeyLine), 1);
  }
}

class ManagerTest : public TextSourceTest {
 protected:
  void SetUp() override {
    // The base must run first: it creates world_, which LoadScene needs, and installs the asset
    // reader.
    TextSourceTest::SetUp();
    files_["Localization.xml"] = R"(<texts><title EN="Kelvano" RU="Кельвано"/></texts>)";
    world_->LoadScene("first", [](engine::Scene&) {});
  }
};

TEST_F(ManagerTest, InstanceIsCreatedOncePerScene) {
  engine::Application::SetSystemLanguage(SystemLanguage::Russian);
  DLocalizationManager& first = DLocalizationManager::Instance();
  DLocalizationManager& again = DLocalizationManager::Instance();
  EXPECT_EQ(&first, &again);
  EXPECT_EQ(first.gameObject().name, "Auto_DLocalizationManager");
  EXPECT_EQ(first.resource, "Localization");
  EXPECT_TRUE(first.runtimeLanguageDefinition);
  EXPECT_EQ(first.KeysTotal(), 1);  // built on creation
  EXPECT_EQ(first.GetLocalText("title"), "Кельвано");
  EXPECT_EQ(reads_["Localization.xml"], 1);

  engine::Application::SetSystemLanguage(SystemLanguage::English);
  // Loading a scene ends the life of the first manager, so first and again must not be used past
  // this point.
  world_->LoadScene("second", [](engine::Scene&) {});

  DLocalizationManager& next = DLocalizationManager::Instance();
  EXPECT_EQ(reads_["Localization.xml"], 2);  // the table and the language are read afresh
  EXPECT_EQ(next.GetLocalText("title"), "Kelvano");
  EXPECT_EQ(&next, &DLocalizationManager::Instance());
}

TEST_F(ManagerTest, AManagerPlacedInTheSceneIsUsedAndBuiltByItsFirstLookup) {
  auto& placed = engine::GameObject::Create("Localization").AddComponent<DLocalizationManager>();
  placed.resource = "Texts";
  EXPECT_EQ(&DLocalizationManager::Instance(), &placed);
  // Instance() finds the placed manager but does not build it, unlike one it creates itself, which
  // already has its keys when returned.
  EXPECT_EQ(reads_["Texts.xml"], 0);
  EXPECT_EQ(DLocalizationManager::Instance().GetLocalText("greeting"), "Hello");
  EXPECT_EQ(reads_["Texts.xml"], 1);
  EXPECT_EQ(reads_["Localization.xml"], 0);
}

TEST_F(ManagerTest, ADestroyedManagerIsReplaced) {
  DLocalizationManager& first = DLocalizationManager::Instance();
  engine::GameObject::Destroy(&first.gameObject());
  world_->Step();
  DLocalizationManager& second = DLocalizationManager::Instance();
  EXPECT_EQ(second.GetLocalText("title"), "Kelvano");
  // The second read shows that a new manager built its own table. Comparing addresses could not
  // show it, because a new object may be given the freed address.
  EXPECT_EQ(reads_["Localization.xml"], 2);
}

}  // namespace
}  // namespace kelvano
