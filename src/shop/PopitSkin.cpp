/*
 * Builds the list of bubble skins and recolours a raised and flat colour pair with them. Raised
 * shifts hue and saturation in HSV, then lightness, chroma and tint in Lab, and Finish derives the
 * highlight and shadow from the result. Dress runs Raised first and FlatFor on its output. The
 * list is built once and shared by the lookups.
 */
#include "shop/PopitSkin.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <algorithm>
#include <cmath>
#include <glm/gtx/color_space.hpp>

#include "game/ColourVision.h"

namespace kelvano {
namespace {

glm::vec3 Rgb(const glm::vec4& c) { return glm::vec3(c); }
// Only the colour channels are clamped; alpha passes through as given.
glm::vec4 WithAlpha(glm::vec3 c, float a) { return glm::vec4(glm::clamp(c, 0.0f, 1.0f), a); }
// The Rec. 709 weights add up to 1, so a grey keeps its own value.
float Luma(glm::vec3 c) { return glm::dot(c, glm::vec3(0.2126f, 0.7152f, 0.0722f)); }

// The authored flattened sides are their raised colour half-way to its own
// grey, at three quarters of the brightness, with a softer shine.
constexpr float kFlatGrey = 0.5f;
constexpr float kFlatValue = 0.75f;
constexpr float kFlatGloss = 0.35f;
constexpr float kFlatDepth = 0.30f;

// Gloss mixes the base towards white and depth darkens it. A channel of 0.5 with gloss 0.6 and
// depth 0.15 gives a highlight of 0.8 and a shadow of 0.425.
PopitColor Finish(glm::vec3 base, float alpha, float gloss, float depth) {
  PopitColor out;
  out._baseColor = WithAlpha(base, alpha);
  out._hColor = WithAlpha(glm::mix(base, glm::vec3(1.0f), gloss), alpha);
  out._sColor = WithAlpha(base * (1.0f - depth), alpha);
  return out;
}

PopitSkin Skin(TypeObjectEnum type, std::string_view name) {
  PopitSkin skin;
  skin._typeObject = type;
  skin._name = name;
  return skin;
}

// Classic must stay first, because DefaultPopitSkin returns the front entry.
std::vector<PopitSkin> MakeSkins() {
  std::vector<PopitSkin> skins;
  skins.push_back(Skin(TypeObjectEnum::Popit1, "Classic"));

  // Lighter and softer, a little towards pink.
  PopitSkin candy = Skin(TypeObjectEnum::Popit2, "Candy");
  candy._lightnessLift = 18;
  // Lift and scale work as a pair: lightness 50 becomes 18 + 0.82 * 50 = 59, while 100 stays 100,
  // so darks rise most.
  candy._lightnessScale = 0.82f;
  candy._tint = {10, -6};
  candy._gloss = 0.6f;
  candy._depth = 0.15f;
  skins.push_back(candy);

  PopitSkin mint = Skin(TypeObjectEnum::Popit3, "Mint");
  mint._lightnessLift = 8;
  mint._lightnessScale = 0.92f;
  mint._chroma = 0.75f;
  mint._tint = {-22, 4};
  mint._gloss = 0.7f;
  mint._depth = 0.4f;
  skins.push_back(mint);

  PopitSkin gold = Skin(TypeObjectEnum::Popit4, "Gold");
  gold._lightnessLift = 6;
  gold._lightnessScale = 0.92f;
  gold._chroma = 0.7f;
  // The tint is added to Lab's a and b after chroma has scaled them; the large positive b pulls
  // towards yellow.
  gold._tint = {6, 38};
  gold._gloss = 0.85f;
  gold._depth = 0.55f;
  skins.push_back(gold);

  PopitSkin silver = Skin(TypeObjectEnum::Popit5, "Silver");
  silver._lightnessLift = 10;
  silver._lightnessScale = 0.9f;
  silver._chroma = 0.45f;
  silver._tint = {-1, -6};
  silver._gloss = 0.9f;
  silver._depth = 0.5f;
  skins.push_back(silver);

  PopitSkin pearl = Skin(TypeObjectEnum::Popit6, "Pearl");
  // Lightness 100 would come out as 24 + 78 = 102; the clamp in Raised brings such results back
  // into range.
  pearl._lightnessLift = 24;
  pearl._lightnessScale = 0.78f;
  pearl._chroma = 0.62f;
  pearl._tint = {6, 2};
  pearl._gloss = 0.95f;
  pearl._depth = 0.18f;
  skins.push_back(pearl);

  PopitSkin midnight = Skin(TypeObjectEnum::Popit7, "Midnight");
  // The one negative lift: lightness 50 falls to 36 and 100 to 76.
  midnight._lightnessLift = -4;
  midnight._lightnessScale = 0.8f;
  midnight._chroma = 0.85f;
  midnight._tint = {8, -30};
  midnight._gloss = 0.7f;
  midnight._depth = 0.5f;
  skins.push_back(midnight);

  PopitSkin ice = Skin(TypeObjectEnum::Popit8, "Ice");
  ice._lightnessLift = 12;
  ice._lightnessScale = 0.88f;
  ice._chroma = 0.7f;
  ice._tint = {-10, -26};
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
  // fmod keeps the sign of its first operand, so the added 360 keeps shifts down to -360 from
  // giving a negative hue. Hue 300 shifted by 180 gives 840, which wraps to 120.
  hsv.x = std::fmod(hsv.x + _hueShift + 360.0f, 360.0f);
  hsv.y = std::clamp(hsv.y * _saturation, 0.0f, 1.0f);
  c = glm::rgbColor(hsv);
  // With all four at their neutral values the Lab round trip is skipped, and its rounding with it.
  const bool moves = _lightnessLift != 0 || _lightnessScale != 1 || _chroma != 1 || _tint != glm::vec2(0.0f);
  if (moves) {
    const glm::dvec3 lab = SrgbToLab(glm::dvec3(c));
    c = glm::vec3(
        LabToSrgb({_lightnessLift + _lightnessScale * lab.x, _chroma * lab.y + _tint.x, _chroma * lab.z + _tint.y}));
  }
  // Lab shifts can leave the sRGB range. Clamping before Finish matters because the shadow is a
  // product of the base: 1.2 at depth 0.5 would give 0.6, not 0.5.
  c = glm::clamp(c, 0.0f, 1.0f);
  return Finish(c, raised.BaseColor().a, _gloss, _depth);
}

PopitColor PopitSkin::FlatFor(const PopitColor& raised) {
  const glm::vec3 c = Rgb(raised.BaseColor());
  // Pure red has luma 0.2126, so it becomes about (0.61, 0.11, 0.11) after the mix and (0.45,
  // 0.08, 0.08) after dimming.
  const glm::vec3 dull = glm::mix(c, glm::vec3(Luma(c)), kFlatGrey) * kFlatValue;
  return Finish(dull, raised.BaseColor().a, kFlatGloss, kFlatDepth);
}

void PopitSkin::Dress(PopitColor& raised, PopitColor& flat) const {
  if (KeepsAuthored()) return;
  raised = Raised(raised);
  // Reads the raised colour just replaced, so the order matters; the flat colour passed in is
  // overwritten unread.
  flat = FlatFor(raised);
}

const std::vector<PopitSkin>& PopitSkins() {
  // Built on the first call and never changed, so references and pointers into it stay valid
  // between calls.
  static const std::vector<PopitSkin> skins = MakeSkins();
  return skins;
}

const PopitSkin& DefaultPopitSkin() { return PopitSkins().front(); }

// Returns a pointer into the shared list, which the caller does not own, or null when no skin has
// that type.
const PopitSkin* FindPopitSkin(TypeObjectEnum typeObject) {
  for (const PopitSkin& skin : PopitSkins())
    if (skin._typeObject == typeObject) return &skin;
  return nullptr;
}

}  // namespace kelvano
