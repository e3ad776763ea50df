#pragma once
#include "core/StateGameEnum.h"

namespace kelvano {

// Told of every game state change, registered with GameManager::AddStateListener.
class IChangeState {
 public:
  virtual ~IChangeState() = default;
  virtual void OnChangeState(StateGameEnum newState) = 0;
};

}  // namespace kelvano
