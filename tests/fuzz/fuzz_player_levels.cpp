// The My levels file as the disk holds it, whatever it holds: a list of
// clean entries or a refusal, and a list that writes back to itself.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/PlayerLevels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  std::string error;
  const auto levels = kelvano::DecodePlayerLevels(fuzzing::Bytes(data, size), &error);
  if (!levels) return 0;
  if (static_cast<int>(levels->size()) > kelvano::PlayerLevels::kMaxLevels) std::abort();
  const auto again = kelvano::DecodePlayerLevels(kelvano::EncodePlayerLevels(*levels), &error);
  if (!again || *again != *levels) std::abort();
  return 0;
}
