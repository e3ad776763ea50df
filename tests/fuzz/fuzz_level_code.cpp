// A share code as a link or a paste brings it: read field by field, and what
// reads must write back to itself and make a level or a refusal, never a crash.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/PlayerLevelCode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  const std::string text = fuzzing::Bytes(data, size);
  kelvano::CodeFault fault = kelvano::CodeFault::None;
  const std::optional<kelvano::Drawing> drawing = kelvano::DecodeLevelCode(text, &fault);
  if (!drawing) {
    if (fault == kelvano::CodeFault::None) std::abort();  // a refusal always says why
    return 0;
  }
  // One drawing, one code: what was read writes the code that reads it again.
  const std::string code = kelvano::EncodeLevelCode(*drawing);
  const std::optional<kelvano::Drawing> again = kelvano::DecodeLevelCode(code);
  if (!again || !(*again == *drawing) || code.size() > kelvano::kMaxCodeChars) std::abort();
  const kelvano::LevelGenResult made = kelvano::MakePlayerLevel(*drawing);
  if (made.Made() == (made._fault != kelvano::LevelGenFault::None)) std::abort();
  for (const auto& [row, column] : made._faultCells)
    if (row < 0 || row >= kelvano::kDrawRows || column < 0 || column >= kelvano::kDrawColumns) std::abort();
  return 0;
}
