/*
 * Makes a puzzle level from a calendar date and keeps the player's record of days won. A date is
 * parsed, turned into a day number and mixed into a seed, which picks the picture, the channel
 * order and the tiling; MakeDailyLevel walks the picture pool until one yields a level that passes
 * its check. A win comes back through the OffListLevelWon signal to DailyProgress::RecordWin,
 * which updates the record, writes it, and then pays. The clock, the loaded content, today's level
 * and the record share one DailyState held by the run context.
 */
#include "game/DailyPuzzle.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <set>
#include <utility>
#include <vector>

#include "localization/DLocalizationManager.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/AtomicFile.h"
#include "platform/Engine.h"
#include "platform/JsonRead.h"
#include "platform/Log.h"
#include "platform/RunContext.h"
#include "profile/DataManager.h"
#include "util/StringParser.h"

namespace kelvano {
namespace {

constexpr const char* kDailyTitleKey = "daily_title";
// A record holds a few hundred short lines; anything far larger is not ours.
constexpr long long kDailyMaxBytes = 1 << 16;
// ApplyDailyWin stops counting here and DecodeDailyRecord refuses anything larger, so a streak the
// game wrote can be read back.
constexpr int kMaxStreak = 1 << 24;
// The day's picture and the next ones are first tried with a few tilings each.
constexpr std::size_t kQuickPictures = 8;
constexpr int kQuickAttempts = 2;

// SplitMix64: a fixed integer mix, the same on every machine and library.
std::uint64_t Mix(std::uint64_t x) {
  // Unsigned overflow wraps by definition, which the multiplications rely on to give one result
  // everywhere.
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// The five channel orders other than the picture's own, as (r, g, b) sources.
constexpr std::array<std::array<int, 3>, 5> kChannelOrders{{{0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}};

// Loaded once by Content(). The order of the pool matters: the seed picks an index into it, so
// adding or removing a picture can change which one a date gets.
struct DailyContent {
  bool tried = false;
  std::optional<FigureSet> figures;
  std::optional<PlaySceneData> scene;
  std::vector<std::string> pool;  // picture assets, in name order
};

// What the daily functions share during a run. An empty clock means the device's, and an empty
// record means the file has not been read yet.
struct DailyState {
  std::function<std::string()> clock;
  std::optional<DailyRecord> record;
  std::optional<engine::FileStamp> good;
  DailyContent content;
  std::optional<OffListLevel> today;
  bool atStart = false;
  engine::Connection onWin;
};

DailyState& State() { return engine::RunContext::Current().Keep<DailyState>(); }

// Years divisible by 100 are leap years only when 400 divides them too: 2000 is one, 2100 is not.
bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must already be 1 to 12, since it indexes the table directly.
int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && LeapYear(y) ? 29 : kDays[m - 1];
}

// The picture of every shipped level, so the day's toy is one players know by name.
const DailyContent& Content() {
  DailyContent& c = State().content;
  if (c.tried) return c;
  // Set before loading, so a failed read is not repeated on later calls; MakeDailyLevel tests for
  // the parts that are missing.
  c.tried = true;
  c.figures = LoadFigureSet(kFiguresAsset);
  c.scene = LoadPlayScene(kPlaySceneAsset);
  // The set sorts the names and merges duplicates, so "hand_cat.json" and "gen_cat.json" give one
  // picture, "cat".
  std::set<std::string> slugs;
  if (auto list = LoadLevelList(kLevelListAsset))
    for (const std::string& file : list->_files) {
      // Without a slash, find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole
      // name.
      std::string name = file.substr(file.find_last_of('/') + 1);
      for (const char* prefix : {"hand_", "gen_"})
        if (name.starts_with(prefix)) name.erase(0, std::char_traits<char>::length(prefix));
      if (name.ends_with(".json")) name.erase(name.size() - 5);
      if (!name.empty()) slugs.insert(name);
    }
  for (const std::string& slug : slugs) c.pool.push_back("pictures/" + slug + ".txt");
  return c;
}

void ConnectWin() {
  DailyState& state = State();
  // One connection is enough; a second would record the same win twice.
  if (state.onWin.Connected()) return;
  state.onWin = OffListLevelWon().Connect([](const OffListLevel& level, int stars) {
    if (level.kind == OffListKind::Daily) DailyProgress::RecordWin(level.id, stars);
  });
}

std::string TodayFromDevice() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // The C library counts years from 1900 and months from 0.
  return FormatDate({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

// An empty b means no day yet, so any date is later. Equal dates are not later, which is what
// stops a second reward for the same day.
bool Later(const std::string& a, const std::string& b) {
  // Both are checked dates of one fixed width: text order is calendar order.
  return b.empty() || a > b;
}

}  // namespace

std::optional<CivilDate> ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  auto number = [&](std::size_t from, std::size_t count) {
    int v = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      // A character that is no digit makes the number -1, which the range checks below refuse.
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  const CivilDate d{number(0, 4), number(5, 2), number(8, 2)};
  // The month is tested before DaysInMonth, whose table would otherwise be read out of range.
  if (d.year < 1970 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month))
    return std::nullopt;
  return d;
}

std::string FormatDate(const CivilDate& date) {
  char text[40];
  // Zero padding keeps a four-digit year's text at ten characters, which ParseDate requires and
  // Later's text comparison depends on.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

// Howard Hinnant's days-from-civil: whole numbers only.
std::int64_t DaysFromCivil(const CivilDate& date) {
  // Years are counted from March, so the leap day falls at the end. 1970-01-01 gives y 1969, era
  // 4, yoe 369, mp 10, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (date.month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + date.day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate CivilFromDays(std::int64_t days) {
  days += 719468;
  // Division truncates towards zero, so negative days are shifted first to land in the era below.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  // Takes out the leap days before dividing by 365. For day 0, doe is 135080 and this gives 369;
  // doy is then 306 and mp 10, which leads back to 1 January 1970.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

std::string DailyToday() {
  const DailyState& state = State();
  return state.clock ? state.clock() : TodayFromDevice();
}

void SetDailyClock(std::function<std::string()> clock) { State().clock = std::move(clock); }

std::uint64_t DailySeed(const CivilDate& date) {
  // The numbered levels are made at seed 1; the top bit keeps every day off it.
  return Mix(static_cast<std::uint64_t>(DaysFromCivil(date)) ^ 0x6B656C76616E6F00ull) | (1ull << 63);
}

LevelGenResult MakeDailyFromPicture(const Picture& picture, const CivilDate& date, const FigureSet& figures,
                                    const PlaySceneData& scene, int attempts) {
  const std::uint64_t seed = DailySeed(date);
  // Channels only change places: no arithmetic touches a colour, so it is the
  // same on every machine.
  const auto& order = kChannelOrders[Mix(seed) % kChannelOrders.size()];
  Picture daily = picture;
  for (auto& [letter, rgb] : daily._colours) {
    // A copy, since writing the first channel in place would destroy a value the others may still
    // need.
    const glm::vec3 was = rgb;
    rgb = glm::vec3(was[order[0]], was[order[1]], was[order[2]]);
  }
  return MakeLevel(daily, seed, figures, scene, "daily_" + FormatDate(date) + ".json", attempts);
}

// Without a running engine there is no lookup of the localized text, and the bare date serves as
// the title.
std::string DailyTitle(const std::string& date) {
  if (!engine::Engine::Current()) return date;
  return StringParser::Format(DLocalizationManager::Instance().GetLocalText(kDailyTitleKey), {date});
}

std::uint64_t LevelDigest(const LevelData& level) {
  std::uint64_t h = 1469598103934665603ull;
  // Unsigned bytes keep characters above 127 from being sign-extended into the high bits of the
  // hash.
  for (const unsigned char c : LevelJson(level)) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::optional<OffListLevel> MakeDailyLevel(const std::string& date) {
  const std::optional<CivilDate> day = ParseDate(date);
  if (!day) return std::nullopt;
  // Connected before a level is handed out, so that its win finds a listener.
  ConnectWin();
  const DailyContent& content = Content();
  if (!content.figures || !content.scene || content.pool.empty()) {
    engine::Log::Error("Daily puzzle " + date + ": the figures, the play scene or the level list cannot be read");
    return std::nullopt;
  }
  const std::size_t n = content.pool.size();
  // Mixed twice more than the seed, where the channel order uses one more mix, so the picture and
  // the order come from different values.
  const std::size_t first = static_cast<std::size_t>(Mix(Mix(DailySeed(*day))) % n);
  // A picture that does not make a level at this seed gives its turn to the
  // next one. A picture that needs many tilings costs a phone a moment it
  // should not wait: the first few pictures get two, then every picture all.
  for (std::size_t k = 0; k < n + kQuickPictures; ++k) {
    const int attempts = k < kQuickPictures ? kQuickAttempts : kMakeAttempts;
    const std::string& asset = content.pool[(first + (k < kQuickPictures ? k : k - kQuickPictures)) % n];
    const std::optional<std::string> text = engine::Assets::TryReadText(asset);
    std::string error;
    const std::optional<Picture> picture = text ? ParsePicture(*text, &error) : std::nullopt;
    if (!picture) continue;
    LevelGenResult made = MakeDailyFromPicture(*picture, *day, *content.figures, *content.scene, attempts);
    if (!made.Made() || !made._check.Passed()) {
      engine::Log::Debug("Daily puzzle " + date + ": " + picture->_name + " gives its turn: " +
                         (made._error.empty() ? std::string("the check refused it") : made._error));
      continue;
    }
    OffListLevel level;
    level.kind = OffListKind::Daily;
    // The date travels with the level as its id, and the win handler records under it, whatever
    // the day is by then.
    level.id = date;
    level.name = DailyTitle(date);
    level.level = std::move(*made._level);
    engine::Log::Debug("Daily puzzle " + date + ": " + picture->_name + ", level digest " +
                       std::to_string(LevelDigest(level.level)));
    return level;
  }
  engine::Log::Error("Daily puzzle " + date + ": no picture makes a level");
  return std::nullopt;
}

std::optional<OffListLevel> TodaysDailyLevel() {
  DailyState& state = State();
  const std::string today = DailyToday();
  // The kept level is good for its own date; after midnight it is dropped and a new one made. A
  // failure leaves it empty, so the next call tries again.
  if (!state.today || state.today->id != today) {
    state.today.reset();
    if (auto made = MakeDailyLevel(today)) state.today = std::move(made);
  }
  if (state.today) state.today->name = DailyTitle(today);  // in the language of the moment
  return state.today;
}

void PrepareTodaysDaily() {
  const DailyState& state = State();
  if (!state.today || state.today->id != DailyToday()) TodaysDailyLevel();
}

DailyWin ApplyDailyWin(DailyRecord& record, const std::string& date, int stars, int reward) {
  DailyWin win;
  // A day not won before starts at 0 here, and the clamp then holds the result within 1 to 3.
  int& best = record._stars[date];
  best = std::clamp(std::max(best, stars), 1, 3);
  // Copied out before the trimming below, which may erase this very entry when the date is older
  // than all the days kept; the reference would then dangle.
  win.stars = best;
  while (static_cast<int>(record._stars.size()) > kDailyKeptDays) record._stars.erase(record._stars.begin());
  // A replay of the latest day, or a win of an earlier one, skips this block and leaves the streak
  // as it was.
  if (Later(date, record._lastWon)) {
    const auto day = ParseDate(date);
    const auto last = ParseDate(record._lastWon);
    // Counted in day numbers, so month ends need no special case: 2027-02-28 to 2027-03-01 is 1. A
    // first win has no last date and starts the streak at 1.
    const bool nextDay = day && last && DaysFromCivil(*day) - DaysFromCivil(*last) == 1;
    record._streak = nextDay ? std::min(record._streak + 1, kMaxStreak) : 1;
    record._lastWon = date;
  }
  win.streak = record._streak;
  // Asked before _lastRewarded moves to this date; afterwards the answer would be 0.
  win.reward = DailyRewardDue(record, date, reward);
  if (win.reward > 0) record._lastRewarded = date;
  return win;
}

int DailyRewardDue(const DailyRecord& record, const std::string& date, int reward) {
  return Later(date, record._lastRewarded) ? reward : 0;
}

int ShownStreak(const DailyRecord& record, const std::string& today) {
  const auto day = ParseDate(today);
  const auto last = ParseDate(record._lastWon);
  if (!day || !last) return 0;
  // A clock moved back still shows the streak it had.
  return DaysFromCivil(*day) - DaysFromCivil(*last) <= 1 ? record._streak : 0;
}

std::string EncodeDailyRecord(const DailyRecord& record) {
  nlohmann::ordered_json j;
  j["version"] = 1;
  j["lastWon"] = record._lastWon;
  j["streak"] = record._streak;
  j["lastRewarded"] = record._lastRewarded;
  j["stars"] = nlohmann::ordered_json::object();
  // The map is sorted by date, so the days are written oldest first.
  for (const auto& [date, stars] : record._stars) j["stars"][date] = stars;
  return j.dump(1) + "\n";
}

// Absent fields keep their defaults, but one malformed field refuses the whole text, so a caller
// never gets a half-read record. The error pointer may be null.
std::optional<DailyRecord> DecodeDailyRecord(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<DailyRecord> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::string parseError;
  const auto j = engine::ParseJson(text, parseError);
  if (!j) return fail(parseError);
  if (!j->is_object()) return fail("not an object");
  DailyRecord r;
  // An absent or empty date is accepted as "none"; any other text has to be a real day.
  auto date = [&](const char* key, std::string& out) {
    const auto it = j->find(key);
    if (it == j->end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return out.empty() || ParseDate(out).has_value();
  };
  if (!date("lastWon", r._lastWon)) return fail("field \"lastWon\" is not a date");
  if (!date("lastRewarded", r._lastRewarded)) return fail("field \"lastRewarded\" is not a date");
  if (const auto it = j->find("streak"); it != j->end()) {
    const auto v = engine::JsonInteger<int>(*it);
    if (!v || *v < 0 || *v > kMaxStreak) return fail("field \"streak\" is not a streak");
    r._streak = *v;
  }
  if (const auto it = j->find("stars"); it != j->end()) {
    if (!it->is_object()) return fail("field \"stars\" is not an object");
    for (const auto& [key, value] : it->items()) {
      const auto v = engine::JsonInteger<int>(value);
      // Keys must be real dates, because their text order decides which days the trimming below
      // forgets first.
      if (!ParseDate(key) || !v || *v < 1 || *v > 3) return fail("field \"stars\" holds \"" + key + "\"");
      r._stars[key] = *v;
    }
    while (static_cast<int>(r._stars.size()) > kDailyKeptDays) r._stars.erase(r._stars.begin());
  }
  return r;
}

std::string DailyProgress::Path() { return engine::Application::PersistentDataPath() + "/" + kFileName; }

const DailyRecord& DailyProgress::Record() {
  DailyState& state = State();
  if (state.record) return *state.record;
  // An empty record is put in place before loading, so a file that is missing or refused leaves a
  // usable one, and later calls don't go back to the disk.
  state.record.emplace();
  engine::AtomicFile::LoadWithBackup(
      Path(), "Daily puzzle file",
      [&state](const std::string& bytes) {
        std::string error;
        auto read = DecodeDailyRecord(bytes, &error);
        // An empty string tells the loader that the bytes were accepted, so a refusal must carry
        // some text even when the decoder gave none.
        if (!read) return error.empty() ? std::string("unreadable") : error;
        state.record = std::move(*read);
        return std::string();
      },
      kDailyMaxBytes, &state.good);
  return *state.record;
}

DailyWin DailyProgress::RecordWin(const std::string& date, int stars) {
  // Called for its effect: it loads the record, which is dereferenced below. Without it, a win
  // early in a run would find none there.
  Record();
  DailyState& state = State();
  const DailyWin win = ApplyDailyWin(*state.record, date, stars);
  // The record first: a kill before the coins loses one reward, never pays two.
  const bool written = engine::AtomicFile::WriteKeepingGoodBackup(
      Path(), EncodeDailyRecord(*state.record), "Daily puzzle file",
      [](const std::string& bytes) {
        std::string error;
        return DecodeDailyRecord(bytes, &error) ? std::string() : error;
      },
      kDailyMaxBytes, &state.good);
  // A record the disk refused would pay the same day again at the next start.
  if (win.reward > 0 && written) {
    DataManager& profile = DataManager::Instance();
    profile.AddMoney(win.reward);
    profile.Save();
  }
  return win;
}

// Clears the file stamp together with the record, so the next load starts without either.
void DailyProgress::Reload() {
  DailyState& state = State();
  state.record.reset();
  state.good.reset();
}

void RequestDailyAtStart() { State().atStart = true; }

bool TakeDailyAtStart() {
  DailyState& state = State();
  // Reads and clears the request in one step, so a later game scene does not open the daily again.
  return std::exchange(state.atStart, false);
}

}  // namespace kelvano
