// The daily puzzle's rules without the scenes: the calendar, the level a date
// makes, and what a win of a day records and pays, day after day on a fake clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/DailyPuzzle.h"
#include "game/LevelGen.h"
#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "support/TestWorld.h"

using namespace kelvano;

namespace {

// Also checked by the browser test, which makes the same day in WebAssembly.
constexpr std::uint64_t kDigest20270104 = 16235737164514213012ull;

// Reads a file of the source tree's assets in binary, so the line ends reach the parser as stored.
// A file that cannot be opened gives an empty string and no error here, so callers assert on what
// they parse from it.
std::string SourceFile(const std::string& name) {
  std::ifstream in(std::string(KELVANO_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Each accepted text must also format back to exactly itself, so a day has one spelling and dates
// can be compared as plain strings.
TEST(DailyDate, OnlyADayOfTheCalendarWrittenExactlyAsYearMonthDay) {
  struct Case {
    const char* text;
    bool valid;
  };
  // 2000 is a leap year because 400 divides it, while 1900, divided by 100 but not by 400, is not.
  // The calendar starts at 1970-01-01, so the day before is refused. "+027-01-04" has the right
  // length and would get past a number reader that takes a sign.
  const Case cases[] = {
      {"2027-01-04", true},  {"2028-02-29", true},   {"2000-02-29", true},    {"1970-01-01", true},
      {"9999-12-31", true},  {"2027-02-29", false},  {"1900-02-29", false},   {"2027-04-31", false},
      {"2027-13-01", false}, {"2027-00-10", false},  {"2027-01-00", false},   {"1969-12-31", false},
      {"2027-1-04", false},  {"2027-01-04 ", false}, {"+027-01-04", false},   {"2027/01/04", false},
      {"", false},           {"20270104", false},    {"2027-01-0x", false},   {"--daily", false},
  };
  for (const Case& c : cases) {
    const auto date = ParseDate(c.text);
    EXPECT_EQ(date.has_value(), c.valid) << c.text;
    if (date) {
      EXPECT_EQ(FormatDate(*date), c.text);
    }
  }
}

TEST(DailyDate, DaysCountAcrossMonthsLeapDaysAndYears) {
  EXPECT_EQ(DaysFromCivil({1970, 1, 1}), 0);
  // From 1970 to 2000 there are 30 * 365 + 7 leap days = 10957 days; January and the leap February
  // of 2000 add 31 + 29, which makes 11017.
  EXPECT_EQ(DaysFromCivil({2000, 3, 1}), 11017);
  EXPECT_EQ(DaysFromCivil({2028, 3, 1}) - DaysFromCivil({2028, 2, 28}), 2) << "2028 has a 29 February";
  EXPECT_EQ(DaysFromCivil({2027, 3, 1}) - DaysFromCivil({2027, 2, 28}), 1);
  EXPECT_EQ(DaysFromCivil({2027, 1, 1}) - DaysFromCivil({2026, 12, 31}), 1);
  // Every day of four centuries, one after the other.
  std::int64_t previous = DaysFromCivil({1999, 12, 31});
  // 146097 is the length of the 400-year cycle of the calendar, 400 * 365 + 97 leap days. Each
  // number goes to a date, through the text form and back, and the asserts stop at the first bad
  // day so that a failure is not repeated for thousands of others.
  for (std::int64_t d = previous + 1; d < previous + 146097; ++d) {
    const CivilDate day = CivilFromDays(d);
    ASSERT_TRUE(ParseDate(FormatDate(day))) << d;
    ASSERT_EQ(DaysFromCivil(day), d) << FormatDate(day);
  }
}

// The level is compared as its JSON text, which covers every field the file holds, and once as a
// digest that pins it across builds. A change to the generator that moves the digest changes the
// puzzle of a given day.
TEST(DailyLevel, ADateMakesOneLevelAlwaysAndAnotherDateAnother) {
  testing_support::TestWorld world;
  const auto first = MakeDailyLevel("2027-01-04");
  ASSERT_TRUE(first.has_value());
  const std::string json = LevelJson(first->level);
  EXPECT_EQ(first->kind, OffListKind::Daily);
  EXPECT_EQ(first->id, "2027-01-04");
  EXPECT_EQ(first->name, "Daily puzzle 2027-01-04");
  EXPECT_TRUE(first->level.Loaded());
  // Made here and on every machine the same: the golden digest of the level file.
  EXPECT_EQ(LevelDigest(first->level), kDigest20270104) << json.substr(0, 200);
  // The second call runs in the same process, so a random state carried over from the first would
  // show up as a different text.
  const auto again = MakeDailyLevel("2027-01-04");
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(LevelJson(again->level), json);

  const auto leap = MakeDailyLevel("2028-02-29");
  ASSERT_TRUE(leap.has_value());
  EXPECT_NE(LevelJson(leap->level), json);
  // Text that is no calendar day gives no level, whether it is a date that does not exist or
  // something shaped like a path.
  EXPECT_FALSE(MakeDailyLevel("2027-02-29").has_value());
  EXPECT_FALSE(MakeDailyLevel("../levels").has_value());
}

// One picture feeds both generators, so whatever differs comes from the date. The JSON has to
// differ on each of the four dates, but colours and tiling only on at least one, since a single
// day may happen to agree with the numbered level in either.
TEST(DailyLevel, TheDayOfAPictureIsNotItsNumberedLevel) {
  testing_support::TestWorld world;
  std::string error;
  const auto picture = ParsePicture(SourceFile("pictures/apple.txt"), &error);
  ASSERT_TRUE(picture) << error;
  const auto figures = LoadFigureSet(kFiguresAsset);
  const auto scene = LoadPlayScene(kPlaySceneAsset);
  ASSERT_TRUE(figures && scene);
  const LevelGenResult numbered = MakeLevel(*picture, 1, *figures, *scene);
  ASSERT_TRUE(numbered.Made()) << numbered._error;
  int differentColours = 0, differentTilings = 0;
  for (const char* date : {"2027-01-04", "2027-01-05", "2027-06-30", "2028-02-29"}) {
    const LevelGenResult day = MakeDailyFromPicture(*picture, *ParseDate(date), *figures, *scene);
    ASSERT_TRUE(day.Made()) << date << ": " << day._error;
    EXPECT_TRUE(day._check.Passed()) << date;
    EXPECT_NE(day._json, numbered._json) << date;
    const auto& a = day._level->LevelModel()._baseFigures;
    const auto& b = numbered._level->LevelModel()._baseFigures;
    // The first figure stands for the colouring. A different number of figures counts as a
    // difference here too.
    if (a.front()._bubbleItem._onPopitColor._baseColor != b.front()._bubbleItem._onPopitColor._baseColor ||
        a.size() != b.size())
      ++differentColours;
    // The sizes are compared first so that b[i] stays in range, and the flag ends the loop at the
    // first figure whose type or position differs.
    bool sameTiling = a.size() == b.size();
    for (std::size_t i = 0; sameTiling && i < a.size(); ++i)
      sameTiling = a[i]._typeFigure == b[i]._typeFigure && a[i]._position == b[i]._position;
    if (!sameTiling) ++differentTilings;
  }
  EXPECT_GT(differentColours, 0);
  EXPECT_GT(differentTilings, 0);
}

// Wins on a fake clock, one step a day the player wins (or the clock is moved).
struct DailyStep {
  const char* date;
  int stars;
  int reward;  // paid by this win
  int streak;  // after it
  int best;    // the day's best stars after it
};

// The steps of a story run in order on one record. The name becomes part of the test's name, so it
// may hold only letters, digits and underscores.
struct DailyStory {
  const char* name;
  std::vector<DailyStep> steps;
};

class DailyRecordStory : public ::testing::TestWithParam<DailyStory> {};

// The reward due is asked before the win and again after it: first it must equal what the win then
// pays, afterwards it must be 0. The record is kept from step to step, so each expectation depends
// on the wins before it.
TEST_P(DailyRecordStory, EachWinRecordsItsDayAndPaysAtMostOnce) {
  DailyRecord record;
  for (const DailyStep& s : GetParam().steps) {
    EXPECT_EQ(DailyRewardDue(record, s.date), s.reward) << s.date << ": what the win screen shows before";
    const DailyWin win = ApplyDailyWin(record, s.date, s.stars);
    EXPECT_EQ(win.reward, s.reward) << s.date;
    EXPECT_EQ(win.streak, s.streak) << s.date;
    EXPECT_EQ(win.stars, s.best) << s.date;
    EXPECT_EQ(DailyRewardDue(record, s.date), 0) << s.date << ": a day pays once";
    // The record as the disk keeps it tells the same story.
    std::string error;
    // The decoded copy is only compared, field by field; the story goes on with the record in
    // memory.
    const auto read = DecodeDailyRecord(EncodeDailyRecord(record), &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->_stars, record._stars);
    EXPECT_EQ(read->_streak, record._streak);
    EXPECT_EQ(read->_lastWon, record._lastWon);
    EXPECT_EQ(read->_lastRewarded, record._lastRewarded);
  }
}

// Each step reads date, stars, reward, streak, best stars. A win on a day before the last one won
// keeps its stars but neither pays nor moves the streak: after the 10th, a win on the 8th pays 0
// and leaves the streak at 1, and the 11th then follows the 10th and makes it 2.
INSTANTIATE_TEST_SUITE_P(
    Days, DailyRecordStory,
    ::testing::Values(
        DailyStory{"DaysInARow",
                   {{"2027-01-04", 3, 25, 1, 3}, {"2027-01-05", 2, 25, 2, 2}, {"2027-01-06", 1, 25, 3, 1}}},
        DailyStory{"ADayMissedStartsAgain", {{"2027-01-04", 3, 25, 1, 3}, {"2027-01-06", 3, 25, 1, 3}}},
        DailyStory{"TheSameDayTwiceKeepsTheBestAndPaysOnce",
                   {{"2027-01-04", 1, 25, 1, 1}, {"2027-01-04", 3, 0, 1, 3}, {"2027-01-04", 2, 0, 1, 3}}},
        DailyStory{"ClockBackToADayPlayed",
                   {{"2027-01-04", 3, 25, 1, 3}, {"2027-01-05", 3, 25, 2, 3}, {"2027-01-04", 3, 0, 2, 3}}},
        DailyStory{"ClockBackToADayNeverPlayed",
                   {{"2027-01-10", 3, 25, 1, 3}, {"2027-01-08", 2, 0, 1, 2}, {"2027-01-11", 3, 25, 2, 3}}},
        DailyStory{"ClockForwardAndBack",
                   {{"2027-01-04", 3, 25, 1, 3},
                    {"2027-01-09", 3, 25, 1, 3},
                    {"2027-01-05", 3, 0, 1, 3},
                    {"2027-01-09", 3, 0, 1, 3},
                    {"2027-01-10", 3, 25, 2, 3}}},
        DailyStory{"ALeapDayInTheStreak",
                   {{"2028-02-28", 3, 25, 1, 3}, {"2028-02-29", 3, 25, 2, 3}, {"2028-03-01", 3, 25, 3, 3}}},
        DailyStory{"NoLeapDayIn2027", {{"2027-02-28", 3, 25, 1, 3}, {"2027-03-01", 3, 25, 2, 3}}},
        DailyStory{"OverNewYear", {{"2026-12-31", 2, 25, 1, 2}, {"2027-01-01", 2, 25, 2, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The streak of 2 ends on the 5th. On the 6th it still shows, because that day can still be won;
// on the 7th the 6th has gone by and it shows 0. A clock set back keeps it at 2, and text that is
// no date shows 0.
TEST(DailyStreak, TheMenuShowsItUntilAWholeDayGoesByWithoutAWin) {
  DailyRecord record;
  ApplyDailyWin(record, "2027-01-04", 3);
  ApplyDailyWin(record, "2027-01-05", 3);
  struct Case {
    const char* today;
    int shown;
  };
  for (const Case& c : {Case{"2027-01-05", 2}, Case{"2027-01-06", 2}, Case{"2027-01-07", 0}, Case{"2027-01-04", 2},
                        Case{"2026-12-01", 2}, Case{"not a day", 0}})
    EXPECT_EQ(ShownStreak(record, c.today), c.shown) << c.today;
  EXPECT_EQ(ShownStreak(DailyRecord{}, "2027-01-05"), 0);
}

TEST(DailyRecordFile, ARecordThisGameDidNotWriteIsRefusedWithItsReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // The second text must occur in the error. For "{" it is empty, which is found in any string, so
  // that case checks just the refusal. 1e30 is a number but fits no int, and 4 is more stars than
  // a day can have.
  const Case cases[] = {
      {"[1]", "not an object"},
      {R"({"lastWon": "2027-02-30"})", "lastWon"},
      {R"({"lastRewarded": 7})", "lastRewarded"},
      {R"({"streak": -1})", "streak"},
      {R"({"streak": 1e30})", "streak"},
      {R"({"stars": {"2027-01-04": 4}})", "stars"},
      {R"({"stars": {"yesterday": 3}})", "stars"},
      {R"({"stars": []})", "stars"},
      {"{", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeDailyRecord(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
  }
  // All fields may be absent, so an empty object is a valid record, and a caller may pass null for
  // the error.
  EXPECT_TRUE(DecodeDailyRecord("{}", nullptr));
}

// The directory is declared before the world, so it is destroyed after it.
TEST(DailyRecordFile, AWinIsOnDiskAtOnceAndABrokenFileFallsBackToItsBackup) {
  testing_support::TempDir dir;
  testing_support::TestWorld world;
  engine::Application::SetPersistentDataPath(dir.path());
  // The progress is shared by the whole process, so it is reloaded once the path points to the
  // temporary directory; without that, a record from an earlier test could still be in memory.
  DailyProgress::Reload();
  EXPECT_EQ(DailyProgress::RecordWin("2027-01-04", 3).reward, kDailyReward);
  EXPECT_EQ(DailyProgress::RecordWin("2027-01-05", 2).streak, 2);
  DailyProgress::Reload();
  EXPECT_EQ(DailyProgress::Record()._streak, 2) << "read back from the file";
  EXPECT_EQ(DailyProgress::Record()._lastRewarded, "2027-01-05");
  // A torn or edited file: the last good one (the backup, one win older) is read instead.
  ASSERT_TRUE(engine::AtomicFile::Write(DailyProgress::Path(), "{\"streak\": \"lots\"}"));
  DailyProgress::Reload();
  // The win of the 5th is lost with the file, so the 4th is again the last day rewarded.
  EXPECT_EQ(DailyProgress::Record()._lastRewarded, "2027-01-04");
  EXPECT_EQ(DailyProgress::RecordWin("2027-01-04", 3).reward, 0) << "the backup's day is paid already";
}

TEST(DailyLevel, APictureThatNeedsManyTilingsOnItsDayGivesItsTurnToTheNext) {
  testing_support::TempDir dir;
  testing_support::TestWorld world;
  std::string error;
  const auto sad = ParsePicture(SourceFile("pictures/sad_face.txt"), &error);
  ASSERT_TRUE(sad) << error;
  const auto figures = LoadFigureSet(kFiguresAsset);
  const auto scene = LoadPlayScene(kPlaySceneAsset);
  ASSERT_TRUE(figures && scene);
  // 2 August 2029 picks the sad face, whose tilings at that day's seed find a
  // drop order only at the eleventh try: too long for a phone to wait.
  const CivilDate day{2029, 8, 2};
  const LevelGenResult slow = MakeDailyFromPicture(*sad, day, *figures, *scene);
  ASSERT_TRUE(slow.Made()) << slow._error;
  // The last argument limits the tilings tried. Two are too few here, so the same picture and day
  // that were made above now give no level.
  EXPECT_FALSE(MakeDailyFromPicture(*sad, day, *figures, *scene, 2).Made());
  const auto daily = MakeDailyLevel("2029-08-02");
  ASSERT_TRUE(daily);
  EXPECT_NE(daily->level._name, "Sad face");

  // Fewer tries change nothing for a picture they are enough for.
  const auto apple = ParsePicture(SourceFile("pictures/apple.txt"), &error);
  ASSERT_TRUE(apple) << error;
  int enough = 0;
  for (int d = 1; d <= 10; ++d) {
    const CivilDate other{2027, 1, d};
    const LevelGenResult two = MakeDailyFromPicture(*apple, other, *figures, *scene, 2);
    // Days on which two tries do not suffice prove nothing about equality and are skipped. The
    // count checked at the end makes sure that some day was compared.
    if (!two.Made()) continue;
    ++enough;
    // The limit may stop the search but must not enter the random sequence, or the same day would
    // give another level under another limit.
    EXPECT_EQ(two._json, MakeDailyFromPicture(*apple, other, *figures, *scene)._json) << FormatDate(other);
  }
  EXPECT_GT(enough, 0);
}
