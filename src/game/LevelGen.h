#pragma once
// Levels made from pictures. A picture is a small text file:
//
//   # a comment
//   name Heart
//   colour r E23B4E
//   colour p FF8FA3
//   .rr..rr.
//   rrrrprrr
//
// the grid top row first, one character a cell, '.' empty. Its cells are tiled
// with the figure kinds, every figure within one colour, by an exact-cover
// search; the figures are then put in a falling order in which every copy,
// spawned and turned by the rules of play, lands on its ghost. What comes out
// has been through the level checker; a picture that cannot be made says why.
//
// The same picture and seed give the same level, byte for byte, on every
// machine: the search draws from its own random stream, not the library's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "game/LevelAssets.h"
#include "game/LevelCheck.h"

namespace kelvano {

struct Picture {
  std::string _name;
  std::vector<std::pair<char, glm::vec3>> _colours;  // letter and colour (0..1), as written
  std::vector<std::string> _rows;                    // top row first, '.' empty, as written

  const glm::vec3* Colour(char letter) const;
};

// Reads the picture format. Empty, with one line in `error`, when the text is
// not a picture: a line that is no directive and no grid row, a colour letter
// written twice or used without its line, a colour that is not RRGGBB, no name,
// no grid.
std::optional<Picture> ParsePicture(std::string_view text, std::string* error);

inline constexpr int kMaxPictureRows = 16;

// The raised, flat and shine shades of a bubble of colour `rgb`, related to it
// as the hand-made levels relate theirs.
BubblePopitData BubbleColours(const glm::vec3& rgb);

// The speeds and the reward that go with a difficulty: harder levels fall
// faster and pay more.
struct LevelPace {
  float _baseTimestep = 0.2f;
  float _speedingTimeStep = 0.05f;
  float _speedingSecondTimeStep = 0.075f;
  int _reward = 10;
};
LevelPace PaceFor(float difficulty);

// What kind of refusal `_error` is, for a caller that says it in the player's words.
enum class LevelGenFault {
  None,
  NoCells,        // nothing drawn
  TooWide,        // more columns than the board
  TooTall,        // more rows than a picture may have
  UnknownColour,  // a letter without its colour line
  Floating,       // cells with nothing under them
  CellCount,      // regions of one colour no tiling covers
  NoOrder,        // no drop order lands every figure
  Unproven,       // the level made fails to load or to pass the check
};

struct LevelGenResult {
  std::optional<LevelData> _level;  // as the game loads it back from `_json`
  std::string _json;                // the level file
  LevelCheck _check;                // the checker's verdict and features of the level made
  std::string _error;               // why the picture cannot be made, one line
  LevelGenFault _fault = LevelGenFault::None;
  // The cells the refusal is about, as (row, column) of the picture's grid,
  // top row 0: what an editor marks for the player to change.
  std::vector<std::pair<int, int>> _faultCells;

  bool Made() const { return _level.has_value(); }
};

// Tilings tried before a picture is given up: most pictures take the first,
// a few need several before one has a drop order.
inline constexpr int kMakeAttempts = 12;

// The level of a picture. `file` names the level in messages and in the check.
// Fewer `attempts` bound the time a picture may take (the daily puzzle, made
// on a phone, tries another picture instead); the same attempts give the same
// level as the default for every picture made within them.
LevelGenResult MakeLevel(const Picture& picture, std::uint64_t seed, const FigureSet& figures,
                         const PlaySceneData& scene, const std::string& file = "generated.json",
                         int attempts = kMakeAttempts);

// A level file in the shipped format, one figure a line.
std::string LevelJson(const LevelData& level);

// The picture's name as a file and text key: lowercase, every run of other
// characters than letters and digits one '_' ("Fir tree" -> "fir_tree").
std::string PictureSlug(std::string_view name);

}  // namespace kelvano
