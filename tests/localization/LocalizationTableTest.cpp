/*
 * Checks the table that turns localisation XML into texts looked up by key or by index, and the
 * multi-part key it uses. Most table cases go through BuildTable, which passes a language in and
 * hands back both the table and the language the build settled on. They then look keys up and
 * compare the captured log, since a missing key gives an empty text plus an error line, while an
 * index out of range gives only the empty text. The key cases cover its text form, its
 * conversions, and the equality and hash that lookups depend on.
 */
#include "localization/LocalizationTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/LocalizationTestSupport.h"
#include "platform/Log.h"

namespace kelvano {
namespace {

using localization_test::kTableCodes;
using localization_test::kMissingKeyLine;

using Key = LocalizationTable::Key;
using engine::LogCapture;
using engine::LogLevel;

constexpr char kDuplicate[] = "В словаре локализации есть дубликаты! Они будут пропущены.";

// Build changes the language it is given, so the result is kept beside the table. For example,
// asking for DE where the asset has only EN and RU leaves EN here.
struct Built {
  LocalizationTable table;
  std::string language;
};

Built BuildTable(const std::string& xml, std::string language) {
  Built b;
  b.language = std::move(language);
  b.table.Build(xml, kTableCodes, b.language, "Test.xml");
  return b;
}

// The first entry, hello, makes EN and RU the columns. The comment and the stray text between
// entries are not entries and take no index.
const char kTwoLanguages[] = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <!-- a comment between entries -->
  <hello EN="Hello" RU="Привет"/>
  stray text
  <empty_ru EN="Only English" RU=""/>
  <no_ru EN="Not in Russian"/>
  <both EN="Both" RU="Оба"/>
</root>)";

TEST(LocalizationTableTest, LanguageAndFallbackToEnglish) {
  struct Case {
    std::string language;  // asked for
    std::string settled;   // after the build
    std::string key;
    std::string text;      // "" with a missing-key error
  };
  const Case cases[] = {
      {"RU", "RU", "hello", "Привет"},
      {"RU", "RU", "empty_ru", "Only English"},  // empty text: the EN one
      {"RU", "RU", "no_ru", ""},                 // no RU attribute: never loaded
      {"EN", "EN", "no_ru", "Not in Russian"},
      {"DE", "EN", "hello", "Hello"},            // a code the table does not carry
      {"FR", "EN", "hello", "Hello"},
      {"", "EN", "both", "Both"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language + " / " + c.key);
    LogCapture log;
    Built b = BuildTable(kTwoLanguages, c.language);
    EXPECT_EQ(b.language, c.settled);
    EXPECT_EQ(b.table.GetLocalText(Key(c.key)), c.text);
    // In these cases an empty text stands for a missing key, so the one expected value also
    // decides whether exactly one error line or none is due.
    const bool missing = c.text.empty();
    EXPECT_EQ(log.Contains(kMissingKeyLine + ("[" + c.key + "]"), LogLevel::Error), missing);
    EXPECT_EQ(log.Lines().size(), missing ? 1u : 0u);
  }
}

TEST(LocalizationTableTest, ColumnsAreDecidedByTheFirstEntryOnly) {
  const char xml[] = R"(<t>
    <first EN="One" KO="x" en="lower"/>
    <second EN="Two" KO="y" RU="Два" en="lower"/>
  </t>)";
  Built b = BuildTable(xml, "RU");
  // RU appears only on a later entry: not a column; KO and lower-case en are
  // no language codes, so they are further parts of every key.
  EXPECT_EQ(b.table.languageCodes(), (std::vector<std::string>{"EN"}));
  // The further key parts follow the order of the attributes on the first entry, and a lookup must
  // give them in that order after the entry's name.
  EXPECT_EQ(b.table.extraKeys(), (std::vector<std::string>{"KO", "en"}));
  EXPECT_EQ(b.language, "EN");

