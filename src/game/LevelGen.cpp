/*
 * Turns a small text picture into a level whose falling figures build that picture. ParsePicture
 * reads the text, and MakeLevel crops and centres the drawing, cuts it into one-colour regions,
 * tiles each with figures by exact cover and searches for an order in which they can land. Speed
 * and reward come from the measured difficulty, and the level is written as JSON, read back and
 * checked before it is returned. An attempt that fails starts again from the tiling. One seeded
 * Stream feeds both the tiling and the order search, so adding, dropping or moving a draw changes
 * the level that a seed gives.
 */
#include "game/LevelGen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include <glm/common.hpp>

namespace kelvano {
// Named, not anonymous: the game's sources build as one unit.
namespace levelgen {

// splitmix64: small, fast and the same everywhere, unlike the library's
// distributions, so a seed means one level on every machine.
class Stream {
 public:
  explicit Stream(std::uint64_t seed) : state_(seed) {}
  // The state only steps by a fixed odd number and wraps at 64 bits. The mixing works on a copy,
  // so zero is as good a seed as another.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // An empty range gives 0 without drawing, which also keeps the modulo from dividing by zero.
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
  template <class T>
  void Shuffle(std::vector<T>& items) {
    // Walks from the back and swaps each slot with one of the slots up to and including itself.
    // Three items draw Below(3), then Below(2); lists of none or one draw nothing, so list lengths
    // decide how far the stream moves.
    for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(i)]);
  }

 private:
  std::uint64_t state_;
};

// Carriage returns go too, because ParsePicture splits at newlines only and text with CRLF endings
// would otherwise keep one on each row. Text that is all blanks gives an empty string.
std::string Trim(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && (text[b] == ' ' || text[b] == '\t' || text[b] == '\r')) ++b;
  while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t' || text[e - 1] == '\r')) --e;
  return std::string(text.substr(b, e - b));
}

// Takes either letter case; -1 marks a character that is no hex digit, which ParsePicture turns
// into a refusal.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A cell of the picture on the board.
struct Square {
  int x = 0;
  // Counts up from the floor, the opposite way to the picture's rows.
  int y = 0;
  // Orders by column first, then upwards, so the front of a sorted region is the lowest cell of
  // its leftmost column. Maps, sets and the sorting of pieces rest on this order.
  bool operator<(const Square& o) const { return x != o.x ? x < o.x : y < o.y; }
  bool operator==(const Square& o) const = default;
};

// One way to put a figure on the picture: the kind, the rotation state whose
// layout covers the cells, the pivot, and the cells (indices into the region).
struct Placement {
  const FigureKindData* kind = nullptr;
  AngelTypeEnum angel = AngelTypeEnum::Angel0;
  // The board square that the layout's offsets are added to.
  Square pivot;
  std::vector<int> cells;
  // Set for one-cell figures, which ExactCover counts against its allowance.
  bool single = false;
};

// Exact cover by dancing links: every cell of a region covered once, by at
// most `singles` one-cell figures, within `nodes` steps of the search.
class ExactCover {
 public:
  // Node 0 is the root, nodes 1 to `columns` are the column headers, and each later node is one
  // cell of one row. With 4 columns the first row node is number 5. The rows are held by reference
  // and have to outlive this object.
  ExactCover(int columns, const std::vector<Placement>& rows) : rows_(rows) {
    const int header = columns + 1;
    left_.resize(static_cast<std::size_t>(header));
    right_.resize(static_cast<std::size_t>(header));
    up_.resize(static_cast<std::size_t>(header));
    down_.resize(static_cast<std::size_t>(header));
    column_.resize(static_cast<std::size_t>(header));
    rowOf_.assign(static_cast<std::size_t>(header), -1);
    size_.assign(static_cast<std::size_t>(header), 0);
    for (int c = 0; c < header; ++c) {
      // Adding `header` before the modulo keeps the index from going negative: with 5 headers, the
      // left of 0 is 4, which closes the ring through the root.
      left_[At(c)] = (c + header - 1) % header;
      right_[At(c)] = (c + 1) % header;
      up_[At(c)] = down_[At(c)] = c;
      column_[At(c)] = c;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
      int first = -1;
      for (int cell : rows[r].cells) {
        // Cell 0 belongs to column 1, since 0 is the root.
        const int c = cell + 1;
        const int n = static_cast<int>(left_.size());
        // A new node starts as a ring of its own, so a one-cell row needs no further linking and
        // the loops over the rest of its row end at once.
        left_.push_back(n);
        right_.push_back(n);
        column_.push_back(c);
        rowOf_.push_back(static_cast<int>(r));
        // The node goes in just above the header, at the bottom of the column, so Search tries
        // rows in the order they were given. The old bottom node has to be pointed at `n` before
        // the header's up link is overwritten.
        up_.push_back(up_[At(c)]);
        down_.push_back(c);
        down_[At(up_[At(c)])] = n;
        up_[At(c)] = n;
        ++size_[At(c)];
        if (first < 0) {
          first = n;
        } else {
          // Puts the node at the end of the row's ring, just left of its first node. The left link
          // of `first` is needed to find the old last node, so it changes last.
          left_[At(n)] = left_[At(first)];
          right_[At(n)] = first;
          right_[At(left_[At(first)])] = n;
          left_[At(first)] = n;
        }
      }
    }
  }

