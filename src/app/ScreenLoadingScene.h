#pragma once
// The "loading" scene's screen: turns the menu state back on and loads the game
// scene in the background while its bubble row follows the load.
#include <memory>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"

namespace kelvano {

class ScreenLoadingScene : public engine::Component {
 public:
  static constexpr const char* kGameSceneName = "game_universal";

  // Scene data.
  std::vector<engine::Ref<engine::Image>> _bubbleItems;
  // The part of the bar that the game scene's load fills.
  float _helperGameValue = 0.4f;

  void Start() override;
  void Update() override;

  void ChangeVisualLoad(float value);

 private:
  engine::Routine LoadGameScene();

  std::shared_ptr<engine::AsyncOperation> asyncLoad;
  float _helperValue = 0;
};

}  // namespace kelvano
