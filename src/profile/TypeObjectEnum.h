/*
 * Ties each object identity to a fixed number and a text name, and converts between the three
 * forms. The lookups share one constexpr table, kTypeObjectNames, and scan it from the start, so
 * nothing is built at run time. The catalogue parser turns names and numbers into identities with
 * the two checked lookups, while the profile codec casts stored numbers straight to the enum, so a
 * TypeObjectEnum value need not be one of the enumerators.
 */
#pragma once
// Identities of the collectable objects. The numbers are stored in player
// profiles: never change or reuse one.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace kelvano {

// A new identity needs a line here and one in kTypeObjectNames, with the array's size raised from
// 58 (10 Object, 25 Popit, 15 Toy and 8 Technic entries). An identity left out of the table is
// unknown to all three lookups, and a size larger than the list would add blank entries with value
// 0 and an empty name. The fixed underlying type lets the enum hold any std::int32_t.
enum class TypeObjectEnum : std::int32_t {
  Object1 = 0,
  Object2 = 1,
  Object3 = 2,
  Object4 = 3,
  Object5 = 4,
  Object6 = 5,
  Object7 = 6,
  Object8 = 7,
  Object9 = 8,
  Object10 = 9,
  // Each group starts at its own hundred, so a value is the group's base plus the suffix less one:
  // Popit3 is 100 + 3 - 1 = 102.
  Popit1 = 100,
  Popit2 = 101,
  Popit3 = 102,
  Popit4 = 103,
  Popit5 = 104,
  Popit6 = 105,
  Popit7 = 106,
  Popit8 = 107,
  Popit9 = 108,
  Popit10 = 109,
  Popit11 = 110,
  Popit12 = 111,
  Popit13 = 112,
  Popit14 = 113,
  Popit15 = 114,
  Popit16 = 115,
  Popit17 = 116,
  Popit18 = 117,
  Popit19 = 118,
  Popit20 = 119,
  Popit21 = 120,
  Popit22 = 121,
  Popit23 = 122,
  Popit24 = 123,
  Popit25 = 124,
  Toy1 = 200,
  Toy2 = 201,
  Toy3 = 202,
  Toy4 = 203,
  Toy5 = 204,
  Toy6 = 205,
  Toy7 = 206,
  Toy8 = 207,
  Toy9 = 208,
  Toy10 = 209,
  Toy11 = 210,
  Toy12 = 211,
  Toy13 = 212,
  Toy14 = 213,
  Toy15 = 214,
  Technic1 = 300,
  Technic2 = 301,
  Technic3 = 302,
  Technic4 = 303,
  Technic5 = 304,
  Technic6 = 305,
  Technic7 = 306,
  Technic8 = 307,
};

// Every identity with its name, in the order of the values.
inline constexpr std::array<std::pair<TypeObjectEnum, std::string_view>, 58> kTypeObjectNames{{
    {TypeObjectEnum::Object1, "Object1"},
    {TypeObjectEnum::Object2, "Object2"},
    {TypeObjectEnum::Object3, "Object3"},
    {TypeObjectEnum::Object4, "Object4"},
    {TypeObjectEnum::Object5, "Object5"},
    {TypeObjectEnum::Object6, "Object6"},
    {TypeObjectEnum::Object7, "Object7"},
    {TypeObjectEnum::Object8, "Object8"},
    {TypeObjectEnum::Object9, "Object9"},
    {TypeObjectEnum::Object10, "Object10"},
    {TypeObjectEnum::Popit1, "Popit1"},
    {TypeObjectEnum::Popit2, "Popit2"},
    {TypeObjectEnum::Popit3, "Popit3"},
    {TypeObjectEnum::Popit4, "Popit4"},
    {TypeObjectEnum::Popit5, "Popit5"},
    {TypeObjectEnum::Popit6, "Popit6"},
    {TypeObjectEnum::Popit7, "Popit7"},
    {TypeObjectEnum::Popit8, "Popit8"},
    {TypeObjectEnum::Popit9, "Popit9"},
    {TypeObjectEnum::Popit10, "Popit10"},
    {TypeObjectEnum::Popit11, "Popit11"},
    {TypeObjectEnum::Popit12, "Popit12"},
    {TypeObjectEnum::Popit13, "Popit13"},
    {TypeObjectEnum::Popit14, "Popit14"},
    {TypeObjectEnum::Popit15, "Popit15"},
    {TypeObjectEnum::Popit16, "Popit16"},
    {TypeObjectEnum::Popit17, "Popit17"},
    {TypeObjectEnum::Popit18, "Popit18"},
    {TypeObjectEnum::Popit19, "Popit19"},
    {TypeObjectEnum::Popit20, "Popit20"},
    {TypeObjectEnum::Popit21, "Popit21"},
    {TypeObjectEnum::Popit22, "Popit22"},
    {TypeObjectEnum::Popit23, "Popit23"},
    {TypeObjectEnum::Popit24, "Popit24"},
    {TypeObjectEnum::Popit25, "Popit25"},
    {TypeObjectEnum::Toy1, "Toy1"},
    {TypeObjectEnum::Toy2, "Toy2"},
    {TypeObjectEnum::Toy3, "Toy3"},
    {TypeObjectEnum::Toy4, "Toy4"},
    {TypeObjectEnum::Toy5, "Toy5"},
    {TypeObjectEnum::Toy6, "Toy6"},
    {TypeObjectEnum::Toy7, "Toy7"},
    {TypeObjectEnum::Toy8, "Toy8"},
    {TypeObjectEnum::Toy9, "Toy9"},
    {TypeObjectEnum::Toy10, "Toy10"},
    {TypeObjectEnum::Toy11, "Toy11"},
    {TypeObjectEnum::Toy12, "Toy12"},
    {TypeObjectEnum::Toy13, "Toy13"},
    {TypeObjectEnum::Toy14, "Toy14"},
    {TypeObjectEnum::Toy15, "Toy15"},
    {TypeObjectEnum::Technic1, "Technic1"},
    {TypeObjectEnum::Technic2, "Technic2"},
    {TypeObjectEnum::Technic3, "Technic3"},
    {TypeObjectEnum::Technic4, "Technic4"},
    {TypeObjectEnum::Technic5, "Technic5"},
    {TypeObjectEnum::Technic6, "Technic6"},
    {TypeObjectEnum::Technic7, "Technic7"},
    {TypeObjectEnum::Technic8, "Technic8"},
}};

// Exact, case-sensitive match: "Popit3" gives Popit3, while "popit3" and "Popit26" give nothing.
inline std::optional<TypeObjectEnum> TypeObjectFromName(std::string_view name) {
  for (const auto& [type, text] : kTypeObjectNames)
    if (text == name) return type;
  return std::nullopt;
}

// Numbers in the gaps between groups give nothing: 124 is Popit25, 125 is no identity.
inline std::optional<TypeObjectEnum> TypeObjectFromValue(std::int32_t value) {
  for (const auto& [type, text] : kTypeObjectNames)
    if (static_cast<std::int32_t>(type) == value) return type;
  return std::nullopt;
}

// The name, or an empty view for a number that is no identity (a profile may
// hold one written by a later version of the game).
inline std::string_view TypeObjectName(TypeObjectEnum type) {
  for (const auto& [value, text] : kTypeObjectNames)
    if (value == type) return text;
  return {};
}

}  // namespace kelvano
