#pragma once
// Shown after a won level. (Its content comes with the result screens; until
// then the play driver hands it the reward through the real interface.)
#include "ui/GUIScreen.h"

namespace kelvano {

class ScreenWin : public GUIScreen {
 public:
  virtual void Init(int reward) { reward_ = reward; }
  int Reward() const { return reward_; }

 private:
  int reward_ = 0;
};

}  // namespace kelvano
