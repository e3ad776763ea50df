#pragma once
// The second-chance offer of extra time: the same offer and countdown, plus a
// label that says how much time is offered.
#include <string>

#include "game/ScreenExtraLife.h"
#include "platform/ui/Text.h"

namespace kelvano {

class ScreenExtraTime : public ScreenExtraLife {
 public:
  // Scene data.
  float _addTime = 10;
  engine::Ref<engine::Text> _addTimeText;
  std::string _addTimeKey;

  void Awake() override;
  // The offered time as the label shows it: its shortest form ("10", "7.5").
  static std::string AddTimeString(float addTime);
};

}  // namespace kelvano
