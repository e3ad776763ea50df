#pragma once
// The looks a player can give the toy's bubbles, one per tile of the skin shop.
// Each skin is a pop-it of the object catalogue: its identity is what the
// profile's object records keep when the player owns it. A skin is a recipe
// that turns a figure's authored bubble colours into its own, so the picture
// the cells make stays and only the bubbles change; the first skin keeps the
// authored colours.
#include <string_view>
#include <vector>

#include "game/LevelAssets.h"
#include "profile/TypeObjectEnum.h"

namespace kelvano {

struct PopitSkin {
  TypeObjectEnum _typeObject = TypeObjectEnum::Popit1;
  std::string_view _name;
  // The recipe, applied in this order to the raised side's base colour.
  float _hueShift = 0;         // degrees round the colour wheel
  float _saturation = 1;       // saturation scale
  glm::vec3 _tint{1.0f};       // colour the bubbles lean to
  float _tintShare = 0;        // 0 keeps the colour, 1 is the tint alone
  float _whiten = 0;           // share mixed towards white
  float _value = 1;            // brightness scale
  // The finish: how much white the shine holds, and how much darker than the
  // base the shaded rim is.
  float _gloss = 0.45f;
  float _depth = 0.32f;

  // The default skin: the authored colours, untouched.
  bool KeepsAuthored() const { return _typeObject == TypeObjectEnum::Popit1; }

  // The skin's colours for a bubble whose raised side was authored as
  // `raised`; the flattened side follows from them, duller and darker, as the
  // authored ones do.
  PopitColor Raised(const PopitColor& raised) const;
  static PopitColor FlatFor(const PopitColor& raised);
  // Both sides of a figure's bubbles, in place.
  void Dress(PopitColor& raised, PopitColor& flat) const;
};

// Every skin, in the shop's order; the first is the one every player owns.
const std::vector<PopitSkin>& PopitSkins();
const PopitSkin& DefaultPopitSkin();
// Null for an identity that is no skin.
const PopitSkin* FindPopitSkin(TypeObjectEnum typeObject);

}  // namespace kelvano