  // The rows of one cover, or nothing.
  std::optional<std::vector<int>> Solve(int singles, long nodes) {
    // After a failed search all links are back in place, so Solve may be called again with a
    // larger allowance, as MakeLevel does. After a success the chosen columns stay unlinked and
    // the object is used up. An empty result means either that no cover exists or that the steps
    // ran out.
    singles_ = singles;
    nodes_ = nodes;
    chosen_.clear();
    if (Search()) return chosen_;
    return std::nullopt;
  }

 private:
  static std::size_t At(int i) { return static_cast<std::size_t>(i); }

  // Takes the column out of the header ring and takes each row that uses it out of its other
  // columns. The removed nodes keep their own links, which is what lets Uncover put them back.
  void Cover(int c) {
    right_[At(left_[At(c)])] = right_[At(c)];
    left_[At(right_[At(c)])] = left_[At(c)];
    for (int i = down_[At(c)]; i != c; i = down_[At(i)])
      for (int j = right_[At(i)]; j != i; j = right_[At(j)]) {
        down_[At(up_[At(j)])] = down_[At(j)];
        up_[At(down_[At(j)])] = up_[At(j)];
        --size_[At(column_[At(j)])];
      }
  }
  // Undoes Cover in exactly the opposite order, up and left instead of down and right. Columns
  // have to be uncovered in the reverse of the order they were covered, or the kept links no
  // longer fit their neighbours.
  void Uncover(int c) {
    for (int i = up_[At(c)]; i != c; i = up_[At(i)])
      for (int j = left_[At(i)]; j != i; j = left_[At(j)]) {
        ++size_[At(column_[At(j)])];
        down_[At(up_[At(j)])] = j;
        up_[At(down_[At(j)])] = j;
      }
    right_[At(left_[At(c)])] = c;
    left_[At(right_[At(c)])] = c;
  }

  bool Search() {
    // No column left means each cell is covered. This is tested before the step count, so a
    // finished cover still counts when the steps are spent.
    if (right_[0] == 0) return true;
    if (--nodes_ < 0) return false;
    // The cell with the fewest ways left to cover it.
    int best = right_[0];
    // Branching on the tightest cell keeps the tree small. Ties go to the column met first in the
    // ring.
    for (int c = right_[0]; c != 0; c = right_[At(c)])
      if (size_[At(c)] < size_[At(best)]) best = c;
    // A cell with no row left ends the branch. MakeLevel gives each cell a one-cell row, so there
    // a dead end shows up instead as that row being skipped for lack of allowance.
    if (size_[At(best)] == 0) return false;
    Cover(best);
    for (int r = down_[At(best)]; r != best; r = down_[At(r)]) {
      const Placement& p = rows_[At(rowOf_[At(r)])];
      if (p.single && singles_ == 0) continue;
      if (p.single) --singles_;
      chosen_.push_back(rowOf_[At(r)]);
      // Choosing the row covers its other cells as well, which removes the rows that overlap it.
      // The undo below walks the ring leftwards so that the last column covered is the first
      // uncovered.
      for (int j = right_[At(r)]; j != r; j = right_[At(j)]) Cover(column_[At(j)]);
      if (Search()) return true;
      for (int j = left_[At(r)]; j != r; j = left_[At(j)]) Uncover(column_[At(j)]);
      chosen_.pop_back();
      if (p.single) ++singles_;
      // With the steps spent, further rows are not tried. The break comes after the undo, so the
      // links are still restored on the way out.
      if (nodes_ < 0) break;
    }
    Uncover(best);
    return false;
  }

  // Refers to the caller's list, so that list must not be changed or destroyed between the
  // constructor and Solve.
  const std::vector<Placement>& rows_;
  // Parallel arrays indexed by node number, except size_, which has entries for the headers only
  // and counts the rows still linked in a column. rowOf_ is -1 for headers.
  std::vector<int> left_, right_, up_, down_, column_, rowOf_, size_;
  std::vector<int> chosen_;
  // One-cell figures still allowed on the current branch; given back when a choice is undone.
  int singles_ = 0;
  // Search steps left. Backtracking does not give them back, so this bounds the whole of one
  // Solve.
  long nodes_ = 0;
};

// A figure of the tiling, with the colour of its cells.
struct Piece {
  const FigureKindData* kind = nullptr;
  AngelTypeEnum angel = AngelTypeEnum::Angel0;
  Square pivot;
  // Kept in the order of the figure's layout, not sorted.
  std::vector<Square> squares;
  glm::vec3 colour{1.0f};
};

// The cells are the kind's own layout for the piece's rotation state, as offsets from the pivot,
// and the pivot's square becomes the position. The kind's full set of layouts and its offset list
// go along in memory, though LevelJson does not write them.
FigureData FigureOf(const Piece& piece) {
  FigureData f;
  f._typeFigure = piece.kind->_typeFigure;
  f._position = glm::vec3(static_cast<float>(piece.pivot.x), static_cast<float>(piece.pivot.y), 0.0f);
  f._partFigures = piece.kind->_default[static_cast<std::size_t>(piece.angel)].PositionsList;
  f._default = piece.kind->_default;
  f._offsetPositionsList = piece.kind->_offsetPositionsList;
  f._bubbleItem = BubbleColours(piece.colour);
  return f;
}

// The picture on the board: its cells by square, bottom row on the floor,
// centred between the walls.
struct Layout {
  // Holds drawn cells only, so a square that is missing from the map is empty.
  std::map<Square, char> cells;
  int width = 0;
  int height = 0;
};

