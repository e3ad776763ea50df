#pragma once
// Told about every change of the coin balance that the profile store makes.
#include <cstdint>

namespace kelvano {

class IMoneyListener {
 public:
  virtual ~IMoneyListener() = default;
  // The balance after the change, then the balance before it.
  virtual void OnMoneyChange(std::int64_t newMoney, std::int64_t oldMoney) = 0;
};

}  // namespace kelvano
