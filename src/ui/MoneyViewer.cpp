/*
 * Keeps the shown balance apart from the target: a money change sets the target, and the frame
 * update moves the shown value and rewrites the label if it moved. Init seeds both values, so the
 * first display does not count up from zero.
 */
#include "ui/MoneyViewer.h"

namespace kelvano {

void MoneyViewer::Init() {
  DataManager& data = DataManager::Instance();
  const std::int64_t money = data.Money();
  smoothIntChanger.curValue = money;
  smoothIntChanger.newValue = money;
  if (moneyText) ShowValue();
  data.AddMoneyListener(this);
}

void MoneyViewer::OnMoneyChange(std::int64_t newMoney, std::int64_t) {
  if (_isFastCounter) {
    smoothIntChanger.curValue = newMoney;
    smoothIntChanger.newValue = newMoney;
    if (moneyText) ShowValue();
  } else {
    smoothIntChanger.newValue = newMoney;
  }
}

void MoneyViewer::UpdateMoney() {
  if (smoothIntChanger.UpdateValue() && moneyText) ShowValue();
}

void MoneyViewer::Release() {
  // The store may be gone first at teardown, so it is asked for only while awake.
  if (DataManager::IsAwake()) DataManager::Instance().RemoveMoneyListener(this);
}

// Uses moneyText unchecked; callers test it first.
void MoneyViewer::ShowValue() {
  bigIntegerValue.Set(smoothIntChanger.curValue);
  moneyText->SetText(bigIntegerValue.ToShortString());
}

}  // namespace kelvano
