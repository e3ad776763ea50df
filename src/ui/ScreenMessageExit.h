#pragma once
// The quit question the back key opens. (Its dialog comes with the dialogs;
// until then the class exists so that the back key can ask for it.)
#include "ui/GUIScreen.h"

namespace kelvano {

class ScreenMessageExit : public GUIScreen {};

}  // namespace kelvano
