/*
 * Writes the figure's symbol to its renderers, or clears it, on Awake and again whenever the
 * colour symbol option changes, until OnDestroy disconnects the listener.
 */
#include "game/BubbleSymbolLook.h"

#include "profile/GameOptions.h"

namespace kelvano {

void BubbleSymbolLook::Awake() {
  Apply(GameOptions::ColourSymbols());
  engine::Ref<BubbleSymbolLook> self(this);
  _optionChanged = GameOptions::Changed().Connect([self](const std::string& key) {
    if (key != GameOptions::kColourSymbols) return;
    if (BubbleSymbolLook* look = self.get()) look->Apply(GameOptions::ColourSymbols());
  });
}

void BubbleSymbolLook::OnDestroy() { _optionChanged.Disconnect(); }

void BubbleSymbolLook::Apply(bool show) {
  // A figure without a symbol counts as not showing even when the option is on.
  _showing = show && !_symbol.empty();
  for (const auto* list : {&_renderers, &_ghostCells})
    for (const auto& renderer : *list)
      if (renderer) renderer->symbol = _showing ? _symbol : std::string();
}

}  // namespace kelvano