// These are board coordinates, with y 0 on the floor. The picture's own rows and columns are given
// through _faultCells instead.
std::string At(const Square& s) { return "(" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")"; }

// Why the figures cannot be ordered, for the refusal.
struct OrderFailure {
  // The first failure of a search is kept and later ones do not replace it, so the text tells
  // where the search first got stuck.
  std::string reason;
  std::vector<Square> squares;  // the cells of the figures it is about
};

// Falling order: a copy can only come down a column that no landed copy
// covers, so a figure lower in a column goes first. Among the figures free to
// go, the search tries the lowest first and backs off when one cannot land.
class OrderSearch {
 public:
  // Works out which pieces wait for which. In each column the cells are sorted upwards, and where
  // two neighbours in that list belong to different pieces the upper waits for the lower. If piece
  // 0 holds rows 0 and 1 of a column and piece 2 holds row 2, before_[2] gets 0. Gaps do not
  // matter, since a piece above an empty square still waits for the one under the gap.
  OrderSearch(const std::vector<FigureData>& figures, const std::vector<Piece>& pieces, const PlaySceneData& scene,
              Stream& stream)
      : figures_(figures), scene_(scene), stream_(stream) {
    const std::size_t n = figures.size();
    before_.assign(n, {});
    std::map<int, std::vector<std::pair<int, int>>> columns;  // x -> (y, piece)
    for (std::size_t p = 0; p < n; ++p)
      for (const Square& s : pieces[p].squares) columns[s.x].push_back({s.y, static_cast<int>(p)});
    for (auto& [x, cells] : columns) {
      std::sort(cells.begin(), cells.end());
      for (std::size_t i = 1; i < cells.size(); ++i)
        if (cells[i - 1].second != cells[i].second)
          before_[static_cast<std::size_t>(cells[i].second)].insert(cells[i - 1].second);
    }
    low_.resize(n);
    for (std::size_t p = 0; p < n; ++p) {
      // A start value above the rows of a picture, so that the first cell replaces it.
      low_[p] = 1 << 20;
      for (const Square& s : pieces[p].squares) low_[p] = std::min(low_[p], s.y);
    }
    squares_.resize(n);
    for (std::size_t p = 0; p < n; ++p) squares_[p] = pieces[p].squares;
  }

  // Gives the indices of the figures in landing order. `failure` may be filled even when an order
  // is found, because a figure can fail early and land later, so it has meaning only when the
  // result is empty.
  std::optional<std::vector<int>> Run(OrderFailure& failure) {
    std::vector<int> order;
    std::vector<bool> placed(figures_.size(), false);
    DropBoard board(scene_, 0.2f);
    tries_ = 0;
    if (Step(board, order, placed, failure)) return order;
    return std::nullopt;
  }

 private:
  // Depth first, landing one figure per level. The board is copied for each landing, so backing
  // off just drops the copy, while `order` and `placed` are shared between levels and have to be
  // undone by hand.
  bool Step(const DropBoard& board, std::vector<int>& order, std::vector<bool>& placed, OrderFailure& failure) {
    if (order.size() == figures_.size()) return true;
    std::vector<int> free;
    for (std::size_t p = 0; p < figures_.size(); ++p) {
      if (placed[p]) continue;
      bool ready = true;
      for (int b : before_[p]) ready = ready && placed[static_cast<std::size_t>(b)];
      if (ready) free.push_back(static_cast<int>(p));
    }
    // Figures remain but each waits for another one. This happens when two pieces each have a cell
    // above the other in some column, so neither can go first, and all the unplaced figures are
    // reported.
    if (free.empty()) {
      if (failure.reason.empty()) {
        failure.reason =
            "a region no drop order can fill: figures hook into each other around " + At(FirstUnplaced(placed));
        for (std::size_t p = 0; p < placed.size(); ++p)
          if (!placed[p]) failure.squares.insert(failure.squares.end(), squares_[p].begin(), squares_[p].end());
      }
      return false;
    }
    // The shuffle decides only between figures whose lowest cells are in the same row, as the
    // stable sort keeps the shuffled order among equals. An ordinary sort could order those
    // differently from one library to another.
    stream_.Shuffle(free);
    std::stable_sort(free.begin(), free.end(), [&](int a, int b) {
      return low_[static_cast<std::size_t>(a)] < low_[static_cast<std::size_t>(b)];
    });
    for (int p : free) {
      // Counts tries over the whole Run, not for each level of the search.
      if (++tries_ > kMaxTries) return false;
      const FigureCheck check = board.Try(figures_[static_cast<std::size_t>(p)], false, DropBoard::Measure::PassOnly);
      if (!check.Passed()) {
        if (failure.reason.empty()) {
          failure.reason = Why(p, check);
          failure.squares = squares_[static_cast<std::size_t>(p)];
        }
        // The figure stays unplaced and is offered again at deeper levels, where other landed
        // figures may hold it up.
        continue;
      }
      DropBoard next = board;
      next.LandGhost(figures_[static_cast<std::size_t>(p)]);
      order.push_back(p);
      placed[static_cast<std::size_t>(p)] = true;
      if (Step(next, order, placed, failure)) return true;
      order.pop_back();
      placed[static_cast<std::size_t>(p)] = false;
      // Once the tries are spent each level returns at once, without going through its other
      // figures.
      if (tries_ > kMaxTries) return false;
    }
    return false;
  }

