#pragma once
// Levels players draw, and the short codes they share them by.
//
// A drawing is the editor's grid: 8 columns (the board's) by 12 rows, each
// cell empty or one colour of the drawing palette. Its code is a few dozen
// URL-safe characters (base64url without padding) over a small binary form:
//
//   byte 0      format version (1)
//   byte 1      (width - 1) | (height - 1) << 3   the drawn part only
//   cells       width * height half-bytes, row by row from the top, high half
//               first: 0 empty, 1..10 a palette colour; a last odd half is 0
//   name        one byte of length (at most kMaxLevelNameBytes), then UTF-8
//   checksum    CRC-16/CCITT-FALSE of everything before, high byte first
//
// The drawn part is trimmed to its first and last rows and columns, so one
// drawing has one code. A code comes from outside (a link, a paste), so it is
// read field by field and refused whole when any of them is wrong.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "game/LevelGen.h"
#include "game/OffListLevel.h"

namespace kelvano {

inline constexpr int kDrawColumns = 8;
inline constexpr int kDrawRows = 12;
inline constexpr int kDrawColours = 10;
// Far more than the largest code (about 120 characters): a longer text is
// not read at all.
inline constexpr std::size_t kMaxCodeChars = 160;
inline constexpr std::size_t kMaxLevelNameChars = 24;  // code points
inline constexpr std::size_t kMaxLevelNameBytes = 96;  // what 24 of them can take in UTF-8
inline constexpr std::uint8_t kCodeVersion = 1;

// The colours a drawing may use, in palette order ("RRGGBB" as in pictures).
const std::array<glm::vec3, kDrawColours>& DrawPalette();

struct Drawing {
  std::string _name;
  // [row][column], row 0 at the top: 0 empty, else a palette index + 1.
  std::array<std::array<std::uint8_t, kDrawColumns>, kDrawRows> _cells{};

  bool Empty() const;
  bool operator==(const Drawing&) const = default;
};

enum class CodeFault {
  None,
  Empty,       // nothing given
  TooLong,     // more than kMaxCodeChars
  Unreadable,  // characters outside base64url, or a length no encoding has
  Damaged,     // the checksum does not match: mistyped or cut short
  Newer,       // a version this game does not know
  Broken,      // a field out of range: size, colour, padding, name, trailing bytes
};

// The text key of a fault's one line for the player.
const char* CodeFaultKey(CodeFault fault);

std::string EncodeLevelCode(const Drawing& drawing);
// A code as typed or pasted: blanks around it are dropped, and a whole link
// is read from its "level=" on.
std::optional<Drawing> DecodeLevelCode(std::string_view text, CodeFault* fault = nullptr);

// A name as a player may give it: control characters and invalid UTF-8
// dropped, runs of blanks one space, no blanks at the ends, at most
// kMaxLevelNameChars characters.
std::string SanitizeLevelName(std::string_view name);

// The drawing as a picture for the generator, the whole grid with its
// colours as letters 'a'.. (cells keep their rows and columns).
Picture DrawingPicture(const Drawing& drawing);

// The level of a drawing, made and proven as levelgen makes it, with the
// game's own figure kinds and play scene. One seed for every drawing, so a
// code plays the same on every device.
inline constexpr std::uint64_t kPlayerLevelSeed = 1;
LevelGenResult MakePlayerLevel(const Drawing& drawing);
// The text key of a refusal's one line for the player.
const char* MakeFaultKey(LevelGenFault fault);

// A player level from its share code, ready for PlayOffListLevel; nothing,
// with one line in the player's language in `why`, when the code does not
// read or its drawing makes no level.
std::optional<OffListLevel> PlayerLevelFromCode(const std::string& code, std::string* why);
// The same for a drawing that reads: its code is the level's id.
std::optional<OffListLevel> PlayerLevelFromDrawing(const Drawing& drawing, LevelGenResult* made = nullptr);

// A code given at launch (`--level CODE`, a page's "?level="), opened in
// place of the first menu of the run.
void OpenLevelCodeAtStart(const std::string& code);
// Opens the code given at launch, once: true when its level now starts (and
// it is kept in My levels, when there is room). A code that makes no level
// shows its one line and the menu opens as usual.
bool OpenPendingLevelCode();

}  // namespace kelvano
