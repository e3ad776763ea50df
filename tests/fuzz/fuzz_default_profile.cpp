// The default profile asset a fresh player starts from, with the catalogue it names.
#include "fuzz/FuzzSupport.h"
#include "profile/DefaultProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  std::optional<kelvano::DefaultProfile> profile =
      kelvano::DefaultProfile::Parse(fuzzing::Bytes(data, size), kelvano::DefaultProfile::kAssetName);
  if (profile) {
    profile->AddAllObject();
    (void)profile->ToJson().dump();
  }
  return 0;
}
