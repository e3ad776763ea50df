/*
 * Reads, raises and repairs the stars packed in a profile's LevelStars string, whose first
 * character begins at the level in LevelStarsFrom. Keep asks Get for the old result, shifts or
 * grows the window until the level has a character, then rewrites that character. Keep counts on a
 * window start that is a nonnegative multiple of 3, which BringIntoRange establishes for a profile
 * read from a file.
 */
#include "profile/LevelStars.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace kelvano {
namespace {

constexpr const char* kStarAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return 0;
}

std::int64_t WindowStart(std::int64_t level) { return level - level % LevelStars::kLevelsPerChar; }

}  // namespace

int LevelStars::Get(const PlayerData& player, std::int64_t level) {
  const std::int64_t from = player.LevelStarsFrom;
  if (level < from || from < 0) return 0;
  const std::int64_t index = (level - from) / kLevelsPerChar;
  if (index >= static_cast<std::int64_t>(player.LevelStars.size())) return 0;
  const int value = ValueOf(player.LevelStars[static_cast<std::size_t>(index)]);
  // The lowest two bits belong to the character's first level: 'a' is 26, binary 011010, so its
  // three levels hold 2, 2 and 1 stars.
  return (value >> (2 * ((level - from) % kLevelsPerChar))) & 3;
}

int LevelStars::Keep(PlayerData& player, std::int64_t level, int stars) {
  stars = std::clamp(stars, 0, kMaxStars);
  if (level < 0) return stars;
  const int kept = Get(player, level);
  if (stars <= kept) return kept;

  std::string& form = player.LevelStars;
  std::int64_t from = form.empty() ? WindowStart(level) : player.LevelStarsFrom;
  std::int64_t end = from + static_cast<std::int64_t>(form.size()) * kLevelsPerChar;
  const std::int64_t newFrom = std::min(from, WindowStart(level));
  const std::int64_t newEnd = std::max(end, WindowStart(level) + kLevelsPerChar);
  if (newEnd - newFrom > kMaxLevels) {
    // Older than every level kept: what it earned is shown, not kept.
    if (level < from) return stars;
    // With a full window from 0, level 30004 needs an end of 30006: drop is 2, the window then
    // starts at 6, and two characters are appended further down.
    const std::int64_t drop = (newEnd - kMaxLevels - from) / kLevelsPerChar;
    if (drop >= static_cast<std::int64_t>(form.size())) {
      form.clear();
      from = WindowStart(level);
    } else {
      form.erase(0, static_cast<std::size_t>(drop));
      from += drop * kLevelsPerChar;
    }
  } else if (newFrom < from) {
    // Padding in front keeps the old characters on their levels: with a start of 9, level 4 adds
    // two and the start becomes 3.
    form.insert(0, static_cast<std::size_t>((from - newFrom) / kLevelsPerChar), 'A');
    from = newFrom;
  }
  end = from + static_cast<std::int64_t>(form.size()) * kLevelsPerChar;
  if (WindowStart(level) + kLevelsPerChar > end)
    form.append(static_cast<std::size_t>((WindowStart(level) + kLevelsPerChar - end) / kLevelsPerChar), 'A');
  // The window's first level always fits the 32-bit field: it never passes a level that does.
  player.LevelStarsFrom = static_cast<std::int32_t>(from);

  char& c = form[static_cast<std::size_t>((level - from) / kLevelsPerChar)];
  const int shift = static_cast<int>(2 * ((level - from) % kLevelsPerChar));
  // Clears the level's two bits before setting them and leaves its neighbours alone: 3 stars on
  // the middle level turn 26 into 30, so 'a' becomes 'e'.
  const int value = (ValueOf(c) & ~(3 << shift)) | (stars << shift);
  c = kStarAlphabet[value];
  return stars;
}

void LevelStars::BringIntoRange(PlayerData& player) {
  std::string& form = player.LevelStars;
  if (form.empty()) {
    player.LevelStarsFrom = 0;
    return;
  }
  if (player.LevelStarsFrom < 0 || player.LevelStarsFrom % kLevelsPerChar != 0) {
    form.clear();
    player.LevelStarsFrom = 0;
    return;
  }
  if (form.size() > static_cast<std::size_t>(kMaxChars)) {
    const std::size_t drop = form.size() - static_cast<std::size_t>(kMaxChars);
    form.erase(0, drop);
    // The start moves up three levels for each character dropped, which can take it past the
    // 32-bit field, so the sum is made in 64 bits.
    const std::int64_t from = player.LevelStarsFrom + static_cast<std::int64_t>(drop) * kLevelsPerChar;
    if (from > INT32_MAX) {
      form.clear();
      player.LevelStarsFrom = 0;
      return;
    }
    player.LevelStarsFrom = static_cast<std::int32_t>(from);
  }
  for (char& c : form) c = kStarAlphabet[ValueOf(c)];
}

}  // namespace kelvano
