/*
 * Runs the game's ad controller on the desktop ad SDK and saves pictures of the banner, the test
 * panel and a rewarded call for viewing by eye. Short sleeps between frames give the SDK's thread
 * time to report.
 */
#include <gtest/gtest.h>
#include <chrono>
#include <thread>
#include "ads/AdsTestSupport.h"
#include "ads/TestAdmobController.h"
#include "platform/services/DesktopAdsSdk.h"
namespace ads_test {
TEST_F(AdsTest, ScratchPng) {
  engine::DesktopAdsConfig c; c.loadDelaySeconds = 0; c.rewardedSeconds = 5;
  engine::InstalledDesktopAds ads(c);
  Launch();
  for (int i = 0; i < 50; ++i) { world().Step(); std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
  world().SavePng("/tmp/ads_banner.png");
  auto& panel = controller().gameObject().AddComponent<kelvano::TestAdmobController>();
  panel.SetPanelVisible(true);
  world().Step(2);
  world().SavePng("/tmp/ads_panel.png");
  panel.SetPanelVisible(false);
  panel.ShowReward();
  for (int i = 0; i < 8; ++i) { world().Step(); std::this_thread::sleep_for(std::chrono::milliseconds(2)); }
  world().SavePng("/tmp/ads_rewarded.png");
}
}
