#pragma once
// Which skins the player owns and which one the toy wears. Owning a skin is one
// object record of the profile, keyed by the skin's catalogue identity, with
// count 1; the default skin is everyone's and needs no record, so a profile
// from before the shop kept anything owns just that one. The skin worn is a
// stored preference; one that is not owned (or no longer a skin) falls back to
// the default.
#include <vector>

#include "game/LevelAssets.h"
#include "shop/PopitSkin.h"

namespace kelvano {

class SkinCollection {
 public:
  static constexpr const char* kSelectedSkinKey = "SelectedSkin";

  static bool IsOwned(const PopitSkin& skin);
  // The skins still to unlock, in the shop's order.
  static std::vector<const PopitSkin*> Locked();
  // Records the skin as owned and writes the profile at once: it was paid for.
  static void Own(const PopitSkin& skin);

  static const PopitSkin& Selected();
  // Wears an owned skin from now on; a skin not owned is refused.
  static bool Select(const PopitSkin& skin);

  // The figure builder's hook: dresses a figure's bubble colours in the skin
  // worn at the moment the figure is made.
  static void DressBubbles(PopitColor& raised, PopitColor& flat);
};

}  // namespace kelvano
