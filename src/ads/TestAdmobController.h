#pragma once
// A development panel for trying the advertisements by hand: the regular and
// the start interstitial through the controller (so pacing applies), and a
// rewarded video whose outcome is written to the log. Added only in
// development builds; F8 shows and hides it.
#include "platform/Input.h"
#include "platform/Object.h"

namespace kelvano {

class TestAdmobController : public engine::Component {
 public:
  static constexpr engine::Key kToggleKey = engine::Key::F8;

  void ShowAds();
  void ShowAdsStart();
  void ShowReward();

  bool PanelVisible() const;
  void SetPanelVisible(bool visible);

  void Update() override;

 private:
  void BuildPanel();

  engine::Ref<engine::GameObject> _panel;
};

}  // namespace kelvano
