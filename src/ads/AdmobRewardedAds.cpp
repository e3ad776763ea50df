#include "ads/AdmobRewardedAds.h"

#include "localization/DLocalizationManager.h"
#include "platform/Engine.h"
#include "platform/services/Services.h"

namespace kelvano {

engine::Ref<AdmobRewardedAds> AdmobRewardedAds::_instance;

AdmobRewardedAds* AdmobRewardedAds::Instance() {
  if (AdmobRewardedAds* held = _instance.get()) return held;
  engine::Engine* e = engine::Engine::Current();
  _instance = e ? e->FindObjectOfType<AdmobRewardedAds>() : nullptr;
  return _instance.get();
}

void AdmobRewardedAds::ShowRewardedVideo(std::function<void()> onAnyResult, std::function<void()>,
                                         std::function<void()> onFailed, std::function<void()>) {
  // Nothing is loaded, so the result is known now and no request stays pending.
  if (onAnyResult) onAnyResult();
  if (!_msgError.empty())
    engine::Services::Toast().Show(DLocalizationManager::Instance().GetLocalText(_msgError));
  if (onFailed) onFailed();
}

}  // namespace kelvano
