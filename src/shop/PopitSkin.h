#pragma once
// The looks a player can give the toy's bubbles, one per tile of the skin shop.
// Each skin is a pop-it of the object catalogue: its identity is what the
// profile's object records keep when the player owns it. A skin is a recipe
// that turns a figure's authored bubble colours into its own, so the picture
// the cells make stays and only the bubbles change; the first skin keeps the
// authored colours.
#include <glm/vec2.hpp>
#include <string_view>
#include <vector>

#include "game/LevelAssets.h"
#include "profile/TypeObjectEnum.h"

namespace kelvano {

struct PopitSkin {
  TypeObjectEnum _typeObject = TypeObjectEnum::Popit1;
  std::string_view _name;
  // The recipe. First round the colour wheel (in HSV), then in CIELAB: the
  // lightness L* becomes _lightnessLift + _lightnessScale * L*, and the colour
  // (a*, b*) is scaled by _chroma and moved by _tint. Moving every colour by the
  // same step keeps the distances between them, and the lightness keeps its
  // order, so two figures told apart by their authored colours stay apart in
  // every skin, also for players who see colour differently.
  float _hueShift = 0;         // degrees round the colour wheel
  float _saturation = 1;       // saturation scale
  float _lightnessLift = 0;    // L* added
  float _lightnessScale = 1;   // L* scale
  float _chroma = 1;           // (a*, b*) scale
  glm::vec2 _tint{0.0f};       // (a*, b*) the colours move by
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
