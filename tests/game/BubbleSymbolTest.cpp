// The symbols of colour by symbol: the shipped table covers every colour of
// every shipped level with a symbol of its own within each level, a colour
// keeps its symbol in every level and skin, a colour the table does not know
// borrows the symbol of the one it looks like, and a malformed table is one
// error line.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/BubbleSymbolLook.h"
#include "game/ColourSymbols.h"
#include "game/ColourVision.h"
#include "game/FigureFactory.h"
#include "game/FigureObject.h"
#include "game/LevelAssets.h"
#include "platform/Log.h"
#include "profile/GameOptions.h"
#include "shop/PopitSkin.h"
#include "support/TestWorld.h"

namespace {

using namespace kelvano;

const LevelConfig& Shipped() {
  static const LevelConfig config = [] {
    auto figures = LoadFigureSet(kFiguresAsset);
    auto levels = figures ? LoadLevelConfig(kLevelListAsset, *figures) : std::nullopt;
    return levels ? *levels : LevelConfig{};
  }();
  return config;
}

std::string Hex(const FigureData& f) { return HexColour(FigureColour(f)); }

TEST(ColourSymbolsTest, EveryShippedColourHasASymbolOfItsOwnWithinItsLevel) {
  testing_support::TestWorld world;
  const ColourSymbols& table = ColourSymbols::Shipped();
  ASSERT_FALSE(table.Empty());
  ASSERT_EQ(Shipped().LevelsData().size(), 227u);
  std::set<std::string> used;
  for (const LevelData& level : Shipped().LevelsData()) {
    std::map<std::string, std::string> colourOfSymbol;
    for (const FigureData& f : level._modelLevel._baseFigures) {
      const auto symbol = table.Listed(Hex(f));
      ASSERT_TRUE(symbol) << level._file << ": " << Hex(f) << " has no symbol";
      used.insert(*symbol);
      const auto [at, added] = colourOfSymbol.emplace(*symbol, Hex(f));
      EXPECT_TRUE(added || at->second == Hex(f))
          << level._file << ": " << Hex(f) << " and " << at->second << " share the " << *symbol;
    }
  }
  EXPECT_EQ(used.size(), BubbleSymbolNames().size()) << "every symbol drawn is one the table uses";
}

// The raised colour a figure's bubbles are drawn in, and its symbol, as built.
struct Built {
  glm::vec4 bubble;
  std::string symbol;
  int marked = 0;  // bubble looks that carry the symbol
};

Built Build(const FigureData& data, const PopitSkin& skin) {
  FigureStyle style;
  style._bubbleSkin = [&skin](PopitColor& raised, PopitColor& flat) { skin.Dress(raised, flat); };
  FigureObject& figure = BuildFigure(data, style, nullptr);
  Built out{figure.BubbleItem()._onPopitColor.BaseColor(),
            figure.gameObject().GetComponent<BubbleSymbolLook>()->_symbol};
  for (auto* r : figure.gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
    out.marked += !r->symbol.empty();
  return out;
}

TEST(ColourSymbolsTest, AColourKeepsItsSymbolInTwoLevelsAndTwoSkins) {
  testing_support::TestWorld world;
  GameOptions::SetColourSymbols(true);
  // A colour that two levels use.
  std::map<std::string, std::vector<const FigureData*>> byColour;
  std::map<std::string, std::set<std::string>> levelsOf;
  for (const LevelData& level : Shipped().LevelsData())
    for (const FigureData& f : level._modelLevel._baseFigures)
      if (levelsOf[Hex(f)].insert(level._file).second) byColour[Hex(f)].push_back(&f);
  const auto shared = std::find_if(byColour.begin(), byColour.end(), [](const auto& e) { return e.second.size() > 1; });
  ASSERT_NE(shared, byColour.end());
  const PopitSkin& classic = DefaultPopitSkin();
  const PopitSkin& gold = *FindPopitSkin(TypeObjectEnum::Popit4);
  const Built a = Build(*shared->second[0], classic);
  const Built b = Build(*shared->second[1], gold);
  EXPECT_NE(a.bubble, b.bubble) << "the skin dressed the bubbles";
  EXPECT_FALSE(a.symbol.empty());
  EXPECT_EQ(a.symbol, b.symbol) << shared->first;
  // Both sides of every bubble, raised and flat.
  EXPECT_EQ(a.marked, 4 * shared->second[0]->BubbleCount());
  EXPECT_EQ(b.marked, 4 * shared->second[1]->BubbleCount());
}

TEST(ColourSymbolsTest, AnUnlistedColourBorrowsTheSymbolOfTheNearestListedOne) {
  auto table =
      ColourSymbols::Parse(R"({"_symbols": {"FFD23F": "star", "2F6BFF": "plus", "E23B4E": "heart"}})", "t.json");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->SymbolFor({1.0f, 0.824f, 0.247f}), "star");  // listed
  EXPECT_EQ(table->SymbolFor({1.0f, 0.85f, 0.3f}), "star");     // a paler yellow
  EXPECT_EQ(table->SymbolFor({0.2f, 0.4f, 0.95f}), "plus");     // a deeper blue
  EXPECT_EQ(table->SymbolFor({0.8f, 0.2f, 0.3f}), "heart");
  EXPECT_EQ(ColourSymbols().SymbolFor({1, 1, 1}), "") << "an empty table marks nothing";
}

TEST(ColourSymbolsTest, AMalformedTableIsOneErrorLine) {
  const char* cases[] = {
      "{",
      R"({"symbols": {}})",
      R"({"_symbols": ["star"]})",
      R"({"_symbols": {"ffd23f": "star"}})",
      R"({"_symbols": {"FFD23": "star"}})",
      R"({"_symbols": {"FFD23F": "moon"}})",
      R"({"_symbols": {"FFD23F": 3}})",
  };
  for (const char* text : cases) {
    engine::LogCapture log;
    EXPECT_FALSE(ColourSymbols::Parse(text, kColourSymbolsAsset)) << text;
    ASSERT_EQ(log.Lines().size(), 1u) << text;
    EXPECT_TRUE(log.Contains("Malformed asset \"ColourSymbols.json\"")) << log.Lines()[0].text;
  }
}

}  // namespace