  // The caller has at least one figure unplaced; the empty square at the end only completes the
  // function.
  Square FirstUnplaced(const std::vector<bool>& placed) const {
    for (std::size_t p = 0; p < placed.size(); ++p)
      if (!placed[p]) return squares_[p].front();
    return {};
  }

  // Reads the first problem, so the check passed in has to carry at least one.
  std::string Why(int p, const FigureCheck& check) const {
    const Square at = squares_[static_cast<std::size_t>(p)].front();
    const std::string& problem = check._problems.front();
    // Recognised by the wording of the check's message. If that text changes, an overhang falls
    // through to the general sentence below.
    if (problem.find("comes to rest") != std::string::npos)
      return "a region no drop order can fill: a hole under an overhang at " + At(at) +
             ", the figure there falls past its place";
    return "a region no drop order can fill: the figure at " + At(at) + " " + problem;
  }

  // Every ordering a picture needs is found in far fewer; this only bounds a
  // picture that has none.
  static constexpr int kMaxTries = 4000;

  const std::vector<FigureData>& figures_;
  const PlaySceneData& scene_;
  // The same stream that MakeLevel shuffles the tilings with, so each attempt goes on from where
  // the last one stopped.
  Stream& stream_;
  // For each piece, the pieces that have to be down before it.
  std::vector<std::set<int>> before_;
  std::vector<int> low_;
  std::vector<std::vector<Square>> squares_;
  int tries_ = 0;
};

// Writes at most three decimals and cuts what is not needed: 0.150 becomes 0.15 and 12.000 becomes
// 12. The cutting of zeros stops at the point, so 100.000 keeps its own zeros.
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(v));
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A small negative such as -0.0004 prints as -0.000 and is cut to -0; it is written as a plain
  // zero.
  if (s == "-0") s = "0";
  return s;
}

std::string Vec(const glm::vec3& v) { return "[" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + "]"; }
std::string Rgba(const glm::vec4& c) {
  return "[" + Number(c.r) + ", " + Number(c.g) + ", " + Number(c.b) + ", " + Number(c.a) + "]";
}
std::string Shades(const PopitColor& c) {
  return "{\"_baseColor\": " + Rgba(c._baseColor) + ", \"_hColor\": " + Rgba(c._hColor) +
         ", \"_sColor\": " + Rgba(c._sColor) + "}";
}

// Escapes quotes, backslashes and control characters; other bytes pass unchanged, so UTF-8 names
// survive. The cast to unsigned matters where char is signed, since bytes from 0x80 up would then
// count as below 0x20.
std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += esc;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// FNV-1a: the same number for a name everywhere.
std::uint64_t NameHash(const std::string& name) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  return h;
}

glm::vec4 Opaque(const glm::vec3& c) { return glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1.0f); }

// Three decimals is also what Number writes, so a colour loses nothing more on its way into the
// JSON: 128 / 255 = 0.50196 becomes 0.502 here already.
glm::vec3 Rounded(const glm::vec3& c) { return glm::round(c * 1000.0f) / 1000.0f; }

}  // namespace levelgen

using namespace levelgen;

// Gives null for a letter that has no colour. The pointer leads into _colours itself, so it should
// not be held while colours are added.
const glm::vec3* Picture::Colour(char letter) const {
  for (const auto& [l, c] : _colours)
    if (l == letter) return &c;
  return nullptr;
}

// Reads line by line: name and colour lines first, and whatever else is not blank is a grid row.
// The first mistake ends the parse with its line number, and `error` may be null when the caller
// does not want the text.
std::optional<Picture> ParsePicture(std::string_view text, std::string* error) {
  Picture picture;
  bool named = false;
  int lineNumber = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };
  std::size_t start = 0;
  // Equality lets in empty text and the empty piece after a final newline, which both count as a
  // blank line and end the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // The cut comes before anything is matched, so # can be neither a colour letter nor part of a
    // name.
    if (const std::size_t hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
    const std::string line = Trim(raw);
    // A blank line inside the grid is skipped and the rows around it close up; an empty row has to
    // be drawn with dots.
    if (line.empty()) {
      if (end == text.size()) break;
      continue;
    }
    // The bare word is matched as well, so that it is reported as an empty name and not as a grid
    // row with unknown letters.
    if (line.rfind("name ", 0) == 0 || line == "name") {
      if (!picture._rows.empty()) return fail("the name comes before the grid");
      picture._name = Trim(std::string_view(line).substr(4));
      if (picture._name.empty()) return fail("the name is empty");
      named = true;
    } else if (line.rfind("colour ", 0) == 0 || line == "colour") {
      if (!picture._rows.empty()) return fail("the colours come before the grid");
      const std::string rest = Trim(std::string_view(line).substr(6));
      // Exactly eight characters: letter, space and six digits, as in "R FF8000". This test is
      // what makes the fixed indices below valid.
      if (rest.size() != 8 || rest[1] != ' ') return fail("a colour line is \"colour L RRGGBB\", not \"" + line + "\"");
      const char letter = rest[0];
      if (letter == '.') return fail("'.' is the empty cell, not a colour");
      if (picture.Colour(letter)) return fail(std::string("colour '") + letter + "' is given twice");
      int value[6];
      for (int i = 0; i < 6; ++i) {
        value[i] = HexDigit(rest[static_cast<std::size_t>(2 + i)]);
        if (value[i] < 0) return fail("colour '" + std::string(1, letter) + "' is not RRGGBB: " + rest.substr(2));
      }
      // Two digits make one channel: FF8000 gives 255, 128 and 0, stored as 1, 0.502 and 0.
      picture._colours.push_back({letter, glm::vec3(static_cast<float>(value[0] * 16 + value[1]) / 255.0f,
                                                    static_cast<float>(value[2] * 16 + value[3]) / 255.0f,
                                                    static_cast<float>(value[4] * 16 + value[5]) / 255.0f)});
    } else {
      // Leading blanks are trimmed already, so rows line up by their first character that is not
      // blank, and indentation moves nothing. Rows may differ in length, as MakeLevel takes a
      // short one as empty at its end.
      for (std::size_t c = 0; c < line.size(); ++c) {
        const char ch = line[c];
        if (ch == '.') continue;
        if (ch == ' ' || ch == '\t') return fail("a grid row has no spaces: \"" + line + "\"");
        if (!picture.Colour(ch))
          return fail("unknown colour letter '" + std::string(1, ch) + "' in row " +
                      std::to_string(picture._rows.size() + 1) + ", column " + std::to_string(c + 1));
      }
      picture._rows.push_back(line);
    }
    if (end == text.size()) break;
  }
  // This and the next test concern the whole text, so their messages carry no line number.
  if (!named) {
    if (error) *error = "no \"name\" line";
    return std::nullopt;
  }
  if (picture._rows.empty()) {
    if (error) *error = "no grid";
    return std::nullopt;
  }
  return picture;
}

