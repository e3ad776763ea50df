#pragma once
// The privacy-policy gate: asks once for acceptance, stores it, and hands over
// to the scene after its own in the build order. Nothing of the game (and so
// no analytics and no advertising) starts before that hand-over. The back key
// is the scene's quit question's, not the gate's.
#include <optional>
#include <string>
#include <vector>

#include "localization/DTextSource.h"
#include "platform/Object.h"
#include "policy/PolicyView.h"
#include "policy/PolicyViewStyle.h"

namespace kelvano {

class PolicyManager : public engine::Component {
 public:
  static constexpr char PREFS_KEY[] = "PrivacyPolicyAccepted";

  // Scene data.
  engine::Ref<DTextSource> textSource;
  engine::Ref<PolicyView> view;
  PolicyViewOrientation viewOrientation = PolicyViewOrientation::Portrait;
  std::string urlLink;
  PolicyTypeStyleEnum typeStyle = PolicyTypeStyleEnum::Dark;
  bool showOnIos = true;  // not read on Android or the desktop
  bool skipPolicy = false;
  std::vector<PolicyViewStyle> styles;

  // The first style of the wanted look, else the first of the list.
  const PolicyViewStyle* ChooseStyle() const;

  void Awake() override;
  void Start() override;

 private:
  bool IsPolicyAccepted();
  void IsPolicyAccepted(bool accepted);
  // True when the next scene was asked for.
  bool TryLoadNextScene();
  void AcceptPolicy();

  std::optional<bool> m_isPolicyAccepted;
  bool _passingOn = false;
};

}  // namespace kelvano
