// What a start does with the level saved by the last one: a record that fits
// goes on at once (a replay as a replay, also in the bot's --autoplay run); a
// stale, foreign or unreadable one is dropped with one line and the start goes
// on to the menu as usual.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/DailyPuzzle.h"
#include "game/PlayerLevelCode.h"
#include "game/ScreenGame.h"
#include "game/OffListLevel.h"
#include "game/ScreenWin.h"
#include "profile/LevelProgress.h"
#include "resume/ResumeTestSupport.h"

using namespace kelvano;
using resume_support::GameRun;

namespace {

using Json = nlohmann::ordered_json;

// Plays level 2 (counter 1) until its first copy has landed and the next one
// falls, then quits as the window's close button does: the record is what the
// quit saved. Returns it, or nothing when the play did not get there.
std::optional<SavedLevel> QuitAfterFirstLanding(const std::string& dir) {
  GameRun run(dir);
  // PlayLevel takes a counter value, one less than the number the log prints: counter 1 is the
  // play that a later start reports as "resumed level=2".
  if (!run.PlayLevel(1)) return std::nullopt;
  // Both halves of the condition matter to the cases that edit the record: they reach into
  // landed[0] and into falling, so a save taken between a landing and the next copy's fall would
  // not do. The model can be null, hence the check before it is asked.
  const bool there = testing_support::PlayUntil(*run.world, *run.bot, [&] {
    ModelLevel* model = run.Model();
    auto live = run.Live();
    return model && model->LandedPoses().size() == 1 && live && live->falling;
  });
  if (!there) return std::nullopt;
  // Captured before the quit, with no frame stepped in between, so the record on disk has to
  // describe exactly this moment.
  const std::optional<SavedLevel> live = run.Live();
  run.world->engine().NotifyQuit();
  const std::optional<SavedLevel> saved = resume_support::SavedOnDisk(dir);
  // The two are compared as encoded text, which takes in whatever the file holds. A missing file,
  // an empty capture and a mismatch all give nothing, so callers need just one ASSERT on the
  // result.
  if (!saved || !live || EncodeSavedLevel(*saved) != EncodeSavedLevel(*live)) return std::nullopt;
  return saved;
}

void WriteText(const std::string& path, const std::string& text) {
  // Truncating drops the good record's text first, so a shorter replacement leaves no old tail
  // behind it. The stream closes on return, before the next start opens the file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// One way to change a good record and the answer expected from the next start. The function may
// edit the parsed JSON and dump it, or ignore it and return text that is not JSON at all. The
// expected answer is looked for as a part of the logged line, so it need not be the whole message.
struct StartCase {
  const char* name;
  std::function<std::string(Json&)> write;  // the file's new text, from the good record
  const char* dropped;                      // what the one line says; null when the level goes on
};

// Each case plays a real level to get a good record, rewrites the file and starts the game again
// on the same folder. Because the cases begin from a record that does resume, the one edit is the
// reason for the drop.
TEST(ResumeStart, StaleForeignOrUnreadableIsDroppedWithOneLineAndTheMenuStarts) {
  auto dump = [](Json& j) { return j.dump(); };
  // The unchanged record comes first as the control: it shows that parsing and dumping alone do
  // not make a record unfit. The oversized case pads with spaces, which JSON allows after a value,
  // so the text still parses and its length is the one thing wrong with it.
  const StartCase cases[] = {
      {"the record as saved", dump, nullptr},
      {"another version",
       [](Json& j) {
         j["version"] = 2;
         return j.dump();
       },
       "written by another version"},
      {"not JSON", [](Json&) { return std::string("{\"version\": 1, \"kind\""); }, "unreadable"},
      {"empty", [](Json&) { return std::string(); }, "unreadable"},
      {"larger than a record can be", [](Json& j) { return j.dump() + std::string(SavedLevel::kMaxBytes, ' '); },
       "larger than"},
      {"a field of no record",
       [](Json& j) {
         j["cheat"] = true;
         return j.dump();
       },
       "unknown field \"cheat\""},
      {"no such rotation",
       [](Json& j) {
         j["landed"][0]["rotation"] = "Angel45";
         return j.dump();
       },
       "\"rotation\""},
      {"a pop of three sides",
       [](Json& j) {
         j["landed"][0]["pops"][0] = 3;
         return j.dump();
       },
       "pops"},
      {"a number past the board",
       [](Json& j) {
         // A finite number that a float can still hold, so it gets through parsing and has to be
         // refused by its range.
         j["falling"]["height"] = 1e30;
         return j.dump();
       },
       "height"},
      {"attempts below zero",
       [](Json& j) {
         j["attempts"] = -1;
         return j.dump();
       },
       "\"attempts\""},
      {"the counter moved on",
       [](Json& j) {
         // The file holds counter values and the message prints them one higher: 4 here is
         // reported as level 5, and the profile's counter of 1 as 2.
         j["level"] = 4;
         return j.dump();
       },
       "stale (level 5, the level counter is at 2)"},
      {"another level in the slot",
       [](Json& j) {
         // Sixteen hex digits, the same form as a real print, so the record is well formed and
         // fails on the comparison with the level in the slot.
         j["print"] = "0123456789abcdef";
         return j.dump();
       },
       "level list changed"},
      {"another slot",
       [](Json& j) {
         j["slot"] = 9;
         return j.dump();
       },
       "stale (the level list changed)"},
      {"a replay of a level not passed",
       [](Json& j) {
         // The counter stands at 1 and the record's level is 1 too, so this level is still to be
         // won and cannot be a replay. The replay test below sets the counter to 3 first for the
         // same reason.
         j["kind"] = "replay";
         return j.dump();
       },
       "which is not passed"},
      {"a copy off its ghost",
       [](Json& j) {
         // JSON values have no arithmetic of their own, so the column is read out as a float
         // before it is moved by one.
         j["landed"][0]["column"] = j["landed"][0]["column"].get<float>() + 1;
         return j.dump();
       },
       "does not lie on its ghost"},
      {"pops before the toy is complete",
       [](Json& j) {
         // The value 1 is one a record can hold; what is wrong is the time. One copy has landed
         // and the next is still falling, so there is no complete toy to pop yet.
         j["landed"][0]["pops"][0] = 1;
         return j.dump();
       },
       "pops before"},
      {"pops for a bubble too many",
       [](Json& j) {
         // A zero adds nothing to the pop count, so the length of the list is all that is wrong.
         j["landed"][0]["pops"].push_back(0);
         return j.dump();
       },
       "has pops for"},
      {"a daily level with another level's play in it",
       [](Json& j) {
         // A daily record carries a date as its id and -1 for level and slot. All of these are set
         // here, which leaves the print and the play of level 2 as the part that does not belong
         // to that day.
         j["kind"] = "daily";
         j["id"] = "2027-01-04";
         j["level"] = -1;
         j["slot"] = -1;
         return j.dump();
       },
       "another level in its place"},
      {"a day that does not exist",
       [](Json& j) {
         j["kind"] = "daily";
         // 2027 is not a leap year, so its February ends on the 28th. The date has the right form
         // and fails on the calendar.
         j["id"] = "2027-02-29";
         j["level"] = -1;
         j["slot"] = -1;
         return j.dump();
       },
       "must be a date"},
      {"a share code that is a path",
       [](Json& j) {
         j["kind"] = "player";
         // Level and slot are -1 as in a proper player record, so the id is the one field left to
         // refuse.
         j["id"] = "../MainProfile";
         j["level"] = -1;
         j["slot"] = -1;
         return j.dump();
       },
       "must be a share code"},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder for each case keeps the profile and the record of one case away from the next.
    testing_support::TempDir dir;
    const std::optional<SavedLevel> good = QuitAfterFirstLanding(dir.path());
    ASSERT_TRUE(good) << "quitting mid-level saved the play as it was";
    Json json = Json::parse(EncodeSavedLevel(*good));
    // The first run ended inside QuitAfterFirstLanding, so nothing of it is left to write over
    // this text before the next start reads it.
    WriteText(dir.File(SavedLevel::kFileName), c.write(json));

    // GameRun clears the log before it loads the scene, so the lines searched below belong to this
    // start.
    GameRun next(dir.path());
    if (!c.dropped) {
      ASSERT_TRUE(next.world->StepUntil([] { return GameRun::InPlay(); }, 900));
      // Comparing the whole list also checks the count: a second "resumed" line would fail it.
      EXPECT_EQ(next.LinesStartingWith("resumed "), std::vector<std::string>{"resumed level=2 landed=1 pops=0"});
      EXPECT_TRUE(next.LinesStartingWith("Saved level dropped: ").empty());
      continue;
    }
    // The start is not held up: the menu comes as on any start.
    EXPECT_TRUE(
        next.world->StepUntil([] { return ShownScreen<ScreenMenu>() && !ShownScreen<ScreenFakeLoading>(); }, 900));
    const auto lines = next.LinesStartingWith("Saved level dropped: ");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.dropped), std::string::npos) << lines[0];
    EXPECT_TRUE(next.LinesStartingWith("resumed ").empty());
    EXPECT_FALSE(GameRun::InPlay());
    EXPECT_FALSE(resume_support::SavedFileExists(dir.path())) << "a dropped record is gone";
    // PlayLevel saved the counter as 1 before the play, and it has to be 1 still. Cases that wrote
    // another level or kind into the record would show here if any of it had been applied before
    // the drop.
    EXPECT_EQ(LevelProgress::PlayedLevel(), 1);
    EXPECT_FALSE(LevelProgress::IsReplaying());
  }
}

