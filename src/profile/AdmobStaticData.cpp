/*
 * Answers whether advertisements are off by asking two managers, and relays the switch-off to
 * listeners kept per run.
 */
#include "profile/AdmobStaticData.h"

#include "core/GameManager.h"
#include "platform/RunContext.h"
#include "profile/DataManager.h"

namespace kelvano {

bool AdmobStaticData::AdsDisabled() {
  if (GameManager::IsAwake() && GameManager::Instance().RuntimeConfig().DisableAds) return true;
  // With the switch off the profile's flag decides; when neither manager is awake the answer is
  // false.
  return DataManager::IsAwake() && DataManager::Instance().IsAdsDisabled();
}

ListenerList<IDisableAdsListener>& AdmobStaticData::Listeners() {
  // The run's: a listener of an ended run is never notified by the next.
  struct Listening {
    ListenerList<IDisableAdsListener> list;
  };
  return engine::RunContext::Current().Keep<Listening>().list;
}

void AdmobStaticData::AddIDisableAdsListener(IDisableAdsListener* listener) { Listeners().Add(listener); }

void AdmobStaticData::RemoveIDisableAdsListener(IDisableAdsListener* listener) { Listeners().Remove(listener); }

void AdmobStaticData::DisableAds() {
  // Sets no flag itself: DataManager sets its own before calling, so listeners already read
  // AdsDisabled as true.
  Listeners().Notify([](IDisableAdsListener& l) { l.OnAdsDisabled(); });
}

}  // namespace kelvano