  LogCapture log;
  // The entry is stored as [first], x, lower, so its name alone does not match and the error shows
  // just the one part that was asked for.
  EXPECT_EQ(b.table.GetLocalText(Key("first")), "");
  EXPECT_TRUE(log.Contains(std::string(kMissingKeyLine) + "[first]", LogLevel::Error));
  EXPECT_EQ(b.table.GetLocalText(Key(std::vector<std::string>{"second", "y", "lower"})), "Two");
  EXPECT_EQ(b.table.GetLocalText(Key(std::vector<std::string>{"first", "x", "lower"})), "One");
}

TEST(LocalizationTableTest, KeysAreCaseSensitive) {
  Built b = BuildTable(R"(<t><Title EN="Big"/><title EN="small"/></t>)", "EN");
  LogCapture log;
  EXPECT_EQ(b.table.GetLocalText(Key("Title")), "Big");
  EXPECT_EQ(b.table.GetLocalText(Key("title")), "small");
  EXPECT_EQ(b.table.GetLocalText(Key("TITLE")), "");
  EXPECT_EQ(log.Count(kMissingKeyLine), 1);
}

TEST(LocalizationTableTest, DuplicatesKeepTheFirstAndLogEachRepeat) {
  LogCapture log;
  Built b = BuildTable(R"(<t>
    <a EN="first"/><b EN="bee"/><a EN="second"/><a EN="third"/>
  </t>)",
                       "EN");
  // Three entries named a give two repeats and so two lines; with b that leaves two keys out of
  // four entries.
  EXPECT_EQ(log.Count(kDuplicate), 2);
  EXPECT_EQ(b.table.KeysTotal(), 2);
  EXPECT_EQ(b.table.GetLocalText(Key("a")), "first");
}

TEST(LocalizationTableTest, DuplicatesOfFullKeysWithExtraColumns) {
  LogCapture log;
  Built b = BuildTable(R"(<t>
    <a EN="one" tag="x"/><a EN="two" tag="y"/><a EN="three" tag="x"/>
  </t>)",
                       "EN");
  // The full keys are [a], x then [a], y then [a], x again. Only the third repeats an earlier one;
  // sharing the name a is no duplicate while the tags differ.
  EXPECT_EQ(log.Count(kDuplicate), 1);
  EXPECT_EQ(b.table.GetLocalText(Key(std::vector<std::string>{"a", "y"})), "two");
  EXPECT_EQ(b.table.GetLocalText(Key(std::vector<std::string>{"a", "x"})), "one");
}