TEST(ResumeStart, SomethingNotAFileInItsPlaceIsReportedAndLeftAlone) {
  testing_support::TempDir dir;
  ASSERT_TRUE(QuitAfterFirstLanding(dir.path()));
  const std::string path = dir.File(SavedLevel::kFileName);
  // mkfifo fails when the path exists, so the real record has to go first.
  std::filesystem::remove(path);
  // Opening a FIFO for reading normally waits until somebody opens it for writing. A start that
  // simply opened the path would hang here instead of reaching the menu.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  GameRun next(dir.path());
  EXPECT_TRUE(
      next.world->StepUntil([] { return ShownScreen<ScreenMenu>() && !ShownScreen<ScreenFakeLoading>(); }, 900));
  const auto lines = next.LinesStartingWith("Saved level dropped: ");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("is not a regular file"), std::string::npos) << lines[0];
  // Unlike an unfit record, which is deleted, the FIFO has to be there still.
  EXPECT_EQ(std::filesystem::status(path).type(), std::filesystem::file_type::fifo);
}

TEST(ResumeStart, AReplayResumesAsAReplayAndItsWinLeavesTheCounter) {
  testing_support::TempDir dir;
  std::optional<SavedLevel> saved;
  {
    GameRun run(dir.path());
    // With the counter at 3, level 1 lies behind it and may be replayed. It is saved so that the
    // second start reads the same counter and accepts the record as a replay.
    DataManager::Instance().SetIdLevel(3);
    DataManager::Instance().Save();
    // As the level map starts one: level 2 again, straight into play.
    LevelProgress::Instance().StartReplay(1);
    GameManager::Instance().NeedSkipMenu = true;
    GameManager::Instance().LoadSimpleGame();
    ASSERT_TRUE(testing_support::PlayUntil(*run.world, *run.bot, [&] {
      ModelLevel* model = run.Model();
      return GameRun::InPlay() && model && model->LandedPoses().size() == 2;
    }));
    // A pause writes the record as a quit does. It is read inside the block, into a variable
    // outside it, so that this run is gone before the second one starts.
    run.world->engine().NotifyPause(true);
    saved = resume_support::SavedOnDisk(dir.path());
  }
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->kind, SavedLevelKind::Replay);
  EXPECT_EQ(saved->level, 1);

  GameRun next(dir.path());
  ASSERT_TRUE(next.world->StepUntil([] { return GameRun::InPlay(); }, 900));
  EXPECT_EQ(next.LinesStartingWith("resumed "), std::vector<std::string>{"resumed level=2 landed=2 pops=0"});
  EXPECT_TRUE(LevelProgress::IsReplaying());
  EXPECT_EQ(LevelProgress::PlayedLevel(), 1);
  ASSERT_TRUE(testing_support::PlayUntil(*next.world, *next.bot, [] { return ShownScreen<ScreenWin>() != nullptr; }));
  next.world->Step();
  EXPECT_EQ(DataManager::Instance().LastLevel(), 3) << "a replay's win leaves the counter where it was";
  // The win is credited to the replayed level even though the counter stays at 3.
  EXPECT_EQ(LevelProgress::BestStars(1), LevelProgress::kMaxStars);
  EXPECT_FALSE(resume_support::SavedFileExists(dir.path()));
}

