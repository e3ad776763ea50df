// The object catalogue.
#include "fuzz/FuzzSupport.h"
#include "profile/ObjectConfig.h"

// Parses the input as an object catalogue and, if it holds any entries, looks up the first one by
// its type.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  std::optional<kelvano::ObjectConfig> config =
      kelvano::ObjectConfig::Parse(fuzzing::Bytes(data, size), kelvano::ObjectConfig::kAssetName);
  if (config && !config->ObjectData().empty()) config->Find(config->ObjectData().front().TypeObject());
  return 0;
}