BubblePopitData BubbleColours(const glm::vec3& rgb) {
  // Fitted to the shades of the hand-made levels. Raised: the shine goes 45%
  // of the way to white, the shade is 68% of the colour. Flat: the same hue at
  // 55% of the saturation, and a brightness that follows the colour's own
  // (mostly its green, as the eye sees it); its shine goes 35% of the way to
  // white and its shade is 70% of it.
  const glm::vec3 c = glm::clamp(rgb, 0.0f, 1.0f);
  const float hi = std::max({c.r, c.g, c.b});
  const float lo = std::min({c.r, c.g, c.b});
  // Black has no highest channel to divide by and counts as having no saturation.
  const float saturation = hi <= 0.0f ? 0.0f : (hi - lo) / hi;
  // The four weights add up to 0.7558, so the flat side reaches at most about three quarters of
  // the colour's brightest channel.
  const float flatValue = std::clamp(0.0897f * c.r + 0.3654f * c.g + 0.0156f * c.b + 0.2851f * hi, 0.0f, 1.0f);
  const float flatSaturation = 0.55f * saturation;
  // Same hue: each channel keeps its place between the colour's lowest and highest.
  glm::vec3 flat(flatValue);
  // A grey has no span between its channels and keeps the plain brightness set above; dividing by
  // the span would give no number.
  if (hi > lo) {
    const glm::vec3 t = (c - lo) / (hi - lo);
    // The highest channel has t = 1 and keeps flatValue, the lowest loses the full flatSaturation.
    // Pure red gives flatValue 0.3748 and flatSaturation 0.55, so the flat side is 0.375, 0.169,
    // 0.169 once rounded.
    flat = flatValue * (1.0f - flatSaturation * (1.0f - t));
  }
  const glm::vec3 raised = Rounded(c);
  flat = Rounded(flat);
  BubblePopitData data;
  data._onPopitColor._baseColor = Opaque(raised);
  data._onPopitColor._hColor = Opaque(Rounded(raised + (1.0f - raised) * 0.45f));
  data._onPopitColor._sColor = Opaque(Rounded(raised * 0.68f));
  data._offPopitColor._baseColor = Opaque(flat);
  data._offPopitColor._hColor = Opaque(Rounded(flat + (1.0f - flat) * 0.35f));
  data._offPopitColor._sColor = Opaque(Rounded(flat * 0.70f));
  return data;
}

// Sets only the base time step and the reward; the two speeding steps keep what LevelPace starts
// with. A difficulty of 35 gives t = 0.5, a step of 0.185 s and a reward of 5 * 11 = 55.
LevelPace PaceFor(float difficulty) {
  // The hand-made levels run from 0.22 s a step for the first toy to 0.15 s
  // for the hardest; a generated level takes its place on that scale, and
  // pays as its difficulty climbs.
  LevelPace pace;
  const float t = std::clamp((difficulty - 10.0f) / 50.0f, 0.0f, 1.0f);
  pace._baseTimestep = std::round((0.22f - 0.07f * t) * 1000.0f) / 1000.0f;
  // The reward goes in fives, is at least 10 and does not stop where the speed does: at 60 it is
  // 105 and it climbs on from there.
  pace._reward = std::max(10, 5 * static_cast<int>(std::lround((difficulty - 8.0f) / 2.5f)));
  return pace;
}

// Lower-cases ASCII letters and turns each run of other bytes between kept characters into one
// underscore: " Big--Cat! 2" becomes big_cat_2. A name without ASCII letters or digits gives an
// empty string.
std::string PictureSlug(std::string_view name) {
  std::string slug;
  bool gap = false;
  for (char ch : name) {
    const auto u = static_cast<unsigned char>(ch);
    const bool alnum = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
    if (!alnum) {
      gap = true;
      continue;
    }
    // The underscore is written only when another kept character follows, so none appears at
    // either end.
    if (gap && !slug.empty()) slug += '_';
    gap = false;
    slug += static_cast<char>(u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u);
  }
  return slug;
}

