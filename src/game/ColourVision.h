#pragma once
// Whether the figures of a toy can be told apart by players who see colour
// differently. A colour is seen as a dichromat sees it through the matrices of
// Machado, Oliveira and Fernandes (2009) at severity 1.0, applied in linear RGB,
// and two colours are compared by their CIEDE2000 difference in CIELAB (D65).
//
// Two neighbouring figures of different colours must differ by at least
// kColourCheckThreshold in every vision. One unit of CIEDE2000 is about one
// just-noticeable step for big patches side by side; a bubble is a small patch
// on a phone, seen at a glance while a copy falls, and the matrices model an
// average dichromat, so a neighbour must be several such steps away. Eight keeps
// that margin and still leaves the shaded pictures their shades.
#include <array>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "game/LevelAssets.h"

namespace kelvano {

enum class Vision { Normal = 0, Protanopia = 1, Deuteranopia = 2, Tritanopia = 3 };
inline constexpr std::array<Vision, 4> kVisions{Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                                Vision::Tritanopia};
const char* ToString(Vision vision);

inline constexpr double kColourCheckThreshold = 8.0;

// sRGB in 0..1 from and to CIELAB (L* 0..100), D65 white. Out-of-gamut
// results are clipped to the cube.
glm::dvec3 SrgbToLab(const glm::dvec3& srgb);
glm::dvec3 LabToSrgb(const glm::dvec3& lab);
// The sRGB colour as someone with `vision` sees it.
glm::dvec3 SeenAs(const glm::dvec3& srgb, Vision vision);
double DeltaE2000(const glm::dvec3& lab1, const glm::dvec3& lab2);
// The CIEDE2000 difference between two sRGB colours as seen with `vision`.
double SeenDifference(const glm::dvec3& a, const glm::dvec3& b, Vision vision);

// The colour of a figure that the player reads it by: its raised bubbles' base.
glm::dvec3 FigureColour(const FigureData& figure);

// Two figures whose cells share an edge on the assembled toy, and whose
// authored colours differ (figures of one colour are one patch of the
// picture by design).
struct NeighbourPair {
  int first = 0;
  int second = 0;
};
std::vector<NeighbourPair> NeighbouringFigures(const ModelLevelData& level);

// The closest two neighbouring figures come in any vision, with the colours
// each figure is shown in (`shown[i]` for figure i).
struct ColourClash {
  NeighbourPair pair;
  Vision vision = Vision::Normal;
  double difference = 0;
};
// The pairs below the threshold, worst first.
std::vector<ColourClash> ColourClashes(const ModelLevelData& level, const std::vector<glm::dvec3>& shown,
                                       double threshold = kColourCheckThreshold);

// "RRGGBB" of an sRGB colour, rounded to 8 bits a channel.
std::string HexColour(const glm::dvec3& srgb);

}  // namespace kelvano
