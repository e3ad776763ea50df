#pragma once
// The daily puzzle: one level a calendar day, made on the device by the level
// generator from the local date. The date picks a picture of the shipped
// levels and a seed; the seed re-tiles the picture and moves its colours to
// other channels, so the day's toy is never the numbered level of that
// picture. Everything that decides the level is integer arithmetic on the date
// and the generator's own random stream, so a date is one level on every
// machine.
//
// Its record ("DailyPuzzle.json" in the persistent data folder, written as the
// profile is: replaced in one step, the last good file kept as a backup) holds
// the best stars of each day won, the streak (days in a row played to a win)
// and the latest day ever rewarded. A day pays its reward once, and only when
// it is later than every day paid before: a clock moved back, or forward and
// back again, finds nothing more to pay. A level keeps the day it was made
// for, so one finished after midnight counts for the day it began.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/LevelGen.h"
#include "game/OffListLevel.h"

namespace kelvano {

// A day of the calendar: year 1970 to 9999.
struct CivilDate {
  int year = 1970, month = 1, day = 1;
  bool operator==(const CivilDate&) const = default;
};

// Exactly "YYYY-MM-DD", a day that exists (2028-02-29 does, 2027-02-29 does not).
std::optional<CivilDate> ParseDate(std::string_view text);
std::string FormatDate(const CivilDate& date);
// Days since 1970-01-01, and back.
std::int64_t DaysFromCivil(const CivilDate& date);
CivilDate CivilFromDays(std::int64_t days);

// The local calendar date now: the device's clock, or the clock this run was
// given (--date, tests). Reset with an empty function.
std::string DailyToday();
void SetDailyClock(std::function<std::string()> clock);

// What decides a day's level: its seed (never the numbered levels' seed) and
// the channel order its colours move to.
std::uint64_t DailySeed(const CivilDate& date);

// The day's level from this picture, or why it cannot be made (within
// `attempts` tilings).
LevelGenResult MakeDailyFromPicture(const Picture& picture, const CivilDate& date, const FigureSet& figures,
                                    const PlaySceneData& scene, int attempts = kMakeAttempts);

// A fingerprint of a level (FNV-1a of its level file): the same day's digest
// on two machines says they made the same level. --verbose logs it.
std::uint64_t LevelDigest(const LevelData& level);

// The daily of a date ("YYYY-MM-DD"), made and proven, named for the play
// screen; empty when the date is not one, or no picture of the pool can be
// made (one error line). A play of it can be resumed from its id this way.
std::optional<OffListLevel> MakeDailyLevel(const std::string& date);
// Today's, kept for the run once made, so the menu's button opens it at once.
std::optional<OffListLevel> TodaysDailyLevel();
// Makes today's ahead of the button when it is not made yet.
void PrepareTodaysDaily();

// The record kept on disk, and the rules it follows.
struct DailyRecord {
  std::map<std::string, int> _stars;  // best stars of each day won, by date
  std::string _lastWon;               // the latest day won ("" none)
  int _streak = 0;                    // days in a row to _lastWon
  std::string _lastRewarded;          // the latest day ever paid ("" none)
};
inline constexpr int kDailyReward = 25;
// Days whose stars are kept; older ones are forgotten first.
inline constexpr int kDailyKeptDays = 400;

struct DailyWin {
  int stars = 0;   // the best of the day now
  int streak = 0;  // after the win
  int reward = 0;  // paid now; 0 when the day, or a later one, was paid before
};
// The win of `date` with `stars`: keeps the best stars, carries the streak on
// when it is the day after the latest win (a day before it leaves the streak
// alone), and pays when the day is later than every day paid.
DailyWin ApplyDailyWin(DailyRecord& record, const std::string& date, int stars, int reward = kDailyReward);
// The reward a win of `date` would pay now.
int DailyRewardDue(const DailyRecord& record, const std::string& date, int reward = kDailyReward);
// The streak as the menu shows it on `today`: broken (0) once a whole day has
// passed without a win.
int ShownStreak(const DailyRecord& record, const std::string& today);

std::string EncodeDailyRecord(const DailyRecord& record);
// Empty, with the reason, when the text is no record this game wrote.
std::optional<DailyRecord> DecodeDailyRecord(std::string_view text, std::string* error);

// The record of this run: read from disk on first use.
class DailyProgress {
 public:
  static constexpr const char* kFileName = "DailyPuzzle.json";
  static const DailyRecord& Record();
  // Records the win of the daily `date` (stars, streak), writes the record at
  // once, then pays what it earned into the profile.
  static DailyWin RecordWin(const std::string& date, int stars);
  // Forgets what was read, so the next use reads the file again.
  static void Reload();
  static std::string Path();
};

// --daily: the first game scene of the run opens the daily of DailyToday().
void RequestDailyAtStart();
// True once, when the request is there: the caller opens it.
bool TakeDailyAtStart();

// The play screen's title of the daily of `date`.
std::string DailyTitle(const std::string& date);

}  // namespace kelvano