TEST(LocalizationTableTest, TextsComeBackAsTheirMarkup) {
  struct Case {
    const char* attribute;  // as written in the asset
    std::string text;
  };
  // The parser decodes the attribute, then &, < and > are escaped again, while quotes and other
  // characters stay decoded. So &#38; first becomes & and comes back as &amp;, whereas &#x41;
  // comes back as a plain A.
  const Case cases[] = {
      {"Tom &amp; Jerry", "Tom &amp; Jerry"},
      {"&lt;b&gt;bold&lt;/b&gt;", "&lt;b&gt;bold&lt;/b&gt;"},
      {"&#38;", "&amp;"},
      {"one&#10;two", "one\ntwo"},
      {"&quot;quoted&quot; &apos;s", "\"quoted\" 's"},
      {"&#x41;&#1071;", "AЯ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attribute);
    Built b = BuildTable(std::string("<t><k EN=\"") + c.attribute + "\"/></t>", "EN");
    EXPECT_EQ(b.table.GetLocalText(Key("k")), c.text);
  }
}

TEST(LocalizationTableTest, ExtraKeyValuesAreMarkupToo) {
  Built b = BuildTable(R"(<t><k EN="text" tag="a&amp;b"/></t>)", "EN");
  // The caller has to give the escaped form: the parsed value a&b is stored as a&amp;b, and the
  // lookup compares it with the key as written.
  EXPECT_EQ(b.table.GetLocalText(Key(std::vector<std::string>{"k", "a&amp;b"})), "text");
}

TEST(LocalizationTableTest, IndexLookupFollowsDocumentOrder) {
  Built b = BuildTable(kTwoLanguages, "EN");
  ASSERT_EQ(b.table.KeysTotal(), 4);
  LogCapture log;
  // Four entries give the valid indexes 0 to 3, so 4 is the first one past the end. Unlike a
  // lookup by key, none of these may log.
  const std::pair<int, std::string> cases[] = {
      {0, "Hello"}, {1, "Only English"}, {3, "Both"}, {-1, ""}, {4, ""}, {1000, ""}};
  for (const auto& [index, text] : cases) EXPECT_EQ(b.table.GetLocalText(index), text) << index;
  EXPECT_TRUE(log.Lines().empty());
}

TEST(LocalizationTableTest, UnusableTablesLogOneLineAndStayEmpty) {
  struct Case {
    std::string xml;
    std::string problem;
  };
  // The first three inputs fail to parse. The last two are well-formed, but a comment or bare text
  // under the root gives no element, which is reported as a different problem.
  const Case cases[] = {
      {"", "not well-formed XML"},
      {"<t><a EN=\"x\"></t>", "not well-formed XML"},
      {"not xml at all", "not well-formed XML"},
      {"<t><!-- nothing --></t>", "no entries under its root element"},
      {"<t>only text</t>", "no entries under its root element"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    LogCapture log;
    Built b = BuildTable(c.xml, "RU");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test; the
    // parser's own details may follow the prefix.
    EXPECT_EQ(log.Lines()[0].text.rfind("Malformed asset \"Test.xml\": " + c.problem, 0), 0u) << log.Lines()[0].text;
    EXPECT_EQ(b.table.KeysTotal(), 0);
    // The language falls back to EN even when no table could be built, so a caller is not left
    // with a language that has no texts.
    EXPECT_EQ(b.language, "EN");
    EXPECT_EQ(b.table.GetLocalText(Key("a")), "");
    EXPECT_EQ(log.Count(kMissingKeyLine), 1);
  }
}

TEST(LocalizationTableTest, ARebuildReplacesTheOldTable) {
  Built b = BuildTable(kTwoLanguages, "EN");
  std::string language = "EN";
  LogCapture log;
  b.table.Build("<broken", kTableCodes, language, "Test.xml");
  // The four keys of the first build must be gone: a failed build empties the table instead of
  // keeping the earlier contents.
  EXPECT_EQ(b.table.KeysTotal(), 0);
  EXPECT_EQ(b.table.GetLocalText(Key("hello")), "");
}

TEST(LocalizationTableTest, EntriesWithoutTheirParts) {
  LogCapture log;
  Built b = BuildTable(R"(<t>
    <a EN="a" RU="" tag="1"/>
    <b EN="b" RU="бэ"/>
    <c RU=""  tag="3"/>
  </t>)",
                       "RU");
  // b lacks the extra-key column: skipped with an error naming it.
  EXPECT_TRUE(log.Contains("Malformed asset \"Test.xml\": entry \"b\" has no attribute \"tag\"", LogLevel::Error));
  // c has an empty RU text and no EN to fall back on: kept, empty, reported.
  EXPECT_TRUE(
      log.Contains("Malformed asset \"Test.xml\": entry \"c\" has an empty RU text and no EN text", LogLevel::Error));
  // Counted before the lookups below, so that it covers the build alone.
  EXPECT_EQ(log.Lines().size(), 2u);
  // This count is what tells c apart from a missing entry, because a lookup gives an empty text in
  // both cases. The skipped b is not counted.
  EXPECT_EQ(b.table.KeysTotal(), 2);
  EXPECT_EQ(b.table.GetLocalText(Key(std::vector<std::string>{"a", "1"})), "a");
  EXPECT_EQ(b.table.GetLocalText(Key(std::vector<std::string>{"c", "3"})), "");
}

TEST(LocalizationKeyTest, TextForm) {
  // The first part stands in brackets and the others follow after commas. A key without parts
  // gives an empty string, whereas an empty first part still gives its brackets.
  const std::pair<Key, std::string> cases[] = {
      {Key(std::vector<std::string>{"a", "b", "c"}), "[a], b, c"},
      {Key("a"), "[a]"},
      {Key(std::vector<std::string>{}), ""},
      {Key(), ""},
      {Key(std::vector<std::string>{"", "x"}), "[], x"},
  };
  for (const auto& [key, text] : cases) EXPECT_EQ(key.ToString(), text);
}

TEST(LocalizationKeyTest, ConversionsShareOrCopyTheParts) {
  std::vector<std::string> parts{"a", "b"};
  Key key = parts;
  parts.push_back("c");
  EXPECT_EQ(key.ToString(), "[a], b");  // a copy of the list
  // This conversion yields a reference to the key's own list, so a change through it changes the
  // key. A key already used in a map must not be altered this way, as its hash would change.
  std::vector<std::string>& own = key;
  own.push_back("z");
  EXPECT_EQ(key.ToString(), "[a], b, z");  // the key's own list
  const Key fromText = std::string("solo");
  EXPECT_EQ(static_cast<const std::vector<std::string>&>(fromText).size(), 1u);
}

TEST(LocalizationKeyTest, EqualityAndHash) {
  const Key::EqualityComparer cmp;
  const Key abc(std::vector<std::string>{"a", "b", "c"});
  struct Case {
    Key other;
    bool equal;
  };
  // Order, number of parts and letter case all count, and so does a trailing empty part. Both
  // directions are compared below because equality has to be symmetric.
  const Case cases[] = {
      {Key(std::vector<std::string>{"a", "b", "c"}), true},
      {Key(std::vector<std::string>{"c", "b", "a"}), false},
      {Key(std::vector<std::string>{"a", "b"}), false},
      {Key(std::vector<std::string>{"a", "b", "c", ""}), false},
      {Key(std::vector<std::string>{"A", "b", "c"}), false},
      {Key("a"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.other.ToString());
    EXPECT_EQ(cmp.Equals(abc, c.other), c.equal);
    EXPECT_EQ(cmp.Equals(c.other, abc), c.equal);
    // Equal keys must have equal hashes or a hashed lookup would miss them. The reverse is not
    // required, so unequal pairs are not checked here.
    if (c.equal) {
      EXPECT_EQ(cmp.GetHashCode(abc), cmp.GetHashCode(c.other));
    }
  }
  // The same parts in reverse order must differ for this pair, which a plain sum of the part
  // hashes would not achieve.
  EXPECT_NE(cmp.GetHashCode(abc), cmp.GetHashCode(Key(std::vector<std::string>{"c", "b", "a"})));
  EXPECT_TRUE(cmp.Equals(Key(), Key(std::vector<std::string>{})));
}

TEST(LocalizationKeyTest, HashWrapsIn32Bits) {
  // 19 * 31 + h(a), then * 31 + h(b) ..., modulo 2^32, read as signed.
  const Key::EqualityComparer cmp;
  std::vector<std::string> parts(40, "part");
  // The running value is kept in 64 bits, where a 32-bit value times 31 plus a part's hash cannot
  // overflow. One part with hash h gives 19 * 31 + h = 589 + h.
  std::int64_t expected = 19;
  for (const std::string& p : parts) {
    expected = expected * 31 + Key::EqualityComparer::StringHash(p);
    // Cuts the value back to its low 32 bits after each part and reads them as signed, so a large
    // value can turn negative before the next multiplication.
    expected = static_cast<std::int32_t>(static_cast<std::uint32_t>(expected & 0xFFFFFFFF));
  }
  EXPECT_EQ(cmp.GetHashCode(Key(parts)), expected);
  EXPECT_EQ(cmp.GetHashCode(Key()), 19);
}

}  // namespace
}  // namespace kelvano
