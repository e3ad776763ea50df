/*
 * Checks the sequence and string helpers: visiting, shuffling, numbering, newline unescaping and
 * capitalising. Some sequence tests feed in a lazy view whose transform counts how often an
 * element is read, which shows whether a helper reads elements or leaves them alone. The string
 * tests run small tables of input and expected output, printing the input on failure.
 */
#include "util/Extensions.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

namespace kelvano {
namespace {

TEST(ExtensionsTest, EachCallsTheActionInOrder) {
  std::vector<std::string> seen;
  Extensions::Each(std::vector<std::string>{"a", "b", "c"}, [&](const std::string& s) { seen.push_back(s); });
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ExtensionsTest, EachCanChangeTheElements) {
  std::vector<int> values{1, 2, 3};
  Extensions::Each(values, [](int& v) { v *= 10; });
  EXPECT_EQ(values, (std::vector<int>{10, 20, 30}));
}

TEST(ExtensionsTest, EachWithoutCallbackStillWalksTheSequence) {
  int produced = 0;
  auto lazy = std::views::iota(0, 4) | std::views::transform([&](int i) {
                ++produced;
                return i;
              });
  // Calling an empty std::function would throw, so the helper has to check the callback and still
  // read all four elements. The view keeps no results, so the second walk runs the transform again
  // and brings the count to 8.
  Extensions::Each(lazy, std::function<void(int)>{});
  EXPECT_EQ(produced, 4);
  void (*none)(int) = nullptr;
  Extensions::Each(lazy, none);
  EXPECT_EQ(produced, 8);
}

TEST(ExtensionsTest, ShuffleReturnsAPermutedCopyAndLeavesTheListAlone) {
  std::vector<int> list;
  for (int i = 0; i < 50; ++i) list.push_back(i);
  const std::vector<int> before = list;
  std::vector<int> shuffled = Extensions::Shuffle(list);
  EXPECT_EQ(list, before);
  EXPECT_NE(shuffled, before);  // 1 / 50! chance of a false failure
  // Sorting gives back 0..49 only if no value was lost or repeated.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, before);
  EXPECT_TRUE(Extensions::Shuffle(std::vector<int>{}).empty());
  EXPECT_EQ(Extensions::Shuffle(std::vector<int>{5}), std::vector<int>{5});
}

TEST(ExtensionsTest, EnumeratedPairsItemsWithTheirPositions) {
  const std::list<std::string> names{"x", "y", "z"};
  std::vector<std::pair<std::string, int>> got;
  for (const auto& pair : Extensions::Enumerated(names)) got.emplace_back(pair.item, pair.index);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int>>{{"x", 0}, {"y", 1}, {"z", 2}}));
}

TEST(ExtensionsTest, EnumeratedAndGetIndexesAreLazy) {
  int produced = 0;
  auto source = std::views::iota(10, 1000) | std::views::transform([&](int i) {
                  ++produced;
                  return i;
                });
  auto pairs = Extensions::Enumerated(source);
  EXPECT_EQ(produced, 0);
  auto it = pairs.begin();
  ++it;
  // Stored once, because another dereference would run the transform again and raise the count.
  // Stepping past the first element reads nothing, so the count is 1, not 2.
  const auto second = *it;
  EXPECT_EQ(second.item, 11);
  EXPECT_EQ(second.index, 1);
  EXPECT_EQ(produced, 1);

  produced = 0;
  std::vector<int> indexes;
  for (int i : Extensions::GetIndexes(source) | std::views::take(3)) indexes.push_back(i);
  EXPECT_EQ(indexes, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(produced, 0);  // numbering alone never reads an element
}

TEST(ExtensionsTest, GetIndexesOfEmptySequence) {
  std::vector<double> empty;
  EXPECT_TRUE(Extensions::GetIndexes(empty).begin() == Extensions::GetIndexes(empty).end());
}

TEST(ExtensionsTest, ParceOnNewLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"one\\ntwo", "one\ntwo"},
      {"\\n\\n", "\n\n"},
      {"end\\", "end\\"},
      {"\\\\n", "\\\n"},  // the pair is matched left to right
      {"tab\\t", "tab\\t"},
      {"\\N", "\\N"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Extensions::ParceOnNewLine(in), out) << in;
}

TEST(ExtensionsTest, ToLowerFirstUp) {
  // Only the first character is raised, not the first letter: in "123 ABC" the digit takes that
  // place and the letters are lowered. A two-byte letter counts as one character. The stray byte's
  // literal is split because the hex escape would otherwise take A and B as further digits.
  const std::pair<std::string, std::string> cases[] = {
      {"hELLO", "Hello"},
      {"h", "H"},
      {"H", "H"},
      {"", ""},
      {"123 ABC", "123 abc"},
      {"пРИВЕТ мИР", "Привет мир"},
      {"ёЛКА", "Ёлка"},
      {"ÄPFEL", "Äpfel"},
      {"ÉCOLE", "École"},
      {"σΟΦΊΑ", "Σοφία"},
      {"\xff" "AB", "\xff" "ab"},  // a stray byte is kept as it is
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Extensions::ToLowerFirstUp(in), out) << in;
}

}  // namespace
}  // namespace kelvano