// Numbers go through Number, so the text can differ from the level in memory after the third
// decimal. That is why MakeLevel checks and returns the level read back from this text.
std::string LevelJson(const LevelData& level) {
  std::string out = "{\n";
  out += "  \"_name\": " + JsonString(level._name) + ",\n";
  out += "  \"_reward\": " + std::to_string(level._reward) + ",\n";
  out += "  \"_typeBack\": \"" + std::string(ToString(level._typeBack)) + "\",\n";
  out += "  \"_baseTimestep\": " + Number(level._baseTimestep) + ",\n";
  out += "  \"_speedingTimeStep\": " + Number(level._speedingTimeStep) + ",\n";
  out += "  \"_speedingSecondTimeStep\": " + Number(level._speedingSecondTimeStep) + ",\n";
  out += "  \"_modelLevel\": {\n    \"_baseFigures\": [\n";
  const auto& figures = level._modelLevel._baseFigures;
  for (std::size_t i = 0; i < figures.size(); ++i) {
    const FigureData& f = figures[i];
    std::string cells;
    for (const auto& c : f._partFigures) cells += (cells.empty() ? "" : ", ") + Vec(c);
    out += "      {\"_typeFigure\": \"" + std::string(ToString(f._typeFigure)) +
           "\", \"_position\": " + Vec(f._position) + ", \"_partFigures\": [" + cells +
           "], \"_bubbleItem\": {\"_onPopitColor\": " + Shades(f._bubbleItem._onPopitColor) +
           ", \"_offPopitColor\": " + Shades(f._bubbleItem._offPopitColor) + "}}" +
           (i + 1 < figures.size() ? ",\n" : "\n");
  }
  out += "    ]\n  }\n}\n";
  return out;
}

