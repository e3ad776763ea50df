#include "profile/AdmobStaticData.h"

#include "core/GameManager.h"
#include "profile/DataManager.h"

namespace kelvano {

bool AdmobStaticData::AdsDisabled() {
  if (GameManager::IsAwake() && GameManager::Instance().RuntimeConfig().DisableAds) return true;
  return DataManager::IsAwake() && DataManager::Instance().IsAdsDisabled();
}

ListenerList<IDisableAdsListener>& AdmobStaticData::Listeners() {
  static ListenerList<IDisableAdsListener> listeners;
  return listeners;
}

void AdmobStaticData::AddIDisableAdsListener(IDisableAdsListener* listener) { Listeners().Add(listener); }

void AdmobStaticData::RemoveIDisableAdsListener(IDisableAdsListener* listener) { Listeners().Remove(listener); }

void AdmobStaticData::DisableAds() {
  Listeners().Notify([](IDisableAdsListener& l) { l.OnAdsDisabled(); });
}

}  // namespace kelvano
