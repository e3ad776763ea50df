#pragma once
// Colour by symbol on one figure: while the player's option is on, every
// bubble of the figure (both sides, raised and flattened) carries the symbol
// of the figure's authored colour. Switching the option shows or hides the
// symbols at once, on the falling copy, the landed figures and the toy alike.
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Signal.h"
#include "platform/World.h"

namespace kelvano {

class BubbleSymbolLook : public engine::Component {
 public:
  // Scene data.
  std::string _symbol;
  std::vector<engine::Ref<engine::MeshRenderer>> _renderers;
  // A base figure's cells: they carry the symbol while they show the ghost, so
  // the player sees where the copy with that symbol belongs.
  std::vector<engine::Ref<engine::MeshRenderer>> _ghostCells;

  void Awake() override;
  void OnDestroy() override;

  // Shows the symbol on every bubble, or none.
  void Apply(bool show);
  bool Showing() const { return _showing; }

 private:
  engine::Connection _optionChanged;
  bool _showing = false;
};

}  // namespace kelvano
