// Building the game's text table from its XML, and one lookup by key.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "localization/LocalizationTable.h"
#include "platform/Assets.h"
#include "platform/Log.h"

namespace {

using kelvano::LocalizationTable;

const std::vector<std::string> kCodes{"EN", "RU", "CN", "JP", "DE", "PT"};

const std::string& ShippedTable() {
  static const std::string text =
      engine::Assets::ReadFile(std::string(KELVANO_SOURCE_ASSETS) + "/Localization.xml").value_or("");
  return text;
}

void BM_BuildShippedTable(benchmark::State& state) {
  const std::string& xml = ShippedTable();
  for (auto _ : state) {
    LocalizationTable table;
    std::string language = "RU";
    table.Build(xml, kCodes, language, "Localization.xml");
    benchmark::DoNotOptimize(table.KeysTotal());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(xml.size()));
}
BENCHMARK(BM_BuildShippedTable)->Unit(benchmark::kMicrosecond);

// A lookup as the screens make it: a key made from the string, one probe,
// the text copied out.
void BM_LookupOneKey(benchmark::State& state) {
  LocalizationTable table;
  std::string language = "RU";
  table.Build(ShippedTable(), kCodes, language, "Localization.xml");
  const std::string key = "message_not_enough_money";
  for (auto _ : state) {
    std::string text = table.GetLocalText(LocalizationTable::Key(key));
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_LookupOneKey);

}  // namespace
