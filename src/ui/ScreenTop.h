#pragma once
// The top bar with the player's coins.
#include "ui/GUIScreen.h"
#include "ui/MoneyViewer.h"

namespace kelvano {

class ScreenTop : public GUIScreen {
 public:
  // Scene data: the viewer's label and counter mode.
  MoneyViewer _moneyViewer;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace kelvano
