/*
 * Saves the installed services as plain pointers, points Services at the guard's own members, and
 * swaps the saved ones back in the destructor, whose body runs while those members still exist.
 */
#include "doubles/ScopedFakeServices.h"

#include "platform/MainThreadQueue.h"

namespace engine {

ScopedFakeServices::ScopedFakeServices()
    : previousAudio_(&Services::Audio()),
      previousHaptics_(&Services::Haptics()),
      previousToast_(&Services::Toast()),
      previousAds_(&Services::Ads()),
      previousAnalytics_(&Services::Analytics()),
      previousAppEvents_(&Services::AppEvents()),
      previousNotifications_(&Services::Notifications()),
      previousUrlOpener_(&Services::UrlOpener()) {
  MainThreadQueue::Clear();
  // The earlier services were read in the initializer list; from here on the getters would hand
  // back the fakes instead.
  Services::SetAudio(&audio_);
  Services::SetHaptics(&haptics_);
  Services::SetToast(&toast_);
  Services::SetAds(&ads_);
  Services::SetAnalytics(&analytics_);
  Services::SetAppEvents(&appEvents_);
  Services::SetNotifications(&notifications_);
  Services::SetUrlOpener(&urlOpener_);
}

ScopedFakeServices::~ScopedFakeServices() {
  // Posted reports may point into the fakes that are about to go.
  MainThreadQueue::Clear();
  // The saved pointers are not owned: the earlier services must outlive this guard, and nested
  // guards must end innermost first.
  Services::SetAudio(previousAudio_);
  Services::SetHaptics(previousHaptics_);
  Services::SetToast(previousToast_);
  Services::SetAds(previousAds_);
  Services::SetAnalytics(previousAnalytics_);
  Services::SetAppEvents(previousAppEvents_);
  Services::SetNotifications(previousNotifications_);
  Services::SetUrlOpener(previousUrlOpener_);
}

}  // namespace engine
