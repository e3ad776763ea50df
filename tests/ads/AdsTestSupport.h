#pragma once
// A headless run with the advertising objects as the game scene makes them:
// the profile store and game manager, then one object carrying the ad
// controller and the rewarded-video controller, on a scriptable fake SDK.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdmobController.h"
#include "ads/AdmobRewardedAds.h"
#include "core/GameManager.h"
#include "core/RuntimeConsoleConfig.h"
#include "doubles/ScopedFakeServices.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "platform/Time.h"
#include "profile/DataManager.h"
#include "profile/DefaultProfile.h"
#include "support/TestWorld.h"

namespace ads_test {

inline constexpr const char* kBannerUnit = "unit/banner";
inline constexpr const char* kInterUnit = "unit/inter";
inline constexpr const char* kStartUnit = "unit/start";
inline constexpr const char* kRewardUnit = "unit/reward";
inline constexpr const char* kAppKey = "0123456789abcdef0123456789abcdef";

struct AdsOptions {
  float step = 0.25f;            // exact in binary, so game times add up exactly
  bool runtimeDisableAds = false;
  bool profileAdsOff = false;    // the profile's flag, set (without the relay) once the ads are up
  engine::FakeLoadResult loads = engine::FakeLoadResult::Succeed;
  bool rewarded = true;
};

class AdsTest : public ::testing::Test {
 protected:
  ~AdsTest() override { world_.reset(); }

  // The settings of every run this fixture starts, made on its fresh engine.
  virtual void StartRun() { engine::Application::SetPersistentDataPath(dir_.path()); }

  // Builds the scene and runs the controller's start-up (reserve, end of
  // frame: SDK up, next frame: ads requested, next frame: rewarded set up).
  void Launch(AdsOptions options = {}) {
    options_ = options;
    fakes_.Ads().SetLoadResult(options.loads);
    world_.reset();  // one engine at a time
    world_ = std::make_unique<testing_support::TestWorld>(options.step);
    StartRun();
    world_->LoadScene("ads", [this](engine::Scene&) { Build(); });
    world_->Step(4);
    if (options.profileAdsOff) kelvano::DataManager::Instance().PlayerData().adsDisabled = true;
  }

  testing_support::TestWorld& world() { return *world_; }
  kelvano::AdmobController& controller() { return *kelvano::AdmobController::Instance(); }
  kelvano::AdmobRewardedAds& rewarded() { return *rewarded_; }
  engine::FakeAdsSdk& sdk() { return fakes_.Ads(); }
  std::shared_ptr<engine::FakeInterstitialAd> Inter() { return sdk().LastInterstitial(kInterUnit); }
  std::shared_ptr<engine::FakeInterstitialAd> StartAd() { return sdk().LastInterstitial(kStartUnit); }
  std::shared_ptr<engine::FakeRewardedAd> Rewarded() { return sdk().LastRewarded(); }

  // Lines written exactly so.
  int Lines(const std::string& text) {
    int n = 0;
    for (const auto& line : world().log().Lines())
      if (line.text == text) ++n;
    return n;
  }
  int LinesStartingWith(const std::string& prefix) {
    int n = 0;
    for (const auto& line : world().log().Lines())
      if (line.text.starts_with(prefix)) ++n;
    return n;
  }

  // Heights the controller announced since the scene was built.
  std::vector<float> heights_;
  engine::ScopedFakeServices fakes_;

 private:
  void Build() {
    kelvano::DataManager::Instance().Init("MainProfile", false, kelvano::DefaultProfile{}, "EN");
    kelvano::RuntimeConsoleConfig config = kelvano::RuntimeConsoleConfig::AllOff();
    config.DisableAds = options_.runtimeDisableAds;
    kelvano::GameManager::Instance().Init(true, kelvano::StateGameEnum::Menu, {}, 1.0f, config);

    engine::GameObject& o = engine::GameObject::Create("AdmobController", nullptr, false);
    auto& c = o.AddComponent<kelvano::AdmobController>();
    c._timeBetweenAds = 30.0f;
    c._adnroidIds = {kBannerUnit, kInterUnit, kStartUnit, kRewardUnit};
    c._testDeviceIds = {"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"};
    c._mediationAppKey = kAppKey;
    heightConnection_ = c.OnSetAdBannerHeight.Connect([this](float h) { heights_.push_back(h); });
    if (options_.rewarded) {
      rewarded_ = &o.AddComponent<kelvano::AdmobRewardedAds>();
      rewarded_->_msgSkipped = "message_video_skipped";
      rewarded_->_msgError = "message_video_failed";
    }
    o.SetActive(true);
  }

  testing_support::TempDir dir_;
  AdsOptions options_;
  std::unique_ptr<testing_support::TestWorld> world_;
  kelvano::AdmobRewardedAds* rewarded_ = nullptr;
  engine::Connection heightConnection_;
};

}  // namespace ads_test
