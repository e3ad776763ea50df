/*
 * Measures how far apart colours look under each kind of vision and finds neighbouring figures
 * that look too alike. SeenAs decodes sRGB to linear light, applies a vision matrix and encodes
 * the result again; SeenDifference converts two such colours to Lab and compares them with
 * DeltaE2000. ColourClashes runs that comparison over the pairs from NeighbouringFigures, which
 * come from the level's authored colours, while the colours compared are those the caller passes
 * in.
 */
#include "game/ColourVision.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

namespace kelvano {
namespace colourvision {

constexpr double kPi = 3.14159265358979323846;

// Machado et al. 2009, severity 1.0, rows for linear R, G, B.
constexpr double kProtanopia[3][3] = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
constexpr double kDeuteranopia[3][3] = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
constexpr double kTritanopia[3][3] = {
    {1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}};

// D65 white of sRGB.
constexpr glm::dvec3 kWhite{0.95047, 1.0, 1.08883};

// The sRGB decoding curve: a straight line near black and a power curve above it, so 0.5 becomes
// about 0.214.
double ToLinear(double c) {
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
// The clamp matters after the matrices, which can leave the 0..1 range: pure green under
// protanopia gets a red of 1.052583, clipped to 1, and a negative blue, clipped to 0.
double FromLinear(double c) {
  c = std::clamp(c, 0.0, 1.0);
  return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

glm::dvec3 Apply(const double (&m)[3][3], const glm::dvec3& c) {
  return {m[0][0] * c.x + m[0][1] * c.y + m[0][2] * c.z, m[1][0] * c.x + m[1][1] * c.y + m[1][2] * c.z,
          m[2][0] * c.x + m[2][1] * c.y + m[2][2] * c.z};
}

// The straight part avoids the cube root's endless slope at zero. LabF(0) is 16/116, which makes
// the lightness of black exactly 0.
double LabF(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; }
double LabFInverse(double t) {
  // Testing the cube applies the same limit as LabF, so both functions switch branches at the same
  // point.
  const double cube = t * t * t;
  return cube > 216.0 / 24389.0 ? cube : (116.0 * t - 16.0) / (24389.0 / 27.0);
}

double Degrees(double radians) { return radians * 180.0 / kPi; }
double Radians(double degrees) { return degrees * kPi / 180.0; }

glm::dvec3 LinearToLab(const glm::dvec3& l) {
  const double x = 0.4124564 * l.x + 0.3575761 * l.y + 0.1804375 * l.z;
  const double y = 0.2126729 * l.x + 0.7151522 * l.y + 0.0721750 * l.z;
  const double z = 0.0193339 * l.x + 0.1191920 * l.y + 0.9503041 * l.z;
  // Dividing by the white point makes all three values equal for a neutral colour, so its a and b
  // are 0; white itself gives a lightness of 116 - 16 = 100.
  const double fx = LabF(x / kWhite.x), fy = LabF(y / kWhite.y), fz = LabF(z / kWhite.z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

}  // namespace colourvision

const char* ToString(Vision vision) {
  switch (vision) {
    case Vision::Normal: return "normal";
    case Vision::Protanopia: return "protanopia";
    case Vision::Deuteranopia: return "deuteranopia";
    case Vision::Tritanopia: return "tritanopia";
  }
  return "?";
}

glm::dvec3 SrgbToLab(const glm::dvec3& srgb) {
  return colourvision::LinearToLab(
      {colourvision::ToLinear(srgb.x), colourvision::ToLinear(srgb.y), colourvision::ToLinear(srgb.z)});
}

glm::dvec3 LabToSrgb(const glm::dvec3& lab) {
  // Undoes LinearToLab from its last step back: lightness gives fy, and a and b give the offsets
  // of fx and fz from it.
  const double fy = (lab.x + 16.0) / 116.0;
  const double fx = fy + lab.y / 500.0;
  const double fz = fy - lab.z / 200.0;
  const double x = colourvision::kWhite.x * colourvision::LabFInverse(fx),
               y = colourvision::kWhite.y * colourvision::LabFInverse(fy),
               z = colourvision::kWhite.z * colourvision::LabFInverse(fz);
  const double r = 3.2404542 * x - 1.5371385 * y - 0.4985314 * z;
  const double g = -0.9692660 * x + 1.8760108 * y + 0.0415560 * z;
  const double b = 0.0556434 * x - 0.2040259 * y + 1.0572252 * z;
  return {colourvision::FromLinear(r), colourvision::FromLinear(g), colourvision::FromLinear(b)};
}

glm::dvec3 SeenAs(const glm::dvec3& srgb, Vision vision) {
  const glm::dvec3 l{colourvision::ToLinear(srgb.x), colourvision::ToLinear(srgb.y), colourvision::ToLinear(srgb.z)};
  glm::dvec3 seen = l;
  switch (vision) {
    case Vision::Normal: break;
    case Vision::Protanopia: seen = colourvision::Apply(colourvision::kProtanopia, l); break;
    case Vision::Deuteranopia: seen = colourvision::Apply(colourvision::kDeuteranopia, l); break;
    case Vision::Tritanopia: seen = colourvision::Apply(colourvision::kTritanopia, l); break;
  }
  return {colourvision::FromLinear(seen.x), colourvision::FromLinear(seen.y), colourvision::FromLinear(seen.z)};
}

// Sharma, Wu and Dalal (2005), with their test data in the tests.
double DeltaE2000(const glm::dvec3& lab1, const glm::dvec3& lab2) {
  const double c1 = std::hypot(lab1.y, lab1.z), c2 = std::hypot(lab2.y, lab2.z);
  const double cMean = (c1 + c2) / 2.0;
  const double c7 = std::pow(cMean, 7.0);
  // Stretches the a axis for dull colours: g is 0.5 at zero chroma, about 0.146 at a mean chroma
  // of 25, and nears 0 for vivid colours.
  const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + std::pow(25.0, 7.0))));
  const double a1 = (1.0 + g) * lab1.y, a2 = (1.0 + g) * lab2.y;
  const double cp1 = std::hypot(a1, lab1.z), cp2 = std::hypot(a2, lab2.z);
  // Hue in degrees from 0 up to 360, so -90 becomes 270. A grey has no direction and gets 0.
  auto hue = [](double b, double a) {
    if (a == 0 && b == 0) return 0.0;
    const double h = colourvision::Degrees(std::atan2(b, a));
    return h < 0 ? h + 360.0 : h;
  };
  const double hp1 = hue(lab1.z, a1), hp2 = hue(lab2.z, a2);
  const double dL = lab2.x - lab1.x;
  const double dC = cp2 - cp1;
  double dh = 0;
  if (cp1 * cp2 != 0) {
    dh = hp2 - hp1;
    // Takes the short way round the circle: from 350 to 10 the raw difference is -340, which
    // becomes 20.
    if (dh > 180) dh -= 360;
    if (dh < -180) dh += 360;
  }
  const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(colourvision::Radians(dh / 2.0));
  const double lMean = (lab1.x + lab2.x) / 2.0;
  const double cpMean = (cp1 + cp2) / 2.0;
  // The plain sum stands when either colour is grey: the grey's hue is 0, so the sum is the other
  // colour's hue.
  double hMean = hp1 + hp2;
  if (cp1 * cp2 != 0) {
    if (std::fabs(hp1 - hp2) <= 180)
      hMean = (hp1 + hp2) / 2.0;
    else
      hMean = hp1 + hp2 < 360 ? (hp1 + hp2 + 360) / 2.0 : (hp1 + hp2 - 360) / 2.0;
  }
  const double t =
      1 - 0.17 * std::cos(colourvision::Radians(hMean - 30)) + 0.24 * std::cos(colourvision::Radians(2 * hMean)) +
      0.32 * std::cos(colourvision::Radians(3 * hMean + 6)) - 0.20 * std::cos(colourvision::Radians(4 * hMean - 63));
  // Largest at hue 275 and fading on both sides, so the rotation term rt, which ties chroma and
  // hue differences together, acts mainly among blues.
  const double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2.0));
  const double cp7 = std::pow(cpMean, 7.0);
  const double rc = 2 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7.0)));
  // Equals 1 at a mean lightness of 50 and grows both ways, to about 1.75 at 100, so the same
  // lightness step counts for less among very dark or very light colours.
  const double sl = 1 + 0.015 * std::pow(lMean - 50, 2.0) / std::sqrt(20 + std::pow(lMean - 50, 2.0));
  const double sc = 1 + 0.045 * cpMean;
  const double sh = 1 + 0.015 * cpMean * t;
  const double rt = -std::sin(colourvision::Radians(2 * dTheta)) * rc;
  const double l = dL / sl, c = dC / sc, h = dH / sh;
  return std::sqrt(l * l + c * c + h * h + rt * c * h);
}