// Faults that no seed can mend are refused first, before a number is drawn: size, unknown letters,
// floating cells and cell counts. Then come up to `attempts` tries, each with a new tiling and a
// new order. A success fills the level, its JSON and its check; a refusal carries the fault, the
// text and the picture cells concerned.
LevelGenResult MakeLevel(const Picture& picture, std::uint64_t seed, const FigureSet& figures,
                         const PlaySceneData& scene, const std::string& file, int attempts) {
  LevelGenResult result;
  // Returns a copy of `result`, so the fault cells have to be marked before this is called.
  auto refuse = [&](LevelGenFault fault, const std::string& why) {
    result._fault = fault;
    result._error = why;
    return result;
  };

  // The drawn part of the grid: empty rows and columns around it are no part of the toy.
  int top = -1, bottom = -1, left = 1 << 20, right = -1;
  for (std::size_t r = 0; r < picture._rows.size(); ++r)
    for (std::size_t c = 0; c < picture._rows[r].size(); ++c)
      if (picture._rows[r][c] != '.') {
        if (top < 0) top = static_cast<int>(r);
        bottom = static_cast<int>(r);
        left = std::min(left, static_cast<int>(c));
        right = std::max(right, static_cast<int>(c));
      }
  if (top < 0) return refuse(LevelGenFault::NoCells, "the picture has no cells");
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  // Measured after cropping, so empty margins in the drawing do not count against the board.
  if (width > scene._column)
    return refuse(LevelGenFault::TooWide, "wider than the board: " + std::to_string(width) +
                                              " columns, the board has " + std::to_string(scene._column));
  if (height > kMaxPictureRows)
    return refuse(LevelGenFault::TooTall, "taller than a picture may be: " + std::to_string(height) +
                                              " rows, at most " + std::to_string(kMaxPictureRows));
  // A Picture may be built without ParsePicture, so the letters are tested again. The colour
  // lookup during tiling dereferences its result and relies on this.
  for (std::size_t r = 0; r < picture._rows.size(); ++r)
    for (std::size_t c = 0; c < picture._rows[r].size(); ++c) {
      const char ch = picture._rows[r][c];
      if (ch == '.' || picture.Colour(ch)) continue;
      for (std::size_t r2 = 0; r2 < picture._rows.size(); ++r2)
        for (std::size_t c2 = 0; c2 < picture._rows[r2].size(); ++c2)
          if (picture._rows[r2][c2] == ch) result._faultCells.push_back({static_cast<int>(r2), static_cast<int>(c2)});
      return refuse(LevelGenFault::UnknownColour, "unknown colour letter '" + std::string(1, ch) + "'");
    }

  Layout layout;
  layout.width = width;
  layout.height = height;
  // With an odd number of columns left over, the spare one goes to the right: a picture 5 wide on
  // a board of 8 starts at column 1 and leaves 2 free.
  const int x0 = (scene._column - width) / 2;
  for (int r = top; r <= bottom; ++r) {
    const std::string& row = picture._rows[static_cast<std::size_t>(r)];
    // The second bound covers rows shorter than the widest one. The row is turned over here, so
    // the lowest drawn row lands at y 0.
    for (int c = left; c <= right && c < static_cast<int>(row.size()); ++c)
      if (row[static_cast<std::size_t>(c)] != '.')
        layout.cells[{x0 + c - left, bottom - r}] = row[static_cast<std::size_t>(c)];
  }
  const int cellCount = static_cast<int>(layout.cells.size());
  // Board squares back to the picture's own rows and columns, for the marks.
  auto mark = [&](const std::vector<Square>& squares) {
    result._faultCells.clear();
    for (const Square& s : squares) result._faultCells.push_back({bottom - s.y, s.x - x0 + left});
    std::sort(result._faultCells.begin(), result._faultCells.end());
    result._faultCells.erase(std::unique(result._faultCells.begin(), result._faultCells.end()),
                             result._faultCells.end());
  };

  // A group of touching cells that does not reach the floor has nothing to land on.
  {
    // Fills over side neighbours whatever their colour; touching at a corner does not count. One
    // cell on the floor is enough to ground its whole group. Cells are marked as seen when pushed,
    // so none is stacked twice.
    std::set<Square> seen;
    for (const auto& [start, letter] : layout.cells) {
      if (seen.count(start)) continue;
      std::vector<Square> stack{start};
      seen.insert(start);
      bool grounded = false;
      Square lowest = start;
      std::vector<Square> group;
      while (!stack.empty()) {
        const Square s = stack.back();
        stack.pop_back();
        group.push_back(s);
        grounded = grounded || s.y == 0;
        if (s.y < lowest.y) lowest = s;
        for (const Square n : {Square{s.x + 1, s.y}, Square{s.x - 1, s.y}, Square{s.x, s.y + 1}, Square{s.x, s.y - 1}})
          if (layout.cells.count(n) && seen.insert(n).second) stack.push_back(n);
      }
      if (!grounded) {
        mark(group);
        return refuse(LevelGenFault::Floating, "a region no drop order can fill: the cells at " + At(lowest) +
                                                   " hang over a hole with nothing under them");
      }
    }
  }

  const FigureKindData* single = figures.Find(TypeFigureEnum::One);
  std::vector<const FigureKindData*> kinds;
  // The tiling uses four-cell kinds only, apart from the one-cell figure that fills gaps.
  for (const auto& kind : figures._figures)
    if (kind.CellCount() == 4) kinds.push_back(&kind);
  if (!single) return refuse(LevelGenFault::Unproven, "the figure kinds have no one-cell figure");

  // Regions: the touching cells of one colour. Each is tiled on its own.
  std::vector<std::vector<Square>> regions;
  {
    // The same fill, but it stops where the letter changes, so two separate patches of one colour
    // become two regions.
    std::set<Square> seen;
    for (const auto& [start, letter] : layout.cells) {
      if (seen.count(start)) continue;
      std::vector<Square> region;
      std::vector<Square> stack{start};
      seen.insert(start);
      while (!stack.empty()) {
        const Square s = stack.back();
        stack.pop_back();
        region.push_back(s);
        for (const Square n :
             {Square{s.x + 1, s.y}, Square{s.x - 1, s.y}, Square{s.x, s.y + 1}, Square{s.x, s.y - 1}}) {
          auto it = layout.cells.find(n);
          if (it != layout.cells.end() && it->second == letter && seen.insert(n).second) stack.push_back(n);
        }
      }
      // The position in this sorted list is the cell's number in the exact cover.
      std::sort(region.begin(), region.end());
      regions.push_back(std::move(region));
    }
  }
  int leastSingles = 0;
  // Four-cell figures cover multiples of four, so a region of 10 cells needs at least 2 one-cell
  // figures.
  for (const auto& region : regions) leastSingles += static_cast<int>(region.size() % 4);
  // One-cell figures fill what the four-cell ones cannot, but a toy made of
  // them is no puzzle: a few, and one more for every eight cells.
  const int singleCap = 4 + cellCount / 8;
  const std::string countReason = "a cell count no tiling reaches: " + std::to_string(cellCount) +
                                  " cells in regions of one colour that need more than " + std::to_string(singleCap) +
                                  " one-cell figures";
  // The regions left with cells over, which one-cell figures would have to fill.
  auto markLeftovers = [&] {
    std::vector<Square> over;
    for (const auto& region : regions)
      if (region.size() % 4 != 0) over.insert(over.end(), region.begin(), region.end());
    mark(over);
  };
  // Even the smallest possible number is over the cap, so no tiling could help and the search is
  // not started.
  if (leastSingles > singleCap) {
    markLeftovers();
    return refuse(LevelGenFault::CellCount, countReason);
  }

  // Made once, outside the loop: a stream started afresh for each attempt would repeat the same
  // tiling and the same failure.
  Stream stream(seed ^ 0x6B656C76616E6Full);
  std::string lastReason;
  LevelGenFault lastFault = LevelGenFault::None;
  std::vector<Square> lastSquares;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    std::vector<Piece> pieces;
    int singlesUsed = 0;
    bool tiled = true;
    for (const auto& region : regions) {
      std::map<Square, int> index;
      for (std::size_t i = 0; i < region.size(); ++i) index[region[i]] = static_cast<int>(i);
      std::vector<Placement> rows;
      // Different rotations or pivots can cover the same cells, as the four states of a square
      // figure do. Only the first is kept, since repeats would use up search steps on the same
      // choice.
      std::set<std::vector<int>> shapes;
      for (const FigureKindData* kind : kinds)
        for (int a = 0; a < 4; ++a)
          for (const Square& at : region) {
            // Every cell of the layout on the region, with `at` under the pivot.
            Placement p;
            p.kind = kind;
            p.angel = static_cast<AngelTypeEnum>(a);
            p.pivot = at;
            bool fits = true;
            for (const auto& l : kind->_default[static_cast<std::size_t>(a)].PositionsList) {
              // The layout offsets are floats and are rounded to whole squares before the lookup.
              const Square s{at.x + static_cast<int>(std::lround(l.x)), at.y + static_cast<int>(std::lround(l.y))};
              auto it = index.find(s);
              if (it == index.end()) {
                fits = false;
                break;
              }
              p.cells.push_back(it->second);
            }
            if (!fits) continue;
            // A sorted copy serves for comparing, so the placement itself keeps its cells in
            // layout order.
            std::vector<int> key = p.cells;
            std::sort(key.begin(), key.end());
            if (shapes.insert(key).second) rows.push_back(std::move(p));
          }
      // Shuffled before the one-cell rows are added. Search tries rows in list order, so those
      // stay the last resort for each cell.
      stream.Shuffle(rows);
      for (std::size_t i = 0; i < region.size(); ++i) {
        Placement p;
        p.kind = single;
        p.pivot = region[i];
        p.cells = {static_cast<int>(i)};
        p.single = true;
        rows.push_back(std::move(p));
      }
      ExactCover cover(static_cast<int>(region.size()), rows);
      std::optional<std::vector<int>> chosen;
      const int remainder = static_cast<int>(region.size() % 4);
      // The one-cell figures in a full cover leave the same remainder by four as the region, so
      // other counts need no try: 10 cells are tried with 2, then 6, then 10. Starting low keeps
      // the figures that are no puzzle few.
      for (int budget = remainder; budget <= static_cast<int>(region.size()) && !chosen; budget += 4) {
        if (singlesUsed + budget > singleCap) break;
        chosen = cover.Solve(budget, 20000);
      }
      if (!chosen) {
        tiled = false;
        lastSquares = region;
        break;
      }
      const glm::vec3 colour = *picture.Colour(layout.cells.at(region.front()));
      for (int r : *chosen) {
        const Placement& p = rows[static_cast<std::size_t>(r)];
        Piece piece;
        piece.kind = p.kind;
        piece.angel = p.angel;
        piece.pivot = p.pivot;
        piece.colour = colour;
        for (int c : p.cells) piece.squares.push_back(region[static_cast<std::size_t>(c)]);
        // Counts the one-cell figures really used, which may be fewer than the budget allowed.
        if (p.single) ++singlesUsed;
        pieces.push_back(std::move(piece));
      }
    }
    if (!tiled) {
      if (lastReason.empty()) {
        lastReason = countReason;
        lastFault = LevelGenFault::CellCount;
      }
      continue;
    }
    // Pieces in a seeded order that does not depend on the regions' order.
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.squares < b.squares; });
    // Runs parallel to `pieces`: OrderSearch uses one index for both, and the order it returns
    // points into this list.
    std::vector<FigureData> data;
    for (const auto& piece : pieces) data.push_back(FigureOf(piece));

    OrderSearch search(data, pieces, scene, stream);
    OrderFailure failure;
    const auto order = search.Run(failure);
    if (!order) {
      lastReason = failure.reason.empty() ? "a region no drop order can fill" : failure.reason;
      lastFault = LevelGenFault::NoOrder;
      lastSquares = failure.squares;
      continue;
    }

    LevelData level;
    level._file = file;
    level._name = picture._name;
    level._loaded = true;
    for (int p : *order) level._modelLevel._baseFigures.push_back(data[static_cast<std::size_t>(p)]);
    // Seeds next to each other give the same picture different backgrounds, since adding one turns
    // even into odd.
    level._typeBack = (seed + NameHash(picture._name)) % 2 == 0 ? TypeBackEnum::Back1 : TypeBackEnum::Back2;
    // The speed follows the difficulty at a middling speed; the reward, the
    // difficulty at the level's own.
    const LevelCheck first = CheckLevel(level, 1, scene);
    const LevelPace pace = PaceFor(first.Difficulty());
    level._baseTimestep = pace._baseTimestep;
    level._speedingTimeStep = pace._speedingTimeStep;
    level._speedingSecondTimeStep = pace._speedingSecondTimeStep;
    // Measured again because the time steps just set can change the difficulty.
    level._reward = PaceFor(CheckLevel(level, 1, scene).Difficulty())._reward;

    // What is written is what is proven: the text read back as the game reads it.
    std::string json = LevelJson(level);
    std::vector<std::string> problems;
    const auto text = json;
    // Answers from memory and only for this level's own name; a request for another one finds
    // nothing.
    const TextSource source = [&](const std::string& name) -> std::optional<std::string> {
      if (name == file) return text;
      return std::nullopt;
    };
    auto loaded = LoadLevelData(file, 1, figures, source, &problems);
    if (!loaded) {
      lastReason = "the level made does not load: " + (problems.empty() ? std::string() : problems.front());
      lastFault = LevelGenFault::Unproven;
      lastSquares.clear();
      continue;
    }
    // Checks the level as loaded, not the one built above, so rounding in the text and the work of
    // the loader are covered too.
    LevelCheck check = CheckLevel(*loaded, 1, scene);
    if (!check.Passed()) {
      const auto faults = check.FaultLines();
      lastReason = "the level made fails the check: " + (faults.empty() ? std::string() : faults.front());
      lastFault = LevelGenFault::Unproven;
      lastSquares.clear();
      continue;
    }
    result._level = std::move(loaded);
    result._json = std::move(json);
    result._check = std::move(check);
    return result;
  }
  // Reached when all attempts have failed, and reports the last failure noted. After a load or
  // check failure the list is empty and no cell is marked.
  mark(lastSquares);
  return refuse(lastFault, lastReason);
}

}  // namespace kelvano
