#pragma once
// The symbol each figure colour carries on its bubbles when the player asks
// for colour by symbol: one simple shape per colour, so a player who cannot
// tell two colours apart can tell their figures apart by shape.
//
// A colour's symbol is keyed by the colour as the level authors it (the raised
// bubbles' base, "RRGGBB"), before any skin dresses it, so the same colour has
// the same symbol in every level and every skin. The table is an asset,
// "ColourSymbols.json", made so that the colours of any one shipped level all
// have different symbols and each colour leans to a shape of its family (reds
// a heart, yellows a star, greens a square, ...). A colour the table does not
// know (a level made from a new picture) takes the symbol of the table's
// colour that looks closest to it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

namespace kelvano {

inline constexpr const char* kColourSymbolsAsset = "ColourSymbols.json";

// Every symbol the bubbles can carry, as the renderer names them.
const std::vector<std::string_view>& BubbleSymbolNames();

class ColourSymbols {
 public:
  // Reads the table; a malformed file gives its one error line and nothing.
  static std::optional<ColourSymbols> Parse(std::string_view text, const std::string& file);
  // The shipped table, read once per run; empty when the asset is missing or
  // malformed (the error line names it), and every colour then has no symbol.
  static const ColourSymbols& Shipped();

  // The symbol of an authored colour (0..1 sRGB); empty only for an empty table.
  std::string SymbolFor(const glm::vec3& colour) const;
  // The symbol written for exactly this colour, or nothing.
  std::optional<std::string> Listed(const std::string& hex) const;
  bool Empty() const { return _entries.empty(); }

 private:
  struct Entry {
    std::string hex;
    glm::dvec3 lab{0.0};
    std::string symbol;
  };
  std::vector<Entry> _entries;
};

}  // namespace kelvano