double SeenDifference(const glm::dvec3& a, const glm::dvec3& b, Vision vision) {
  return DeltaE2000(SrgbToLab(SeenAs(a, vision)), SrgbToLab(SeenAs(b, vision)));
}

glm::dvec3 FigureColour(const FigureData& figure) {
  return glm::dvec3(glm::vec3(figure._bubbleItem._onPopitColor._baseColor));
}

std::vector<NeighbourPair> NeighbouringFigures(const ModelLevelData& level) {
  std::map<std::pair<int, int>, int> owner;
  const auto& figures = level._baseFigures;
  for (std::size_t f = 0; f < figures.size(); ++f)
    for (int c = 0; c < figures[f].BubbleCount(); ++c) {
      const glm::vec3 p = figures[f].CellWorldPosition(c);
      // Rounding gives whole-number keys despite float noise, so 2.9999 lands on 3. The search
      // below steps by one key, so adjacent cells must lie one unit apart. If two figures cover a
      // square, the later one owns it.
      owner[{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))}] = static_cast<int>(f);
    }
  std::set<std::pair<int, int>> pairs;
  for (const auto& [square, f] : owner)
    for (const auto& step : {std::pair{1, 0}, std::pair{0, 1}}) {
      const auto next = owner.find({square.first + step.first, square.second + step.second});
      if (next == owner.end() || next->second == f) continue;
      const auto& a = figures[static_cast<std::size_t>(f)]._bubbleItem._onPopitColor._baseColor;
      const auto& b = figures[static_cast<std::size_t>(next->second)]._bubbleItem._onPopitColor._baseColor;
      // Compared as 8-bit text, so colours that differ by less than the rounding count as one.
      if (HexColour(glm::dvec3(glm::vec3(a))) == HexColour(glm::dvec3(glm::vec3(b)))) continue;
      // Smaller index first, so figures that touch along several edges yield a single pair in the
      // set.
      pairs.insert({std::min(f, next->second), std::max(f, next->second)});
    }
  std::vector<NeighbourPair> out;
  for (const auto& [a, b] : pairs) out.push_back({a, b});
  return out;
}