// A level a player drew resumes from its share code.
TEST(ResumeStart, APlayerLevelResumesFromItsCode) {
  const std::string heart = "AS8BEAEQEREREREXcREBEREQABERAAABEAAFSGVhcnSoYA";
  testing_support::TempDir dir;
  {
    GameRun run(dir.path());
    std::string why;
    std::optional<OffListLevel> level = PlayerLevelFromCode(heart, &why);
    ASSERT_TRUE(level) << why;
    PlayOffListLevel(std::move(*level));
    ASSERT_TRUE(testing_support::PlayUntil(*run.world, *run.bot, [&] {
      ModelLevel* model = run.Model();
      return GameRun::InPlay() && model && model->LandedPoses().size() == 2;
    }));
    run.world->engine().NotifyPause(true);
    const std::optional<SavedLevel> saved = resume_support::SavedOnDisk(dir.path());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->kind, SavedLevelKind::Player);
    EXPECT_EQ(saved->id, heart);
  }
  // The level in play is held outside GameRun and would outlive it. Ending it here means that the
  // one found after the next start came from the record.
  EndOffListLevel();
  GameRun next(dir.path());
  ASSERT_TRUE(next.world->StepUntil([] { return GameRun::InPlay(); }, 900));
  EXPECT_EQ(next.LinesStartingWith("resumed "), std::vector<std::string>{"resumed level=" + heart + " landed=2 pops=0"});
  ASSERT_NE(OffListLevelInPlay(), nullptr);
  EXPECT_EQ(OffListLevelInPlay()->kind, OffListKind::Player);
  EndOffListLevel();
}

