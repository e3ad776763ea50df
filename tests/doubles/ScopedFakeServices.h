#pragma once
// Installs a fresh fake of every service for the life of the guard and puts back
// whatever was installed before (guards nest). Also empties MainThreadQueue on
// both ends, so reports posted by one test never run in the next.
//
//   engine::ScopedFakeServices fakes;
//   ... play ...
//   EXPECT_EQ(fakes.Audio().StartedClips(), (std::vector<std::string>{"rotate"}));
#include "doubles/FakeAdsSdk.h"
#include "doubles/FakeAudioService.h"
#include "doubles/FakeServices.h"
#include "platform/services/Services.h"

namespace engine {

class ScopedFakeServices {
 public:
  ScopedFakeServices();
  ~ScopedFakeServices();
  ScopedFakeServices(const ScopedFakeServices&) = delete;
  ScopedFakeServices& operator=(const ScopedFakeServices&) = delete;

  FakeAudioService& Audio() { return audio_; }
  FakeHapticsService& Haptics() { return haptics_; }
  FakeToastService& Toast() { return toast_; }
  FakeAdsSdk& Ads() { return ads_; }
  FakeAnalyticsSdk& Analytics() { return analytics_; }
  FakeAppEventsSdk& AppEvents() { return appEvents_; }
  FakeNotificationService& Notifications() { return notifications_; }
  FakeUrlOpener& UrlOpener() { return urlOpener_; }

 private:
  FakeAudioService audio_;
  FakeHapticsService haptics_;
  FakeToastService toast_;
  FakeAdsSdk ads_;
  FakeAnalyticsSdk analytics_;
  FakeAppEventsSdk appEvents_;
  FakeNotificationService notifications_;
  FakeUrlOpener urlOpener_;

  IAudioService* previousAudio_;
  IHapticsService* previousHaptics_;
  IToastService* previousToast_;
  IAdsSdk* previousAds_;
  IAnalyticsSdk* previousAnalytics_;
  IAppEventsSdk* previousAppEvents_;
  INotificationService* previousNotifications_;
  IUrlOpener* previousUrlOpener_;
};

}  // namespace engine
