#pragma once
// The bootstrap placed in the game scene. On its creation, before any other
// component's first frame, it makes and configures the app-wide managers; a
// reload of the game scene brings a new one, which then does nothing.
#include <string>

#include "core/StateGameEnum.h"
#include "platform/Object.h"
#include "platform/services/AudioService.h"
#include "profile/DefaultProfile.h"

namespace kelvano {

class ManagersCreator : public engine::Component {
 public:
  // Scene data.
  bool isDebug = true;
  StateGameEnum curStateGame = StateGameEnum::Menu;  // start state of development builds
  engine::AudioClip musicAudioClip;                  // empty: no music
  float musicValue = 1.0f;
  std::string profileName = "MainProfile";
  bool clearProfile = false;  // honoured by development builds only
  DefaultProfile defaultProfile;

  const std::string& ProfileName() const { return profileName; }

  void Awake() override;
};

}  // namespace kelvano
