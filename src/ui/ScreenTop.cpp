/*
 * Passes the screen's life cycle on to the coin viewer it owns.
 */
#include "ui/ScreenTop.h"

namespace kelvano {

void ScreenTop::Awake() { _moneyViewer.Init(); }
void ScreenTop::Update() { _moneyViewer.UpdateMoney(); }
void ScreenTop::OnDestroy() { _moneyViewer.Release(); }

}  // namespace kelvano