// A daily resumes as the day it began, even once the clock has passed midnight,
// and its win leaves the level counter alone.
TEST(ResumeStart, ADailyResumesAsThatDaysDaily) {
  testing_support::TempDir dir;
  // The clock is replaced for the whole process, so the dates do not depend on the day the test
  // runs, and it has to be put back at the end.
  SetDailyClock([] { return std::string("2027-01-04"); });
  std::optional<SavedLevel> saved;
  {
    GameRun run(dir.path());
    DataManager::Instance().SetIdLevel(3);
    DataManager::Instance().Save();
    std::optional<OffListLevel> daily = MakeDailyLevel("2027-01-04");
    ASSERT_TRUE(daily);
    PlayOffListLevel(std::move(*daily));
    ASSERT_TRUE(testing_support::PlayUntil(*run.world, *run.bot, [&] {
      ModelLevel* model = run.Model();
      return GameRun::InPlay() && model && model->LandedPoses().size() == 2;
    }));
    run.world->engine().NotifyPause(true);
    saved = resume_support::SavedOnDisk(dir.path());
  }
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->kind, SavedLevelKind::Daily);
  EXPECT_EQ(saved->id, "2027-01-04");
  EndOffListLevel();

  // The clock moves on a day before the second start. A start that made today's level would report
  // 2027-01-05, so the id expected below can come from the record alone.
  SetDailyClock([] { return std::string("2027-01-05"); });
  GameRun next(dir.path());
  ASSERT_TRUE(next.world->StepUntil([] { return GameRun::InPlay(); }, 900));
  EXPECT_EQ(next.LinesStartingWith("resumed "), std::vector<std::string>{"resumed level=2027-01-04 landed=2 pops=0"});
  ASSERT_NE(OffListLevelInPlay(), nullptr);
  EXPECT_EQ(OffListLevelInPlay()->id, "2027-01-04");
  ASSERT_TRUE(testing_support::PlayUntil(*next.world, *next.bot, [] { return ShownScreen<ScreenWin>() != nullptr; }));
  next.world->Step();
  EXPECT_EQ(DataManager::Instance().LastLevel(), 3) << "a daily's win leaves the counter where it was";
  EXPECT_FALSE(resume_support::SavedFileExists(dir.path()));
  EndOffListLevel();
  // Takes the replaced clock away again, so that later tests in this process do not run on 5
  // January.
  SetDailyClock(nullptr);
}

