#pragma once
// Whether advertisements are off, and the relay that tells the advertising
// side the moment the player turns them off.
#include "core/ListenerList.h"

namespace kelvano {

class IDisableAdsListener {
 public:
  virtual ~IDisableAdsListener() = default;
  virtual void OnAdsDisabled() = 0;
};

class AdmobStaticData {
 public:
  // True when the runtime configuration's DisableAds switch is on, otherwise
  // the profile's ads-disabled flag. Creates no manager to answer.
  static bool AdsDisabled();

  // Non-owning; adding twice keeps one entry, removing an absent one is fine.
  static void AddIDisableAdsListener(IDisableAdsListener* listener);
  static void RemoveIDisableAdsListener(IDisableAdsListener* listener);
  // Calls OnAdsDisabled on every listener, in the order they were added. The
  // profile store calls it when it sets its ads-disabled flag.
  static void DisableAds();

 private:
  static ListenerList<IDisableAdsListener>& Listeners();
};

}  // namespace kelvano
