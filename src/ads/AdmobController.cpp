#include "ads/AdmobController.h"

#include "platform/Log.h"

namespace kelvano {

engine::Ref<AdmobController> AdmobController::_instance;

AdmobController* AdmobController::Instance() { return _instance.get(); }

void AdmobController::Awake() {
  // A later game scene brings its own controller; the first one stays in charge.
  if (_instance && _instance.get() != this) {
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  _instance = this;
  engine::GameObject::DontDestroyOnLoad(&gameObject());
}

void AdmobController::Start() {
  if (_instance.get() != this) engine::GameObject::Destroy(&gameObject());
}

void AdmobController::Show(InterstitialType interType) {
  _currentInterstitialType = interType;
  engine::Log::Debug(interType == InterstitialType::InterstitialStart ? "ADS: interstitial asked for: InterstitialStart"
                                                                      : "ADS: interstitial asked for: Interstitial");
}

}  // namespace kelvano
