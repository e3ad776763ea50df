// The advertising configuration: the game's part and the desktop SDK's section.
#include "ads/AdsSettings.h"
#include "fuzz/FuzzSupport.h"
#include "platform/services/DesktopAdsSdk.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Init();
  const std::string text = fuzzing::Bytes(data, size);
  kelvano::AdsSettings::Parse(text);
  const engine::DesktopAdsConfig desktop = engine::DesktopAdsConfig::Parse(text);
  engine::DesktopAdsSdk::BannerPixels(desktop.bannerDp, 160.0f);
  return 0;
}
