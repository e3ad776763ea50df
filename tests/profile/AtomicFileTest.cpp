#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "profile/ProfileCodec.h"
#include "profile/ProfileStorage.h"
#include "profile/ProfileTestSupport.h"

namespace kelvano {
namespace {

using testing::FaultyFileSystem;
using testing::Kinds;
using testing::ReadBytes;
using testing::WithMoney;
using testing::WriteBytes;
using Step = FaultyFileSystem::Step;

struct FailCase {
  Step step;
  bool ok;
  const char* fileAfter;
  const char* backupAfter;
  int errors;
  int warnings;
};

std::string StepName(const ::testing::TestParamInfo<FailCase>& info) {
  static const char* names[] = {"NoFailure", "TempWriteRefused", "DiskFullMidWrite", "Rename",
                                "Link",      "FolderFlush",      "Remove"};
  return names[static_cast<int>(info.param.step)];
}

class AtomicWriteFailures : public ::testing::TestWithParam<FailCase> {};

// The file holds "old" and its backup "older"; a write of "new" keeping a backup.
TEST_P(AtomicWriteFailures, OldFileSurvivesEveryFailure) {
  const FailCase& c = GetParam();
  testing::TempDir dir;
  testing::QuietLog log;
  const std::string path = dir.File("data.json");
  WriteBytes(path, "old");
  WriteBytes(path + ".bak", "older");

  FaultyFileSystem faulty(c.step);
  bool ok;
  {
    engine::ScopedFileSystem use(faulty);
    ok = engine::AtomicFile::Write(path, "new", true);
  }
  EXPECT_EQ(ok, c.ok);
  EXPECT_EQ(ReadBytes(path), c.fileAfter);
  EXPECT_EQ(ReadBytes(path + ".bak"), c.backupAfter);
  EXPECT_EQ(Kinds(dir.Path(), "data.json"), "backup,file") << "no temporary file may stay";
  EXPECT_EQ(testing::CountErrors(log.capture), c.errors);
  int warnings = 0;
  for (const auto& l : log.capture.Lines()) warnings += l.level == engine::LogLevel::Warning;
  EXPECT_EQ(warnings, c.warnings);
  if (c.errors) {
    EXPECT_TRUE(log.capture.Contains("Could not save \"" + path + "\"", engine::LogLevel::Error));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AtomicWriteFailures,
    ::testing::Values(FailCase{Step::None, true, "new", "old", 0, 0},
                      // Folder not writable, and a disk that fills up halfway through the write.
                      FailCase{Step::WriteTemp, false, "old", "older", 1, 0},
                      FailCase{Step::WriteHalf, false, "old", "older", 1, 0},
                      FailCase{Step::Rename, false, "old", "older", 1, 1},
                      // No hard links on this file system: the old file is renamed to the backup.
                      FailCase{Step::Link, true, "new", "old", 0, 0},
                      // The rename happened but may not survive a power cut: reported, not hidden.
                      FailCase{Step::SyncDirectory, false, "new", "old", 1, 0},
                      FailCase{Step::Remove, true, "new", "old", 0, 0}),
    StepName);

TEST(AtomicFile, ReadTellsMissingFromUnreadable) {
  testing::TempDir dir;
  EXPECT_EQ(engine::AtomicFile::Read(dir.File("none")).status, engine::FileSystem::ReadStatus::Missing);
  auto folder = engine::AtomicFile::Read(dir.Path());
  EXPECT_EQ(folder.status, engine::FileSystem::ReadStatus::Failed);
  EXPECT_FALSE(folder.error.empty());
  WriteBytes(dir.File("f"), std::string("a\0b", 3));
  auto file = engine::AtomicFile::Read(dir.File("f"));
  EXPECT_EQ(file.status, engine::FileSystem::ReadStatus::Ok);
  EXPECT_EQ(file.data, std::string("a\0b", 3));
}

// A real write failure from the kernel, without root: the child may not write
// files longer than 64 bytes, so the temporary file's write fails with EFBIG
// halfway, as on a full disk.
TEST(AtomicFile, KernelWriteFailureLeavesProfileByteIdentical) {
  testing::TempDir dir;
  ProfileStorage storage(dir.File("MainProfile.json"));
  ASSERT_TRUE(storage.Save(WithMoney(1)));
  ASSERT_TRUE(storage.Save(WithMoney(2)));
  const std::string before = ReadBytes(storage.Path());
  const std::string backupBefore = ReadBytes(storage.BackupPath());

  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    engine::Log::SetEcho(false);
    engine::LogCapture log;
    bool saved = storage.Save(WithMoney(3));
    bool oneLine = testing::CountErrors(log) == 1 && log.Contains("File too large", engine::LogLevel::Error);
    _exit(!saved && oneLine ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the save must fail with one error line";
  EXPECT_EQ(ReadBytes(storage.Path()), before);
  EXPECT_EQ(ReadBytes(storage.BackupPath()), backupBefore);
  EXPECT_EQ(Kinds(dir.Path(), "MainProfile.json"), "backup,file");
}

// A child changes the coins and saves in a loop and is killed with SIGKILL at
// random moments. After each kill the next load must give the last saved
// balance or the one being saved when the kill came: never a torn or empty
// profile, never a fall back to the default.
TEST(AtomicFile, SurvivesSigkillDuringSaves) {
  testing::TempDir dir;
  testing::QuietLog log;
  ProfileStorage storage(dir.File("MainProfile.json"));

  // Kill moments are spread over a few saves' time.
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(storage.Save(WithMoney(i)));
  auto saveTime = (std::chrono::steady_clock::now() - t0) / 20;
  std::int64_t onDisk = 19;

  struct Progress {
    std::atomic<std::int64_t> begun;
    std::atomic<std::int64_t> done;
  };
  void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  auto* progress = new (shared) Progress{};

  std::mt19937 rng(20240611);
  std::uniform_int_distribution<long long> delay(0, std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count() * 4 + 200);
  int oldProfile = 0, newProfile = 0, wrong = 0, leftoverTemps = 0;
  const int kKills = 200;

  for (int round = 0; round < kKills; ++round) {
    progress->begun = onDisk;
    progress->done = onDisk;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      GameData data = WithMoney(onDisk);
      for (std::int64_t coins = onDisk + 1; coins < onDisk + 100000; ++coins) {
        data.PlayerData->Money = coins;
        progress->begun = coins;
        if (storage.Save(data)) progress->done = coins;
      }
      _exit(0);
    }
    while (progress->begun.load() == onDisk) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    const std::int64_t begun = progress->begun, done = progress->done;
    if (Kinds(dir.Path(), "MainProfile.json").find("temp") != std::string::npos) ++leftoverTemps;
    auto loaded = storage.Load();
    ASSERT_TRUE(loaded.data.has_value()) << "round " << round << ": no usable profile after the kill";
    ASSERT_EQ(loaded.source, engine::AtomicFile::Source::File);
    const std::int64_t coins = loaded.data->PlayerData->Money;
    // begun == done + 1 while a save was under way: its rename may or may not have happened.
    if (coins == done) ++oldProfile;
    else if (coins == begun) ++newProfile;
    else ++wrong;
    ASSERT_TRUE(ProfileCodec::Decode(ReadBytes(storage.BackupPath())).data.has_value()) << "torn backup";
    onDisk = coins;
  }
  munmap(shared, sizeof(Progress));

  std::printf("[ crash    ] %d SIGKILLs during saves of ~%lld us: old profile %d, new profile %d, torn or empty 0, "
              "other value %d; leftover temporary files cleaned up %d\n",
              kKills, static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count()),
              oldProfile, newProfile, wrong, leftoverTemps);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(oldProfile + newProfile, kKills);
  EXPECT_EQ(testing::CountErrors(log.capture), 0) << "no load may find a corrupt file";
  EXPECT_EQ(Kinds(dir.Path(), "MainProfile.json"), "backup,file");
}

}  // namespace
}  // namespace kelvano
