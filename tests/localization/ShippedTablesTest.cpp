// The text tables that ship with the game: they parse, every entry carries
// every language of the table, and no text is empty.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "localization/LocalizationTable.h"
#include "localization/LocalizationTestSupport.h"
#include "platform/Assets.h"
#include "platform/Log.h"

namespace kelvano {
namespace {

using localization_test::kTableCodes;


// Checks the text tables of the source tree at two levels: as raw XML read through pugixml, and as
// LocalizationTable builds them. The parameterized suite runs once for each Shipped row, and the
// set of names it gathers from the XML gives the key count expected of the built table. The other
// test holds each translation's placeholders against the English ones, then looks up a few keys in
// built tables. A file that can't be read comes back as an empty string, which the suite reports
// before it parses.
std::string ReadSource(const std::string& name) {
  return engine::Assets::ReadFile(std::string(KELVANO_SOURCE_DIR) + "/assets/" + name).value_or("");
}

struct Shipped {
  std::string asset;
  // Order counts: this is compared as a list with each entry's attributes in document order.
  std::vector<std::string> languages;  // the columns the table must have
  std::vector<std::string> requiredKeys;
};

class ShippedTableTest : public testing::TestWithParam<Shipped> {};

TEST_P(ShippedTableTest, EveryEntryHasEveryLanguage) {
  const Shipped& shipped = GetParam();
  const std::string xml = ReadSource(shipped.asset);
  ASSERT_FALSE(xml.empty()) << shipped.asset;

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(xml.c_str())) << shipped.asset;
  std::set<std::string> names;
  for (pugi::xml_node entry : doc.document_element().children()) {
    // Stray text between entries is a child node too, but has no name or attributes to check.
    if (entry.type() != pugi::node_element) continue;
    SCOPED_TRACE(entry.name());
    // The set keeps one of each name, so its size is also the number of distinct keys.
    EXPECT_TRUE(names.insert(entry.name()).second) << "duplicate";
    std::vector<std::string> attributes;
    for (pugi::xml_attribute a : entry.attributes()) attributes.push_back(a.name());
    EXPECT_EQ(attributes, shipped.languages);
    // pugixml gives "" for a missing attribute, so this fails for an absent language as well as a
    // blank one.
    for (const std::string& code : shipped.languages)
      EXPECT_STRNE(entry.attribute(code.c_str()).value(), "") << code;
  }
  for (const std::string& key : shipped.requiredKeys) EXPECT_TRUE(names.count(key)) << key;

  // Built in each of its languages, the table loads every entry without a
  // single log line.
  for (const std::string& code : shipped.languages) {
    SCOPED_TRACE(code);
    // Must exist before Build runs, or the lines logged while loading would be missed.
    engine::LogCapture log;
    LocalizationTable table;
    // Build gets its own copy, which must still equal the requested code afterwards: no fallback
    // to another language.
    std::string language = code;
    table.Build(xml, kTableCodes, language, shipped.asset);
    EXPECT_EQ(language, code);
    EXPECT_EQ(table.languageCodes(), shipped.languages);
    EXPECT_TRUE(table.extraKeys().empty());
    EXPECT_EQ(table.KeysTotal(), static_cast<int>(names.size()));
    EXPECT_TRUE(log.Lines().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Assets, ShippedTableTest,
    testing::Values(Shipped{"Localization.xml",
                            {"EN", "RU", "CN", "JP", "DE", "PT"},
                            {"level_label", "title_win", "title_lose", "message_not_enough_money",
                             "ObjectName_Object1", "ObjectName_Popit25", "ObjectName_Toy15", "ObjectName_Technic8"}},
                    Shipped{"PolicyLocalization.xml",
                            {"EN", "RU", "CN", "JP", "DE", "PT"},
                            {"header_text", "main_text", "main_text_policy", "button_ok"}}),
    [](const testing::TestParamInfo<Shipped>& info) {
      // Test names can't hold a dot, so "Localization.xml" becomes "Localization".
      return info.param.asset.substr(0, info.param.asset.find('.'));
    });

// What a screen fills in or the label reads as markup: "{0}" and tags.
std::multiset<std::string> Placeholders(const std::string& text) {
  // A multiset lets a translation reorder its placeholders but not repeat or lose one.
  std::multiset<std::string> out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char open = text[i];
    if (open != '{' && open != '<') continue;
    size_t close = text.find(open == '{' ? '}' : '>', i);
    if (close == std::string::npos) break;
    out.insert(text.substr(i, close - i + 1));
    // Resumes after the closer: "<b>{0}</b>" yields "<b>", "{0}" and "</b>".
    i = close;
  }
  return out;
}

// Every language keeps the placeholders and markup of the English text, so a
// translation never drops the number a screen fills in.
TEST(ShippedTextsTest, TranslationsKeepThePlaceholdersAndMarkup) {
  for (const char* asset : {"Localization.xml", "PolicyLocalization.xml"}) {
    const std::string xml = ReadSource(asset);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str())) << asset;
    for (pugi::xml_node entry : doc.document_element().children()) {
      if (entry.type() != pugi::node_element) continue;
      const auto english = Placeholders(entry.attribute("EN").value());
      for (const std::string& code : kTableCodes)
        EXPECT_EQ(Placeholders(entry.attribute(code.c_str()).value()), english) << asset << " " << entry.name() << " " << code;
    }
  }
  const std::string xml = ReadSource("Localization.xml");
  // The comparison above would also hold if English itself lacked "{0}", so these keys are checked
  // for it directly.
  for (const std::string& code : kTableCodes) {
    LocalizationTable table;
    std::string language = code;
    table.Build(xml, kTableCodes, language, "Localization.xml");
    for (const char* key : {"level_label", "title_win", "title_lose", "extra_time_text"})
      EXPECT_NE(table.GetLocalText(LocalizationTable::Key(key)).find("{0}"), std::string::npos) << code << " " << key;
  }
}

}  // namespace
}  // namespace kelvano
