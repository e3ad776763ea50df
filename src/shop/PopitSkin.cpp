/*
 * Recolours bubbles from a fixed table of skin recipes. Dress runs a raised side's base colour
 * through the recipe and then derives the flattened side from the result; both paths end in
 * Finish, which builds the shine and the shaded rim from the new base. Of the authored colours
 * only the base and its alpha are read, so a dressed bubble's shine and rim are new. The table is
 * built once and shared by every lookup.
 */
#include "shop/PopitSkin.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <algorithm>
#include <cmath>
#include <glm/gtx/color_space.hpp>

namespace kelvano {
namespace {

glm::vec3 Rgb(const glm::vec4& c) { return glm::vec3(c); }
glm::vec4 WithAlpha(glm::vec3 c, float a) { return glm::vec4(glm::clamp(c, 0.0f, 1.0f), a); }
// Rec. 709 luminance weights. They sum to 1, so a grey keeps its value: 0.5 in each channel gives
// 0.5.
float Luma(glm::vec3 c) { return glm::dot(c, glm::vec3(0.2126f, 0.7152f, 0.0722f)); }

// The authored flattened sides are their raised colour half-way to its own
// grey, at three quarters of the brightness, with a softer shine.
constexpr float kFlatGrey = 0.5f;
constexpr float kFlatValue = 0.75f;
constexpr float kFlatGloss = 0.35f;
constexpr float kFlatDepth = 0.30f;

// Gloss mixes the base towards white and depth scales it down. With Candy's 0.6 and 0.22, a base
// channel of 0.5 gives 0.8 for the shine and 0.39 for the rim. All three colours carry the same
// alpha.
PopitColor Finish(glm::vec3 base, float alpha, float gloss, float depth) {
  PopitColor out;
  out._baseColor = WithAlpha(base, alpha);
  out._hColor = WithAlpha(glm::mix(base, glm::vec3(1.0f), gloss), alpha);
  out._sColor = WithAlpha(base * (1.0f - depth), alpha);
  return out;
}

// Fields left alone keep their defaults, which change nothing in the recipe, so each skin below
// sets only where it departs from them.
PopitSkin Skin(TypeObjectEnum type, std::string_view name) {
  PopitSkin skin;
  skin._typeObject = type;
  skin._name = name;
  return skin;
}

// Popit1 has to stay first: DefaultPopitSkin takes the front entry, and KeepsAuthored tests for
// that identity.
std::vector<PopitSkin> MakeSkins() {
  std::vector<PopitSkin> skins;
  skins.push_back(Skin(TypeObjectEnum::Popit1, "Classic"));

  PopitSkin candy = Skin(TypeObjectEnum::Popit2, "Candy");
  candy._whiten = 0.45f;
  candy._gloss = 0.6f;
  candy._depth = 0.22f;
  skins.push_back(candy);

  PopitSkin mint = Skin(TypeObjectEnum::Popit3, "Mint");
  mint._tint = {0.40f, 0.92f, 0.70f};
  mint._tintShare = 0.8f;
  mint._gloss = 0.7f;
  mint._depth = 0.4f;
  skins.push_back(mint);

  PopitSkin gold = Skin(TypeObjectEnum::Popit4, "Gold");
  gold._tint = {1.0f, 0.76f, 0.18f};
  gold._tintShare = 0.85f;
  gold._gloss = 0.85f;
  gold._depth = 0.55f;
  skins.push_back(gold);

  PopitSkin silver = Skin(TypeObjectEnum::Popit5, "Silver");
  silver._tint = {0.78f, 0.81f, 0.86f};
  silver._tintShare = 0.9f;
  silver._gloss = 0.9f;
  silver._depth = 0.5f;
  skins.push_back(silver);

  PopitSkin pearl = Skin(TypeObjectEnum::Popit6, "Pearl");
  pearl._tint = {0.98f, 0.96f, 0.97f};
  pearl._tintShare = 0.75f;
  pearl._gloss = 0.95f;
  pearl._depth = 0.18f;
  skins.push_back(pearl);

  PopitSkin midnight = Skin(TypeObjectEnum::Popit7, "Midnight");
  midnight._tint = {0.12f, 0.10f, 0.35f};
  midnight._tintShare = 0.45f;
  midnight._value = 0.7f;
  midnight._gloss = 0.7f;
  midnight._depth = 0.5f;
  skins.push_back(midnight);

  PopitSkin ice = Skin(TypeObjectEnum::Popit8, "Ice");
  ice._tint = {0.45f, 0.80f, 1.0f};
  ice._tintShare = 0.7f;
  ice._whiten = 0.1f;
  ice._gloss = 0.85f;
  ice._depth = 0.3f;
  skins.push_back(ice);

  // Every bubble in the colour opposite its cell's.
  PopitSkin contrast = Skin(TypeObjectEnum::Popit9, "Contrast");
  contrast._hueShift = 180;
  contrast._saturation = 1.3f;
  contrast._gloss = 0.75f;
  contrast._depth = 0.5f;
  skins.push_back(contrast);
  return skins;
}

}  // namespace

PopitColor PopitSkin::Raised(const PopitColor& raised) const {
  if (KeepsAuthored()) return raised;
  glm::vec3 c = Rgb(raised.BaseColor());
  glm::vec3 hsv = glm::hsvColor(c);
  // Adding 360 keeps the sum positive for shifts down to -360, since fmod keeps the sign of its
  // argument. A hue of 250 shifted by 180 becomes 790, which wraps to 70.
  hsv.x = std::fmod(hsv.x + _hueShift + 360.0f, 360.0f);
  hsv.y = std::clamp(hsv.y * _saturation, 0.0f, 1.0f);
  c = glm::rgbColor(hsv);
  // The order matters: the tint is laid over the shifted hue, and brightness scales the finished
  // mix. For Midnight, a red channel of 0.8 becomes 0.8 * 0.55 + 0.12 * 0.45 = 0.494, then about
  // 0.35 after the 0.7 scale.
  c = glm::mix(c, _tint, _tintShare);
  c = glm::mix(c, glm::vec3(1.0f), _whiten);
  c = glm::clamp(c * _value, 0.0f, 1.0f);
  return Finish(c, raised.BaseColor().a, _gloss, _depth);
}

PopitColor PopitSkin::FlatFor(const PopitColor& raised) {
  const glm::vec3 c = Rgb(raised.BaseColor());
  // Pure red has a luma of 0.2126, so the half-way mix is about (0.61, 0.11, 0.11) and the dulled
  // colour about (0.45, 0.08, 0.08).
  const glm::vec3 dull = glm::mix(c, glm::vec3(Luma(c)), kFlatGrey) * kFlatValue;
  return Finish(dull, raised.BaseColor().a, kFlatGloss, kFlatDepth);
}

void PopitSkin::Dress(PopitColor& raised, PopitColor& flat) const {
  if (KeepsAuthored()) return;
  // The raised side is replaced first because the flattened one is derived from the new colour.
  // Pass authored colours: dressing the same pair twice applies the recipe twice.
  raised = Raised(raised);
  flat = FlatFor(raised);
}

// The list does not change after the first call, so pointers to its entries stay valid and can be
// compared as identities.
const std::vector<PopitSkin>& PopitSkins() {
  static const std::vector<PopitSkin> skins = MakeSkins();
  return skins;
}

const PopitSkin& DefaultPopitSkin() { return PopitSkins().front(); }

const PopitSkin* FindPopitSkin(TypeObjectEnum typeObject) {
  for (const PopitSkin& skin : PopitSkins())
    if (skin._typeObject == typeObject) return &skin;
  return nullptr;
}

}  // namespace kelvano
