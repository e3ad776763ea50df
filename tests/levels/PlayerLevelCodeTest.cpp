// Share codes of drawn levels: what goes in comes out, what is not a code is
// refused field by field, and a drawing becomes a proven level or says why not.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/PlayerLevelCode.h"
#include "support/TestWorld.h"
#include "util/Base64.h"

namespace {

using namespace kelvano;

// Rows top first, '.' empty, '1'..'9' and 'A' (10) palette colours; the rows
// given are the lowest ones of the grid.
Drawing Draw(const std::vector<std::string>& rows, std::string name = "") {
  Drawing d;
  d._name = std::move(name);
  // The last string lands on the last grid row and characters fill columns from 0 on, so a narrow
  // drawing hugs the left edge. More than kDrawRows strings would index outside the grid.
  const int top = kDrawRows - static_cast<int>(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const char ch = rows[r][c];
      d._cells[top + r][c] = ch == '.' ? 0 : ch == 'A' ? 10 : static_cast<std::uint8_t>(ch - '0');
    }
  return d;
}

// The rows hold 4, 8, 8, 6, 4 and 2 marked cells; the 32 bubbles expected in the last test are
// their sum.
const std::vector<std::string> kHeart = {
    ".11..11.",  //
    "11111111",  //
    "11177111",  //
    ".111111.",  //
    "..1111..",  //
    "...11...",
};

// A code put together byte by byte, with a good checksum unless told otherwise.
std::string Crafted(std::string bytes, bool goodChecksum = true) {
  // A 16-bit CRC taken from the high bit down. Working it out here lets byte strings that no
  // Drawing stands for still carry a matching checksum.
  std::uint16_t crc = 0xFFFF;
  for (char ch : bytes) {
    crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(ch) << 8);
    for (int i = 0; i < 8; ++i) crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  // One flipped bit is enough for a mismatch, while length and alphabet stay valid, so the refusal
  // comes from the checksum.
  if (!goodChecksum) crc ^= 1;
  bytes += static_cast<char>(crc >> 8);
  bytes += static_cast<char>(crc & 0xFF);
  // Standard Base64 becomes the form the codes use: no '=' at the end, '-' for '+' and '_' for
  // '/'.
  std::string code = Base64::Encode(bytes);
  while (!code.empty() && code.back() == '=') code.pop_back();
  for (char& c : code) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return code;
}

// Taking int allows values such as 0xB0, which a braced list of signed char would reject as
// narrowing. Zero bytes are kept too.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

TEST(PlayerLevelCode, RoundTripsDrawingsAndTheirNames) {
  // Colours run on from one row into the next, so the full grid uses the whole palette and has the
  // most cells a code must hold.
  std::vector<std::string> full(kDrawRows);
  for (int r = 0; r < kDrawRows; ++r)
    for (int c = 0; c < kDrawColumns; ++c) full[r] += "123456789A"[(r * kDrawColumns + c) % kDrawColours];
  const Drawing cases[] = {
      Draw(kHeart, "Heart"),
      Draw({"1"}),  // one cell, bottom-centre
      Draw(full, "Every colour"),
      Draw({"9..9", "9999"}, "Ёлка 🎄 ツリー"),
      Draw({"3"}, std::string(kMaxLevelNameChars, 'x')),
      Draw({"22", "22"}, "二十四文字の名前、二十四文字の名前、二十四文字の"),
  };
  for (const Drawing& d : cases) {
    SCOPED_TRACE(d._name);
    const std::string code = EncodeLevelCode(d);
    EXPECT_LE(code.size(), kMaxCodeChars);
    EXPECT_EQ(code.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    // Starting from a fault shows that a successful decode writes None itself.
    CodeFault fault = CodeFault::Broken;
    const auto back = DecodeLevelCode(code, &fault);
    ASSERT_TRUE(back) << CodeFaultKey(fault);
    EXPECT_EQ(fault, CodeFault::None);
    EXPECT_EQ(back->_name, d._name);
    // Compared through the code, because decoding moves a drawing to the middle: Draw puts the
    // single '1' in column 0, and it comes back centred.
    EXPECT_EQ(EncodeLevelCode(*back), code);
  }
  // The drawing comes back where a toy stands: on the floor, in the middle.
  const auto heart = DecodeLevelCode(EncodeLevelCode(Draw(kHeart, "Heart")));
  ASSERT_TRUE(heart);
  // Whole drawings can be compared here: the heart is eight cells wide and stands on the lowest
  // row, so it is already where decoding puts it.
  EXPECT_EQ(*heart, Draw(kHeart, "Heart"));
}

TEST(PlayerLevelCode, OneDrawingHasOneCodeWhereverItWasDrawn) {
  Drawing left = Draw({"11..", "1111"}, "Cup");
  Drawing high;
  high._name = "Cup";
  // The same six cells as in left, moved to columns 4 to 7 of rows 2 and 3. Equal codes mean that
  // the place of the drawing is not stored.
  high._cells[2][4] = high._cells[2][5] = high._cells[3][4] = high._cells[3][5] = high._cells[3][6] =
      high._cells[3][7] = 1;
  EXPECT_EQ(EncodeLevelCode(left), EncodeLevelCode(high));
  EXPECT_EQ(EncodeLevelCode(Drawing{}), "");
}

TEST(PlayerLevelCode, ReadsACodeFromAPastedLinkOrWithBlanksAround) {
  const std::string code = EncodeLevelCode(Draw(kHeart, "Heart"));
  for (const std::string& text : {"  " + code + "\n", "https://kelvano.example/play/?level=" + code,
                                  "https://kelvano.example/?lang=DE&level=" + code + "&args=--verbose#top"}) {
    const auto d = DecodeLevelCode(text);
    ASSERT_TRUE(d) << text;
    EXPECT_EQ(d->_name, "Heart");
  }
}

TEST(PlayerLevelCode, RefusesWhatIsNoCodeFieldByField) {
  const std::string good = EncodeLevelCode(Draw({"12"}, "Ab"));
  std::string flipped = good;
  // Character 3 holds six bits of the byte with the cells. The replacement differs but stays in
  // the alphabet, so it takes the checksum to notice it.
  flipped[3] = flipped[3] == 'A' ? 'B' : 'A';
  // Bytes {1, 0, 0x10, 0} are a smallest valid payload: version 1, a box of one by one, colour 1
  // in the high half of the cell byte, no name. Many crafted cases alter one part of it: 0xB0 is
  // colour 11, 0x11 fills the unused low half, and size byte 1 makes the box two wide while its
  // second cell stays 0.
  struct Case {
    const char* what;
    std::string code;
    CodeFault fault;
  };
  // Version, (w-1)|(h-1)<<3, cells, name length, name.
  const Case cases[] = {
      {"nothing", "", CodeFault::Empty},
      {"only blanks", " \t\n", CodeFault::Empty},
      {"an empty link", "https://x/?level=", CodeFault::Empty},
      {"longer than any code", std::string(kMaxCodeChars + 1, 'A'), CodeFault::TooLong},
      {"a huge paste", std::string(100000, 'A'), CodeFault::TooLong},
      {"standard base64 characters", good.substr(0, 4) + "+/" + good.substr(6), CodeFault::Unreadable},
      {"padding", good + "==", CodeFault::Unreadable},
      {"a blank inside", good.substr(0, 5) + " " + good.substr(5), CodeFault::Unreadable},
      {"a length no encoding has", "AAAAA", CodeFault::Unreadable},
      {"a mistyped character", flipped, CodeFault::Damaged},
      {"cut short", good.substr(0, good.size() - 3), CodeFault::Damaged},
      {"too few bytes", Crafted(Bytes({1, 0})), CodeFault::Damaged},
      {"a bad checksum", Crafted(Bytes({1, 0, 0x10, 0}), false), CodeFault::Damaged},
      {"a later version", Crafted(Bytes({2, 0, 0x10, 0})), CodeFault::Newer},
      {"version 0", Crafted(Bytes({0, 0, 0x10, 0})), CodeFault::Broken},
      {"taller than the grid", Crafted(Bytes({1, 12 << 3}) + std::string(7, '\x11') + Bytes({0})), CodeFault::Broken},
      {"a colour past the palette", Crafted(Bytes({1, 0, 0xB0, 0})), CodeFault::Broken},
      {"a filled padding half", Crafted(Bytes({1, 0, 0x11, 0})), CodeFault::Broken},
      {"an empty drawing", Crafted(Bytes({1, 0, 0x00, 0})), CodeFault::Broken},
      {"an empty last column", Crafted(Bytes({1, 1, 0x10, 0})), CodeFault::Broken},
      {"an empty top row", Crafted(Bytes({1, 1 << 3, 0x01, 0})), CodeFault::Broken},
      {"fewer cells than its size", Crafted(Bytes({1, 7 | 11 << 3, 0x11, 0})), CodeFault::Broken},
      {"a name longer than its bytes", Crafted(Bytes({1, 0, 0x10, 3, 'A'})), CodeFault::Broken},
      {"bytes after the name", Crafted(Bytes({1, 0, 0x10, 1, 'A', 'B'})), CodeFault::Broken},
      {"a control character in the name", Crafted(Bytes({1, 0, 0x10, 2, 'A', '\n'})), CodeFault::Broken},
      {"a blank at the name's end", Crafted(Bytes({1, 0, 0x10, 2, 'A', ' '})), CodeFault::Broken},
      {"invalid UTF-8 in the name", Crafted(Bytes({1, 0, 0x10, 2, 'A', 0xC3})), CodeFault::Broken},
      {"a name over the bound", Crafted(Bytes({1, 0, 0x10, 97}) + std::string(97, 'a')), CodeFault::Broken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts at None, which no case expects, so the decoder has to set it.
    CodeFault fault = CodeFault::None;
    EXPECT_FALSE(DecodeLevelCode(c.code, &fault));
    EXPECT_EQ(fault, c.fault) << CodeFaultKey(fault);
    EXPECT_STRNE(CodeFaultKey(fault), "");
  }
  // The name cases above with length and bytes in agreement. It is accepted, so their refusals
  // come from the altered name field.
  EXPECT_TRUE(DecodeLevelCode(Crafted(Bytes({1, 0, 0x10, 1, 'A'}))));
}

TEST(PlayerLevelCode, NamesAreCleanedAndBounded) {
  const std::pair<std::string, std::string> cases[] = {
      {"  My   toy ", "My toy"},
      {"Tab\there", "Tab here"},
      {"line\nbreak", "linebreak"},
      {"bad\xC3 byte", "bad byte"},
      {"\xE2\x80\xAE"
       "evil",
       "evil"},  // a right-to-left override
      {std::string(40, 'z'), std::string(kMaxLevelNameChars, 'z')},
      {"Ёжик в тумане и ещё много слов", "Ёжик в тумане и ещё мног"},
      {"   ", ""},
  };
  // Cleaning repairs what decoding refuses, such as control characters and blanks at the end. The
  // limit counts characters, not bytes: the Cyrillic name is cut to 24 characters, which take 43
  // bytes.
  for (const auto& [given, clean] : cases) EXPECT_EQ(SanitizeLevelName(given), clean) << given;
}

TEST(PlayerLevelCode, ACodeMakesAProvenPlayerLevelAndABadOneSaysWhyInOneLine) {
  testing_support::TestWorld world;
  const std::string code = EncodeLevelCode(Draw(kHeart, "Heart"));
  std::string why = "unchanged";
  const auto level = PlayerLevelFromCode("  " + code + " ", &why);
  ASSERT_TRUE(level) << why;
  EXPECT_EQ(level->kind, OffListKind::Player);
  EXPECT_EQ(level->id, code);
  EXPECT_EQ(level->name, "Heart");
  EXPECT_EQ(level->level.LevelModel()._baseFigures.empty(), false);
  int bubbles = 0;
  for (const auto& f : level->level.LevelModel()._baseFigures) bubbles += f.BubbleCount();
  EXPECT_EQ(bubbles, 32);
  // The same code is the same level on every device.
  const auto again = PlayerLevelFromCode(code, nullptr);
  ASSERT_TRUE(again);
  // Compared as JSON text, so a random choice while cutting the drawing into figures would show up
  // here.
  EXPECT_EQ(LevelJson(again->level), LevelJson(level->level));

  const std::pair<std::string, std::string> bad[] = {
      {"!!!", "This is not a level code"},
      {code.substr(0, code.size() - 2), "This code is mistyped or cut short"},
      // Reads, but a part of it floats over an empty row.
      {EncodeLevelCode(Draw({"11..", "....", "..11"})), "The marked cells float: give them something to stand on"},
  };
  // The heart's 34 bytes make a code of 46 characters. Without the last two, 44 still decode to 33
  // whole bytes, so the message is the one for a failed checksum and not for unreadable text.
  for (const auto& [text, line] : bad) {
    // Emptied so that the previous case's message cannot pass for this one.
    why.clear();
    EXPECT_FALSE(PlayerLevelFromCode(text, &why)) << text;
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(why.find('\n'), std::string::npos);
    if (!line.empty()) EXPECT_EQ(why, line);
  }
}

}  // namespace
