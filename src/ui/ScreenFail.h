#pragma once
// Shown after a failed level. (Its content comes with the result screens.)
#include "ui/GUIScreen.h"

namespace kelvano {

class ScreenFail : public GUIScreen {
 public:
  virtual void Init() {}
};

}  // namespace kelvano
