// The skin shop's prices.
#include "fuzz/FuzzSupport.h"
#include "shop/ShopConfig.h"

// Parses the input as shop prices and drops the result; nothing looks anything up.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  kelvano::ShopConfig::Parse(fuzzing::Bytes(data, size), kelvano::ShopConfig::kAssetName);
  return 0;
}