TEST(ResumeStart, FailingOrLeavingTheLevelClearsIt) {
  for (const bool leave : {false, true}) {
    SCOPED_TRACE(leave ? "left for the menu" : "failed");
    testing_support::TempDir dir;
    GameRun run(dir.path());
    ASSERT_TRUE(run.PlayLevel(1));
    ASSERT_TRUE(testing_support::PlayUntil(*run.world, *run.bot, [&] {
      ModelLevel* model = run.Model();
      return model && model->LandedPoses().size() == 1;
    }));
    // Without this the final check would pass for a play that had never been saved.
    ASSERT_TRUE(resume_support::SavedFileExists(dir.path()));
    if (leave) {
      GUIController::Instance().FoundScreen<ScreenGame>()->Restart();
    } else {
      // The plan changes after one good landing, so the level fails with a record already on disk.
      run.bot->SetPlan(PlayerBot::Plan::MissFirstCopy);
      ASSERT_TRUE(testing_support::PlayUntil(*run.world, *run.bot, [] { return KelvanoGame::Instance().IsEndGame(); }));
    }
    run.world->Step(3);
    // A pause is what saves a running level in the tests above. Sent after the end, it must not
    // bring the record back.
    run.world->engine().NotifyPause(true);
    EXPECT_FALSE(resume_support::SavedFileExists(dir.path()));
  }
}

// The real disk, with the writes of the saved level counted.
class CountingFileSystem final : public engine::FileSystem {
 public:
  int savedLevelWrites = 0;
  ReadStatus ReadFile(const std::string& p, std::string& out, std::string& e) override {
    return Real().ReadFile(p, out, e);
  }
  bool WriteFileSynced(const std::string& p, std::string_view data, std::string& e) override {
    // The name is searched for anywhere in the path, so a temporary file named after the record
    // counts as well. Renames are not counted, which keeps a write followed by a rename at one.
    // The count goes up before the real write, whether or not that succeeds.
    if (p.find(SavedLevel::kFileName) != std::string::npos) ++savedLevelWrites;
    return Real().WriteFileSynced(p, data, e);
  }
  bool Rename(const std::string& f, const std::string& t, std::string& e) override { return Real().Rename(f, t, e); }
  bool Link(const std::string& f, const std::string& t, std::string& e) override { return Real().Link(f, t, e); }
  bool Remove(const std::string& p, std::string& e) override { return Real().Remove(p, e); }
  bool SyncDirectory(const std::string& d, std::string& e) override { return Real().SyncDirectory(d, e); }
  bool Exists(const std::string& p) override { return Real().Exists(p); }
  std::vector<std::string> List(const std::string& d) override { return Real().List(d); }
};

