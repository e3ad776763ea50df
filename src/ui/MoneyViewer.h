#pragma once
// The coin counter of the top bar: listens to the profile's balance and counts
// the label towards it frame by frame (or jumps at once with the fast counter).
// The owner calls Init when it is created, UpdateMoney each frame it is active
// and Release when it is destroyed; the viewer stays registered in between,
// also while hidden, so a change made meanwhile is counted up when it shows.
#include <cstdint>

#include "platform/Object.h"
#include "platform/ui/Text.h"
#include "profile/DataManager.h"
#include "ui/BigInteger.h"
#include "ui/SmoothInt64Changer.h"

namespace kelvano {

class MoneyViewer : public IMoneyListener {
 public:
  // Scene data.
  engine::Ref<engine::Text> moneyText;
  bool _isFastCounter = false;

  MoneyViewer() = default;
  // Registered by address with the profile store.
  MoneyViewer(const MoneyViewer&) = delete;
  MoneyViewer& operator=(const MoneyViewer&) = delete;

  engine::Text* MoneyText() const { return moneyText.get(); }
  const SmoothInt64Changer& Changer() const { return smoothIntChanger; }

  void Init();
  void UpdateMoney();
  void Release();
  void OnMoneyChange(std::int64_t newMoney, std::int64_t oldMoney) override;

 private:
  void ShowValue();

  SmoothInt64Changer smoothIntChanger;
  BigInteger bigIntegerValue;
};

}  // namespace kelvano
