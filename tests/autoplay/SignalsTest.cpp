// The real binary under the signals a system sends: a termination request
// ends a headless run as cleanly as closing the window does, and a file-size
// limit makes a save fail instead of killing the game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "profile/ProfileCodec.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

struct Child {
  pid_t pid = -1;
  int pipe = -1;          // its stdout and stderr, when not sent to a file
  std::string outFile;

  // How it ended: the exit code, or minus the signal that ended it. Reads
  // what is left of the pipe first, so the child never blocks on it.
  int Wait(std::string* piped = nullptr) const {
    if (pipe >= 0) {
      char buffer[4096];
      ssize_t n;
      while ((n = ::read(pipe, buffer, sizeof buffer)) > 0)
        if (piped) piped->append(buffer, static_cast<size_t>(n));
      ::close(pipe);
    }
    int raw = 0;
    if (::waitpid(pid, &raw, 0) != pid) return -1000;
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? -WTERMSIG(raw) : -1000;
  }
  std::string Output() const {
    std::ifstream in(outFile);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

// Starts the game with `args`, stdout and stderr together into `outFile` or,
// when none is given, into a pipe (a pipe is not subject to a file-size
// limit); with that limit in bytes when `maxFileBytes` is not negative.
Child Start(const std::vector<std::string>& args, const std::string& outFile, long maxFileBytes = -1) {
  Child c;
  c.outFile = outFile;
  const std::string binary = std::string(KELVANO_BINARY_DIR) + "/kelvano";
  std::vector<std::string> all = {binary};
  all.insert(all.end(), args.begin(), args.end());
  int fds[2] = {-1, -1};
  if (outFile.empty() && ::pipe(fds) != 0) return c;
  c.pid = ::fork();
  if (c.pid == 0) {
    const int fd = outFile.empty() ? fds[1] : ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, 1);
    ::dup2(fd, 2);
    if (fds[0] >= 0) ::close(fds[0]);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (maxFileBytes >= 0) {
      rlimit limit{static_cast<rlim_t>(maxFileBytes), static_cast<rlim_t>(maxFileBytes)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  if (fds[1] >= 0) ::close(fds[1]);
  c.pipe = fds[0];
  return c;
}

long long CoinsOnDisk(const std::string& dataDir) {
  std::ifstream in(dataDir + "/MainProfile.json");
  std::ostringstream ss;
  ss << in.rdbuf();
  auto read = kelvano::ProfileCodec::Decode(ss.str());
  return read.data && read.data->PlayerData ? read.data->PlayerData->Money : -1;
}

TEST(Signals, TerminatingAHeadlessRunQuitsCleanlyWithItsSaveAndSummary) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    testing_support::TempDir data;
    const Child child = Start({"--headless", "--autoplay", "500", "--data-dir", data.path()}, data.File("out.txt"));
    ASSERT_GT(child.pid, 0);
    // Once the first reward is on disk, the next wins' coins wait in deferred saves.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (CoinsOnDisk(data.path()) <= 0 && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::kill(child.pid, signal);
    const int status = child.Wait();
    const std::string out = child.Output();
    EXPECT_EQ(status, 1) << "a clean quit; not every level was played\n" << out.substr(0, 2000);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(out, m, std::regex("autoplay: levels=([0-9]+)/500 .* coins=([0-9]+)"))) << out;
    EXPECT_GT(std::stoi(m[1]), 0);
    EXPECT_NE(out.find("autoplay: stopped before every level was played"), std::string::npos);
    EXPECT_EQ(CoinsOnDisk(data.path()), std::stoll(m[2])) << "the pending save reached the disk";
  }
}

TEST(Signals, AFileSizeLimitFailsTheSaveInsteadOfKillingTheGame) {
  testing_support::TempDir data;
  // Smaller than a profile: every write of one fails part-way.
  const Child child = Start({"--headless", "--autoplay", "1", "--data-dir", data.path()}, "", 64);
  ASSERT_GT(child.pid, 0);
  std::string out;
  const int status = child.Wait(&out);
  EXPECT_EQ(status, 0) << out.substr(0, 2000);
  EXPECT_NE(out.find("Could not save \"" + data.path() + "/MainProfile.json\""), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(data.path() + "/MainProfile.json")) << "no torn file";
}

}  // namespace
