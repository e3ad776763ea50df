// The developer switches shipped with the build.
#include "core/RuntimeConsoleConfig.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  kelvano::RuntimeConsoleConfig::Parse(fuzzing::Bytes(data, size), kelvano::RuntimeConsoleConfig::kAssetName);
  return 0;
}
