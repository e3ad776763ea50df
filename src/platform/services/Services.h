#pragma once
// Where game code finds the platform services. At start every slot holds a
// silent built-in (NullServices.h), so the game runs headless; a platform
// installs its real implementations at start-up, and tests install the fakes
// of tests/doubles (ScopedFakeServices), which the game never links. Installed
// objects are not owned: whoever installs one keeps it alive until it is
// replaced. Reading and installing are thread-safe (the analytics continuation
// reads from another thread).
#include "platform/services/AdsSdk.h"
#include "platform/services/AnalyticsSdk.h"
#include "platform/services/AudioService.h"
#include "platform/services/HapticsService.h"
#include "platform/services/NotificationService.h"
#include "platform/services/ShareService.h"
#include "platform/services/ToastService.h"
#include "platform/services/UrlOpener.h"

namespace engine {

class Services {
 public:
  static IAudioService& Audio();                                // Sound effects and music
  static IHapticsService& Haptics();                            // Vibration and haptic pulses
  static IToastService& Toast();                                // Short texts over the game
  static IAdsSdk& Ads();                                        // Advertising SDK
  static IAnalyticsSdk& Analytics();                            // Event analytics SDK
  static IAppEventsSdk& AppEvents();                            // App-events SDK
  static INotificationService& Notifications();                 // Local notifications
  static IUrlOpener& UrlOpener();                               // The system's browser
  static IShareService& Share();                                // Share sheet or clipboard

  static void SetAudio(IAudioService* service);                 // nullptr puts the built-in back
  static void SetHaptics(IHapticsService* service);
  static void SetToast(IToastService* service);
  static void SetAds(IAdsSdk* sdk);
  static void SetAnalytics(IAnalyticsSdk* sdk);
  static void SetAppEvents(IAppEventsSdk* sdk);
  static void SetNotifications(INotificationService* service);
  static void SetUrlOpener(IUrlOpener* opener);
  static void SetShare(IShareService* service);
};

}  // namespace engine
