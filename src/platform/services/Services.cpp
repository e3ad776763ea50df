/*
 * Keeps one atomic pointer per service and resolves it on each read: an installed object if there
 * is one, else a built-in created on first need. The getters and setters only forward to their
 * slot. A reference obtained before a swap still names the old object, so callers should fetch the
 * service again rather than store it.
 */
#include "platform/services/Services.h"

#include <atomic>

#include "platform/services/NullServices.h"

namespace engine {
namespace {
// The built-ins outlive every installed service; they are never destroyed, so a
// late read from another thread at exit still finds something to talk to.
template <class Interface, class Builtin>
struct Slot {
  // Null means nothing is installed. The slot is constant-initialised, so it can be used even
  // while other globals are still being constructed.
  std::atomic<Interface*> current{nullptr};

  Interface& Get() {
    // Acquire pairs with the release in Set: a thread that sees the new pointer also sees the
    // object as it was fully built before installation.
    Interface* p = current.load(std::memory_order_acquire);
    return p ? *p : Fallback();
  }
  void Set(Interface* p) { current.store(p, std::memory_order_release); }

  static Interface& Fallback() {
    // Created once, even when several threads get here together. Putting nullptr back returns this
    // same object, with the state it had gathered.
    static Interface* builtin = new Builtin();
    return *builtin;
  }
};

Slot<IAudioService, NullAudioService> audio;
Slot<IHapticsService, NullHapticsService> haptics;
Slot<IToastService, NullToastService> toast;
Slot<IAdsSdk, NullAdsSdk> ads;
Slot<IAnalyticsSdk, NullAnalyticsSdk> analytics;
Slot<IAppEventsSdk, NullAppEventsSdk> appEvents;
Slot<INotificationService, NullNotificationService> notifications;
Slot<IUrlOpener, NullUrlOpener> urlOpener;
Slot<IShareService, NullShareService> share;
}  // namespace

IAudioService& Services::Audio() { return audio.Get(); }
IHapticsService& Services::Haptics() { return haptics.Get(); }
IToastService& Services::Toast() { return toast.Get(); }
IAdsSdk& Services::Ads() { return ads.Get(); }
IAnalyticsSdk& Services::Analytics() { return analytics.Get(); }
IAppEventsSdk& Services::AppEvents() { return appEvents.Get(); }
INotificationService& Services::Notifications() { return notifications.Get(); }
IUrlOpener& Services::UrlOpener() { return urlOpener.Get(); }
IShareService& Services::Share() { return share.Get(); }

void Services::SetAudio(IAudioService* service) { audio.Set(service); }
void Services::SetHaptics(IHapticsService* service) { haptics.Set(service); }
void Services::SetToast(IToastService* service) { toast.Set(service); }
void Services::SetAds(IAdsSdk* sdk) { ads.Set(sdk); }
void Services::SetAnalytics(IAnalyticsSdk* sdk) { analytics.Set(sdk); }
void Services::SetAppEvents(IAppEventsSdk* sdk) { appEvents.Set(sdk); }
void Services::SetNotifications(INotificationService* service) { notifications.Set(service); }
void Services::SetUrlOpener(IUrlOpener* opener) { urlOpener.Set(opener); }
void Services::SetShare(IShareService* service) { share.Set(service); }

}  // namespace engine
