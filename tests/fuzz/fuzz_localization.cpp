// A text table (the game's and the policy gate's have the same format), built
// for each language the game knows and then read the ways the game reads it.
#include "fuzz/FuzzSupport.h"
#include "localization/LocalizationTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  static const std::vector<std::string> codes = {"EN", "RU", "CN", "JP", "DE", "PT"};
  const std::string text = fuzzing::Bytes(data, size);
  // The first byte picks the language, so each one gets its share of inputs.
  std::string language = codes[size ? data[0] % codes.size() : 0];
  kelvano::LocalizationTable table;
  table.Build(text, codes, language, "Localization");
  for (int i = -1; i <= table.KeysTotal(); ++i) table.GetLocalText(i);
  table.Find(kelvano::LocalizationTable::Key("level_label"));
  std::vector<std::string> parts = table.extraKeys();
  parts.insert(parts.begin(), "main_text");
  (void)kelvano::LocalizationTable::Key(parts).ToString();
  table.Find(kelvano::LocalizationTable::Key(parts));
  return 0;
}
