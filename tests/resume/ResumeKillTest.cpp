// A game killed at random moments of a level, on the real save path: the
// next start either goes on with exactly the level that was saved, or (when
// nothing usable was there) starts as usual, with one line for what it dropped.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>

#include "game/ScreenWin.h"
#include "resume/ResumeTestSupport.h"

using namespace kelvano;
using resume_support::GameRun;

namespace {

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, p, size);
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

struct Kill {
  int level;         // counter value of the level played
  int frames;        // frames of play before the kill is due
  bool hidden;       // sent to the background first, as a phone does before it kills
  unsigned delayUs;  // how long the parent waits after the child is ready: the child plays on meanwhile
};

// The child: plays, tells the parent it is ready (with what the hidden save
// must hold, when it went to the background) and plays on until killed.
[[noreturn]] void PlayUntilKilled(const std::string& dir, const Kill& kill, int fd) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  GameRun run(dir);
  if (!run.PlayLevel(kill.level)) ::_exit(2);
  testing_support::PlayUntil(
      *run.world, *run.bot, [] { return false; }, kill.frames);
  std::string expected;
  if (kill.hidden) {
    if (auto live = run.Live()) expected = EncodeSavedLevel(*live);
    run.world->engine().NotifyPause(true);
  }
  const std::uint32_t size = static_cast<std::uint32_t>(expected.size());
  if (!WriteAll(fd, &size, sizeof size) || !WriteAll(fd, expected.data(), expected.size())) ::_exit(3);
  // A backgrounded game runs no frame at all.
  if (kill.hidden)
    for (;;) ::pause();
  testing_support::PlayUntil(
      *run.world, *run.bot, [] { return false; }, 60 * 600);
  ::_exit(4);
}

TEST(ResumeKill, SavedLevelComesBackAsItWasOrIsDroppedWithOneLine) {
  std::mt19937 random(20270104);
  int resumed = 0, withFalling = 0, withPops = 0, hiddenChecked = 0, wins = 0;
  for (int i = 0; i < 24; ++i) {
    const Kill kill{1 + static_cast<int>(random() % 3), static_cast<int>(random() % 760), i % 4 == 1,
                    static_cast<unsigned>(random() % 3000)};
    SCOPED_TRACE("kill " + std::to_string(i) + ": level " + std::to_string(kill.level + 1) + ", after " +
                 std::to_string(kill.frames) + " frames of play" + (kill.hidden ? ", in the background" : "") +
                 " and " + std::to_string(kill.delayUs) + " us");
    testing_support::TempDir dir;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      PlayUntilKilled(dir.path(), kill, fds[1]);
    }
    ::close(fds[1]);
    std::uint32_t size = 0;
    std::string hiddenSave;
    bool told = ReadAll(fds[0], &size, sizeof size);
    if (told) {
      hiddenSave.resize(size);
      told = ReadAll(fds[0], hiddenSave.data(), size);
    }
    if (told && !kill.hidden) ::usleep(kill.delayUs);
    ::kill(pid, SIGKILL);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(told) << "the child did not get into play (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1)
                      << ")";

    std::string error;
    const std::optional<SavedLevel> saved = resume_support::SavedOnDisk(dir.path(), &error);
    const bool exists = resume_support::SavedFileExists(dir.path());
    // Written by rename: a kill leaves a whole record or none.
    EXPECT_TRUE(!exists || saved) << "a torn record: " << error;
    if (kill.hidden && !hiddenSave.empty()) {
      ++hiddenChecked;
      EXPECT_TRUE(saved && EncodeSavedLevel(*saved) == hiddenSave)
          << "going to the background saved the play as it was";
    }

    GameRun next(dir.path());
    if (!saved) {
      next.world->StepSeconds(4);
      EXPECT_TRUE(next.LinesStartingWith("resumed ").empty());
      EXPECT_EQ(next.LinesStartingWith("Saved level dropped: ").size(), exists ? 1u : 0u);
      continue;
    }
    ++resumed;
    withFalling += saved->falling ? 1 : 0;
    withPops += saved->Pops() > 0 ? 1 : 0;
    // Into play past the menu; the falling copy is back once the fall routine has spawned it.
    ASSERT_TRUE(next.world->StepUntil(
        [&] {
          if (!GameRun::InPlay()) return false;
          auto live = next.Live();
          return live && live->falling.has_value() == saved->falling.has_value();
        },
        900));
    const std::optional<SavedLevel> live = next.Live();
    ASSERT_TRUE(live);
    EXPECT_EQ(EncodeSavedLevel(*live), EncodeSavedLevel(*saved)) << "the resumed play is the one saved";
    const std::string line = "resumed level=" + std::to_string(saved->level + 1) +
                             " landed=" + std::to_string(saved->landed.size()) +
                             " pops=" + std::to_string(saved->Pops());
    EXPECT_EQ(next.LinesStartingWith("resumed "), std::vector<std::string>{line});
    EXPECT_TRUE(next.LinesStartingWith("Saved level dropped: ").empty());
    EXPECT_EQ(KelvanoGame::Instance().LevelController()->CountPopKill(), saved->Pops());

    // Every third one the bot plays on to the win, which takes the record away.
    if (resumed % 3 != 1) continue;
    next.bot->SetPlan(PlayerBot::Plan::Win);
    ASSERT_TRUE(testing_support::PlayUntil(*next.world, *next.bot, [] { return ShownScreen<ScreenWin>() != nullptr; }));
    next.world->Step();
    EXPECT_FALSE(resume_support::SavedFileExists(dir.path())) << "a win clears the saved level";
    EXPECT_EQ(DataManager::Instance().LastLevel(), saved->level + 1);
    ++wins;
  }
  // The random moments reached every part of a play.
  EXPECT_GT(resumed, 8);
  EXPECT_GT(withFalling, 0);
  EXPECT_GT(withPops, 0);
  EXPECT_GT(hiddenChecked, 2);
  EXPECT_GT(wins, 1);
}

}  // namespace
