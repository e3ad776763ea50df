/*
 * Packs a drawing into a short text code, reads such a code back, and makes a playable level from
 * either. Decoding undoes the encoder's steps in reverse and stops at the first that fails, so a
 * caller gets a whole Drawing or nothing. Both routes to a level meet in PlayerLevelFromDrawing,
 * which runs the generator and takes the drawing's own code as the level's id. The loaded
 * generator content and the launch code are kept in the RunContext: OpenLevelCodeAtStart stores
 * the code, and OpenPendingLevelCode takes it out again, so a second call finds nothing.
 */
#include "game/PlayerLevelCode.h"

#include <algorithm>
#include <vector>

#include "game/PlayerLevels.h"
#include "localization/DLocalizationManager.h"
#include "platform/Log.h"
#include "platform/RunContext.h"
#include "platform/Utf8.h"
#include "platform/services/Services.h"
#include "util/Base64.h"

namespace kelvano {
namespace {

// Red is the high byte: 0xFF9A3C gives 255, 154 and 60 over 255, about (1.0, 0.604, 0.235).
glm::vec3 Rgb(unsigned hex) {
  return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
          static_cast<float>(hex & 0xFF) / 255.0f};
}

// Works bit by bit, highest bit first. The start value 0xFFFF makes leading zero bytes count. As a
// test value, the text "123456789" gives 0x29B1.
std::uint16_t Crc16(std::string_view bytes) {
  std::uint16_t crc = 0xFFFF;
  for (char ch : bytes) {
    crc ^= static_cast<std::uint16_t>(static_cast<unsigned char>(ch) << 8);
    for (int i = 0; i < 8; ++i) crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

// Compared by range, so the locale has no say and a byte above 0x7F matches nothing. '=' is not
// accepted either: a code that still has its padding is refused as Unreadable.
bool CodeChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The result is a view into the caller's text, which must outlive it. A text of blanks alone comes
// back empty.
std::string_view TrimBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// What the generator needs of the game's content, read once per run.
struct PendingCode {
  // Held between OpenLevelCodeAtStart, which sets it, and OpenPendingLevelCode, which empties it.
  std::optional<std::string> code;
};

// `loaded` means that loading was tried, not that it worked; the two optionals tell that.
struct MakerContent {
  bool loaded = false;
  std::optional<FigureSet> figures;
  std::optional<PlaySceneData> scene;
};

}  // namespace

// The order is part of the code format: a cell stores its palette index + 1, so value 3 is
// 0xFFD23F. Reordering the list would recolour codes already shared. The array is static because
// callers get a reference to it.
const std::array<glm::vec3, kDrawColours>& DrawPalette() {
  // The toy colours of the shipped pictures: bright ones a child names, and a
  // brown, a cream and a dark ink for faces, trunks and outlines.
  static const std::array<glm::vec3, kDrawColours> palette = {
      Rgb(0xE23B4E), Rgb(0xFF9A3C), Rgb(0xFFD23F), Rgb(0x3CC36B), Rgb(0x3FA9F5),
      Rgb(0x7D4DFF), Rgb(0xFF8FB8), Rgb(0x8B5A3C), Rgb(0xF4EEE0), Rgb(0x3A2F55)};
  return palette;
}

// The name does not count: a named drawing without a coloured cell is still empty.
bool Drawing::Empty() const {
  for (const auto& row : _cells)
    for (std::uint8_t c : row)
      if (c != 0) return false;
  return true;
}

const char* CodeFaultKey(CodeFault fault) {
  switch (fault) {
    case CodeFault::None: return "";
    case CodeFault::Empty: return "code_empty";
    case CodeFault::TooLong: return "code_too_long";
    case CodeFault::Unreadable: return "code_unreadable";
    case CodeFault::Damaged: return "code_damaged";
    case CodeFault::Newer: return "code_newer";
    case CodeFault::Broken: return "code_broken";
  }
  return "code_broken";
}

// Running this on its own output must change nothing, since DecodeLevelCode and the saved list
// accept a name only when it equals its sanitised form. A blank is remembered in `gap` and written
// only before a following character, so "  a \t b " becomes "a b" and a trailing blank is never
// written.
std::string SanitizeLevelName(std::string_view name) {
  std::string out;
  std::size_t chars = 0;
  bool gap = false;
  for (std::size_t i = 0; i < name.size() && chars < kMaxLevelNameChars;) {
    char32_t cp = 0;
    const std::size_t n = engine::DecodeUtf8(name, i, cp);
    // An invalid sequence costs one byte, so the loop moves on and can pick up again at the next
    // good character.
    if (n == 0) {
      ++i;
      continue;
    }
    i += n;
    const bool blank = cp == ' ' || cp == '\t' || cp == 0x3000 || cp == 0xA0;
    // Control characters, and the marks that turn text around or hide it.
    const bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || (cp >= 0x200B && cp <= 0x200F) ||
                         (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0xFEFF;
    // A dropped control character leaves no gap: "a", line feed, "b" becomes "ab", while a tab
    // counts as a blank and gives "a b".
    if (blank || (control && cp != '\t')) {
      if (blank) gap = true;
      continue;
    }
    if (gap && !out.empty()) {
      // The space needs room for a character after it. With 23 characters written it would be the
      // 24th and end the name, so the name stops at 23.
      if (chars + 1 >= kMaxLevelNameChars) break;
      out += ' ';
      ++chars;
    }
    gap = false;
    engine::AppendUtf8(out, cp);
    ++chars;
  }
  return out;
}

// The position on the grid is not stored, so a decoded drawing may sit elsewhere than the one
// encoded. The name is stored, so the same cells under two names have two codes. A drawing without
// cells gives an empty string.
std::string EncodeLevelCode(const Drawing& drawing) {
  // The box starts inside out, so the first cell found sets its four sides; `bottom` stays at -1
  // when there is none.
  int top = kDrawRows, bottom = -1, left = kDrawColumns, right = -1;
  for (int r = 0; r < kDrawRows; ++r)
    for (int c = 0; c < kDrawColumns; ++c)
      if (drawing._cells[r][c] != 0) {
        top = std::min(top, r);
        bottom = std::max(bottom, r);
        left = std::min(left, c);
        right = std::max(right, c);
      }
  if (bottom < 0) return {};
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  std::string bytes;
  bytes += static_cast<char>(kCodeVersion);
  // Width 5 and height 3 give 4 | 2 << 3 = 20; the shift binds tighter than the or.
  bytes += static_cast<char>((width - 1) | (height - 1) << 3);
  std::vector<std::uint8_t> halves;
  // Values past the palette are clipped to 10, as the decoder refuses anything higher.
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) halves.push_back(std::min<std::uint8_t>(drawing._cells[r][c], kDrawColours));
  if (halves.size() % 2) halves.push_back(0);
  // Colours 3 and 10 share the byte 0x3A. The padding above guarantees that halves[i + 1] exists.
  for (std::size_t i = 0; i < halves.size(); i += 2) bytes += static_cast<char>(halves[i] << 4 | halves[i + 1]);
  const std::string name = SanitizeLevelName(drawing._name);
  // One byte is enough: 24 code points of at most 4 bytes make 96.
  bytes += static_cast<char>(name.size());
  bytes += name;
  const std::uint16_t crc = Crc16(bytes);
  bytes += static_cast<char>(crc >> 8);
  bytes += static_cast<char>(crc & 0xFF);

  std::string code = Base64::Encode(bytes);
  while (!code.empty() && code.back() == '=') code.pop_back();
  // '+' and '/' have meanings of their own in a link. The decoder maps these back and works out
  // the padding from the length.
  for (char& c : code) c = c == '+' ? '-' : c == '/' ? '_' : c;
  return code;
}

// Each length is checked before the bytes it covers are read, so the order of the checks matters.
// `fault` may be null; on success it holds None.
std::optional<Drawing> DecodeLevelCode(std::string_view text, CodeFault* fault) {
  auto refuse = [fault](CodeFault why) -> std::optional<Drawing> {
    if (fault) *fault = why;
    return std::nullopt;
  };
  if (fault) *fault = CodeFault::None;
  // The bound comes first: nothing of a long text is looked at.
  if (text.size() > 4 * kMaxCodeChars) return refuse(CodeFault::TooLong);
  text = TrimBlanks(text);
  // A shared link, pasted whole: its code follows "level=" up to the next field.
  if (const std::size_t at = text.rfind("level="); at != std::string_view::npos) {
    // Skips the 6 characters of "level=". The search ran from the end, so the last such field
    // counts.
    text = text.substr(at + 6);
    const std::size_t end = text.find_first_of("&#");
    if (end != std::string_view::npos) text = text.substr(0, end);
  }
  if (text.empty()) return refuse(CodeFault::Empty);
  // The tighter bound, for the code alone; the first one, 640 characters, leaves room for a link
  // around it.
  if (text.size() > kMaxCodeChars) return refuse(CodeFault::TooLong);
  // Four characters carry three bytes. One left over holds 6 bits, less than a byte, so no
  // encoding has that length.
  if (!std::all_of(text.begin(), text.end(), CodeChar) || text.size() % 4 == 1) return refuse(CodeFault::Unreadable);
  std::string standard(text);
  for (char& c : standard) c = c == '-' ? '+' : c == '_' ? '/' : c;
  // A length of 10 gets two '=', 11 gets one; the outer % 4 turns 4 into 0 for a length that needs
  // none.
  standard.append((4 - standard.size() % 4) % 4, '=');
  const std::optional<std::string> decoded = Base64::Decode(standard);
  if (!decoded) return refuse(CodeFault::Unreadable);
  const std::string& bytes = *decoded;
  // Version, size, one cell byte, the name's length and the checksum.
  if (bytes.size() < 5) return refuse(CodeFault::Damaged);
  const std::size_t body = bytes.size() - 2;
  const std::uint16_t crc = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[body]) << 8 |
                                                       static_cast<unsigned char>(bytes[body + 1]));
  if (Crc16(std::string_view(bytes).substr(0, body)) != crc) return refuse(CodeFault::Damaged);
  auto at = [&bytes](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  // Looked at after the checksum, so a mistyped version byte is reported as Damaged and not as
  // Newer.
  if (at(0) != kCodeVersion) return refuse(at(0) > kCodeVersion ? CodeFault::Newer : CodeFault::Broken);
  const std::uint8_t size = at(1);
  // Size byte 20 gives width 5 and height 3. Three bits cannot exceed the 8 columns, but the other
  // five reach 32, so only the height needs a check.
  const int width = (size & 7) + 1;
  const int height = (size >> 3) + 1;
  if (height > kDrawRows) return refuse(CodeFault::Broken);
  const std::size_t halves = static_cast<std::size_t>(width * height);
  const std::size_t cellBytes = (halves + 1) / 2;
  if (2 + cellBytes + 1 > body) return refuse(CodeFault::Broken);
  Drawing drawing;
  // The drawn part is set on the bottom row and centred, the odd column going right: 5 by 3 starts
  // at row 9, column 1.
  const int top = kDrawRows - height;
  const int left = (kDrawColumns - width) / 2;
  for (std::size_t i = 0; i < cellBytes * 2; ++i) {
    const std::uint8_t byte = at(2 + i / 2);
    const std::uint8_t half = i % 2 == 0 ? byte >> 4 : byte & 0x0F;
    if (i >= halves) {
      // A filled spare half would give one drawing a second code.
      if (half != 0) return refuse(CodeFault::Broken);
      continue;
    }
    if (half > kDrawColours) return refuse(CodeFault::Broken);
    // With width 5, half 7 lands one row below `top` and two columns right of `left`.
    drawing._cells[top + static_cast<int>(i) / width][left + static_cast<int>(i) % width] = half;
  }
  // Trimmed: the first and last rows and columns each hold a cell.
  auto rowUsed = [&](int r) {
    return std::any_of(drawing._cells[r].begin(), drawing._cells[r].end(), [](std::uint8_t c) { return c != 0; });
  };
  auto columnUsed = [&](int c) {
    for (int r = top; r < kDrawRows; ++r)
      if (drawing._cells[r][c] != 0) return true;
    return false;
  };
  if (!rowUsed(top) || !rowUsed(kDrawRows - 1) || !columnUsed(left) || !columnUsed(left + width - 1))
    return refuse(CodeFault::Broken);
  const std::size_t nameAt = 2 + cellBytes;
  const std::size_t nameBytes = at(nameAt);
  // The equality rules out both a name running into the checksum and bytes left over after it.
  if (nameBytes > kMaxLevelNameBytes || nameAt + 1 + nameBytes != body) return refuse(CodeFault::Broken);
  drawing._name = bytes.substr(nameAt + 1, nameBytes);
  // Encoding would clean such a name, and the level would come out under another code.
  if (SanitizeLevelName(drawing._name) != drawing._name) return refuse(CodeFault::Broken);
  return drawing;
}

// Colour 1 becomes 'a' and 10 becomes 'j', in step with the colour list built here; '.' is an
// empty cell. Values past the palette are clipped as in EncodeLevelCode.
Picture DrawingPicture(const Drawing& drawing) {
  Picture picture;
  picture._name = drawing._name.empty() ? "Drawing" : drawing._name;
  const auto& palette = DrawPalette();
  for (int i = 0; i < kDrawColours; ++i) picture._colours.push_back({static_cast<char>('a' + i), palette[i]});
  for (const auto& row : drawing._cells) {
    std::string text;
    for (std::uint8_t c : row) text += c == 0 ? '.' : static_cast<char>('a' + std::min<int>(c, kDrawColours) - 1);
    picture._rows.push_back(std::move(text));
  }
  return picture;
}

LevelGenResult MakePlayerLevel(const Drawing& drawing) {
  MakerContent& content = engine::RunContext::Current().Keep<MakerContent>();
  if (!content.loaded) {
    // Set before the loads, so a failed load is not tried again in this run.
    content.loaded = true;
    content.figures = LoadFigureSet(kFiguresAsset);
    content.scene = LoadPlayScene(kPlaySceneAsset);
  }
  // Without this the optionals below would be dereferenced empty. The player sees the
  // "make_unproven" line.
  if (!content.figures || !content.scene) {
    LevelGenResult result;
    result._fault = LevelGenFault::Unproven;
    result._error = "the figure kinds or the play scene did not load";
    return result;
  }
  return MakeLevel(DrawingPicture(drawing), kPlayerLevelSeed, *content.figures, *content.scene, "player.json");
}

// Faults without a line of their own share "make_unproven", as does a value outside the enum.
const char* MakeFaultKey(LevelGenFault fault) {
  switch (fault) {
    case LevelGenFault::None: return "";
    case LevelGenFault::NoCells: return "make_no_cells";
    case LevelGenFault::Floating: return "make_floating";
    case LevelGenFault::CellCount: return "make_cell_count";
    case LevelGenFault::NoOrder: return "make_no_order";
    case LevelGenFault::TooWide:
    case LevelGenFault::TooTall:
    case LevelGenFault::UnknownColour:
    case LevelGenFault::Unproven: return "make_unproven";
  }
  return "make_unproven";
}

std::optional<OffListLevel> PlayerLevelFromDrawing(const Drawing& drawing, LevelGenResult* made) {
  LevelGenResult result = MakePlayerLevel(drawing);
  std::optional<OffListLevel> level;
  if (result.Made()) {
    level.emplace();
    level->kind = OffListKind::Player;
    // Made from the drawing and not from the pasted text, so a bare code and a link around it give
    // the same id.
    level->id = EncodeLevelCode(drawing);
    level->name =
        drawing._name.empty() ? DLocalizationManager::Instance().GetLocalText("editor_default_name") : drawing._name;
    level->level = *result._level;
  }
  // Moved out last, since the level above is copied from it. The caller gets the result on success
  // as well as on failure.
  if (made) *made = std::move(result);
  return level;
}

// `why` is written only on failure: from the code's fault if it does not read, else from the
// generator's.
std::optional<OffListLevel> PlayerLevelFromCode(const std::string& code, std::string* why) {
  CodeFault fault = CodeFault::None;
  const std::optional<Drawing> drawing = DecodeLevelCode(code, &fault);
  if (!drawing) {
    if (why) *why = DLocalizationManager::Instance().GetLocalText(CodeFaultKey(fault));
    return std::nullopt;
  }
  LevelGenResult made;
  std::optional<OffListLevel> level = PlayerLevelFromDrawing(*drawing, &made);
  if (!level && why) *why = DLocalizationManager::Instance().GetLocalText(MakeFaultKey(made._fault));
  return level;
}

void OpenLevelCodeAtStart(const std::string& code) { engine::RunContext::Current().Keep<PendingCode>().code = code; }

bool OpenPendingLevelCode() {
  auto& pending = engine::RunContext::Current().Keep<PendingCode>().code;
  if (!pending) return false;
  const std::string code = std::move(*pending);
  // Emptied before the code is tried, so one that fails is not tried again. Moving the string out
  // alone would leave the optional holding a value.
  pending.reset();
  std::string why;
  std::optional<OffListLevel> level = PlayerLevelFromCode(code, &why);
  if (!level) {
    engine::Log::Warning("The level code given at launch opens no level: " + why);
    engine::Services::Toast().Show(why);
    return false;
  }
  // A level someone shared is the player's to play again.
  PlayerLevels::Current().Add(level->id, level->name);
  engine::Log::Info("Playing the level of code " + level->id);
  // The id is read above before the level is moved away. What Add returned is not looked at, so
  // the level plays even when the list is full.
  PlayOffListLevel(std::move(*level));
  return true;
}

}  // namespace kelvano