std::vector<ColourClash> ColourClashes(const ModelLevelData& level, const std::vector<glm::dvec3>& shown,
                                       double threshold) {
  std::vector<ColourClash> clashes;
  for (const NeighbourPair& pair : NeighbouringFigures(level)) {
    // The starting difference is far above any real one, so the first vision replaces it. On a tie
    // the earlier vision is kept.
    ColourClash worst{pair, Vision::Normal, 1e9};
    for (Vision vision : kVisions) {
      // The pair holds figure indices, so shown needs an entry for every figure of the level, in
      // the same order.
      const double d = SeenDifference(shown[static_cast<std::size_t>(pair.first)],
                                      shown[static_cast<std::size_t>(pair.second)], vision);
      if (d < worst.difference) worst = {pair, vision, d};
    }
    // A pair is listed once, under its worst vision; a difference exactly at the threshold passes.
    if (worst.difference < threshold) clashes.push_back(worst);
  }
  std::sort(clashes.begin(), clashes.end(),
            [](const ColourClash& a, const ColourClash& b) { return a.difference < b.difference; });
  return clashes;
}

std::string HexColour(const glm::dvec3& srgb) {
  char text[8];
  // The clamp keeps each channel to two hex digits, so the text and its terminator fit the buffer.
  // 0.5 becomes 127.5, rounds to 128 and prints as 80.
  auto byte = [](double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0)); };
  std::snprintf(text, sizeof text, "%02X%02X%02X", byte(srgb.x), byte(srgb.y), byte(srgb.z));
  return text;
}

}  // namespace kelvano