TEST(ResumeStart, SavedAtEachLandingAndAfterAPopBatchButNeverEveryFrame) {
  testing_support::TempDir dir;
  CountingFileSystem counting;
  // The scope has to exist before the run, so that the run's file access goes through the counter.
  // Declared in this order, the run is also destroyed first, while the counter is still in place.
  engine::ScopedFileSystem scope(counting);
  GameRun run(dir.path());
  ASSERT_TRUE(run.PlayLevel(1));
  // Getting into play may already have written the record, so the writes are counted from here.
  const int before = counting.savedLevelWrites;
  int frames = 0, landedSeen = 0;
  bool landingsSaved = true;
  // The condition does the measuring too: it counts its own calls as frames and reads the disk as
  // soon as the model shows another landing. It ends the play at the first pop.
  const bool popping = testing_support::PlayUntil(*run.world, *run.bot, [&] {
    ++frames;
    ModelLevel* model = run.Model();
    if (model && static_cast<int>(model->LandedPoses().size()) > landedSeen) {
      landedSeen = static_cast<int>(model->LandedPoses().size());
      // Written in the frame of the landing, with that copy in it.
      auto saved = resume_support::SavedOnDisk(dir.path());
      // Once false this stays false, so a single landing missing from the disk fails the test
      // after the loop.
      landingsSaved = landingsSaved && saved && static_cast<int>(saved->landed.size()) == landedSeen;
    }
    return KelvanoGame::Instance().LevelController()->CountPopKill() > 0;
  });
  ASSERT_TRUE(popping);
  EXPECT_TRUE(landingsSaved);
  // The upper limit below allows one write for each landing, one for each full fall-save interval
  // at 60 frames a second, and one more for the part the division cuts off. With an interval of 5
  // seconds, 1000 frames would allow 3 + 1.
  const int writes = counting.savedLevelWrites - before;
  EXPECT_GE(writes, landedSeen);
  // Beyond the landings, at most one write every few seconds of falling.
  EXPECT_LE(writes, landedSeen + 1 + static_cast<int>(frames / (60 * LevelResume::kFallSaveSeconds)));

  // A batch of pops reaches the disk within a second of its first one, in one write.
  const int beforePops = counting.savedLevelWrites;
  // The condition is never true, so this plays on for the full limit: the batch time in frames and
  // two more. The result is not looked at, since running out is what is wanted.
  testing_support::PlayUntil(*run.world, *run.bot, [] { return false; },
                             static_cast<int>(60 * LevelResume::kPopBatchSeconds) + 2);
  auto saved = resume_support::SavedOnDisk(dir.path());
  ASSERT_TRUE(saved);
  EXPECT_GT(saved->Pops(), 0);
  EXPECT_EQ(counting.savedLevelWrites - beforePops, 1);
}

TEST(ResumeStart, TheBotsAutoplayRunGoesOnWithAResumedLevelToItsWin) {
  testing_support::TempDir dir;
  const std::optional<SavedLevel> saved = QuitAfterFirstLanding(dir.path());
  ASSERT_TRUE(saved);
  // The dummy drivers let the program run without a display or sound device. Its error output is
  // joined to the normal output, so the one pipe carries all the lines checked below.
  const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + KELVANO_BINARY_DIR +
                              "/kelvano --headless --autoplay 1 --seed 3 --data-dir " + dir.path() + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string out;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // The output is read to its end before the close, so the program cannot stall on a full pipe. A
  // zero status means that it ended normally with exit code 0.
  EXPECT_EQ(::pclose(pipe), 0) << out;
  EXPECT_NE(out.find("resumed level=2 landed=1 pops=0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("level=2 slot=" + std::to_string(saved->slot) + " result=won"), std::string::npos) << out;
  EXPECT_FALSE(resume_support::SavedFileExists(dir.path()));
}

}  // namespace
