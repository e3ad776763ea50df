#pragma once
// The application's advertising controller: one per process, made with the
// game scene and kept across every scene change.
//
// For now it carries only what the menu needs: the start-interstitial flag and
// the request to show an interstitial. It loads no ad yet, so a request shows
// nothing; it writes one debug line so a desktop run shows what was asked.
#include "platform/Object.h"

namespace kelvano {

enum class InterstitialType : int {
  Interstitial = 0,       // the regular, paced interstitial
  InterstitialStart = 1,  // the one shown when the menu first opens in a run
};

class AdmobController : public engine::Component {
 public:
  // The controller, or null before one exists.
  static AdmobController* Instance();

  // No part of the game reads it.
  bool IsFirstStart = false;
  // The menu has made its start-interstitial decision in this run.
  bool IsStartShow = false;

  void Awake() override;
  void Start() override;

  void Show(InterstitialType interType);

 private:
  static engine::Ref<AdmobController> _instance;
  InterstitialType _currentInterstitialType = InterstitialType::Interstitial;
};

}  // namespace kelvano
