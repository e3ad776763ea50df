/*
 * Loads the table of colours and symbols and looks symbols up in it. Parse checks the JSON and
 * stores each colour with its Lab value, and Shipped keeps the parsed table for the run. SymbolFor
 * first tries the exact hex text and then falls back to the smallest CIEDE2000 difference.
 */
#include "game/ColourSymbols.h"

#include <algorithm>
#include <cctype>

#include "game/ColourVision.h"
#include "platform/Assets.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/RunContext.h"

namespace kelvano {
namespace {

// Lower case is refused because Listed compares text exactly and HexColour writes capitals.
bool IsHexColour(const std::string& text) {
  return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
         });
}

// Expects text that passed IsHexColour, since std::stoi throws when it finds no digits. "FF8000"
// gives 1.0, 0.502 and 0.
glm::dvec3 FromHex(const std::string& hex) {
  auto channel = [&](std::size_t at) { return std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0; };
  return {channel(0), channel(2), channel(4)};
}

// The table of the run, read on first need.
struct ShippedSymbols {
  bool read = false;
  ColourSymbols table;
};

}  // namespace

const std::vector<std::string_view>& BubbleSymbolNames() {
  static const std::vector<std::string_view> names = {"heart", "triangle", "star", "square", "diamond", "ring",
                                                      "plus",  "cross",    "dot",  "bar",    "chevron", "hourglass"};
  return names;
}

std::optional<ColourSymbols> ColourSymbols::Parse(std::string_view text, const std::string& file) {
  engine::JsonReader r(engine::Assets::MalformedText(file, ""));
  // One bad entry discards the whole table, so callers never get a partly filled one.
  auto fail = [&](const std::string& what) -> std::optional<ColourSymbols> {
    r.Fail(what);
    engine::Log::Error(r.Error());
    return std::nullopt;
  };
  const auto doc = r.ParseObject(text);
  const nlohmann::json* symbols = doc ? r.Field(*doc, "_symbols", "_symbols") : nullptr;
  if (symbols && !symbols->is_object()) r.FailField("_symbols", "must be an object of colours and their symbols");
  // Has to come before the loop, which dereferences symbols.
  if (r.Failed()) {
    engine::Log::Error(r.Error());
    return std::nullopt;
  }
  const auto& names = BubbleSymbolNames();
  ColourSymbols table;
  for (const auto& [hex, symbol] : symbols->items()) {
    if (!IsHexColour(hex)) return fail("colour \"" + hex + "\" is not RRGGBB in capitals");
    if (!symbol.is_string() || std::find(names.begin(), names.end(), symbol.get<std::string>()) == names.end())
      return fail("colour \"" + hex + "\" has " + engine::JsonPreview(symbol) + ", not a symbol");
    // The Lab value is computed once here, so a nearest-colour search converts only the colour it
    // is asked about.
    table._entries.push_back({hex, SrgbToLab(FromHex(hex)), symbol.get<std::string>()});
  }
  return table;
}

const ColourSymbols& ColourSymbols::Shipped() {
  ShippedSymbols& kept = engine::RunContext::Current().Keep<ShippedSymbols>();
  if (!kept.read) {
    // Set before the read, so a missing or malformed asset is not read and logged again on every
    // call.
    kept.read = true;
    if (auto text = engine::Assets::ReadText(kColourSymbolsAsset))
      if (auto table = Parse(*text, kColourSymbolsAsset)) kept.table = std::move(*table);
  }
  return kept.table;
}

std::optional<std::string> ColourSymbols::Listed(const std::string& hex) const {
  for (const Entry& e : _entries)
    if (e.hex == hex) return e.symbol;
  return std::nullopt;
}

std::string ColourSymbols::SymbolFor(const glm::vec3& colour) const {
  const glm::dvec3 srgb(colour);
  if (auto exact = Listed(HexColour(srgb))) return *exact;
  const glm::dvec3 lab = SrgbToLab(srgb);
  const Entry* best = nullptr;
  double bestDifference = 0;
  for (const Entry& e : _entries) {
    const double d = DeltaE2000(lab, e.lab);
    // The first entry is taken whatever its distance; on a tie the earlier entry stays.
    if (!best || d < bestDifference) {
      best = &e;
      bestDifference = d;
    }
  }
  return best ? best->symbol : std::string();
}

}  // namespace kelvano
