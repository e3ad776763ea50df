// The command line refuses numbers it cannot use, with one readable line,
// instead of freezing the clock, overflowing a conversion or silently
// replaying another run.
#include "launcher/Launcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/Log.h"
#include "profile/ProfileTestSupport.h"

namespace kelvano {
namespace {

struct Parsed {
  // -1 lets the game start; 2 means the command line was refused.
  int code;
  LaunchOptions options;
  std::string err;  // the line after the usage line
};

// Takes the arguments by value because argv needs writable strings that live through the call.
Parsed Parse(std::vector<std::string> args) {
  // Stands for the program name in argv[0]. It goes in before the pointers are collected, since
  // inserting moves the strings and would leave earlier pointers stale.
  args.insert(args.begin(), "kelvano");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  Parsed p;
  ::testing::internal::CaptureStderr();
  p.code = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), p.options);
  const std::string err = ::testing::internal::GetCapturedStderr();
  const auto firstLine = err.find('\n');
  // Drops the usage line. Output without a line break is kept whole, so nothing unexpected is
  // hidden; after a successful parse the text is simply empty.
  p.err = firstLine == std::string::npos ? err : err.substr(firstLine + 1);
  while (!p.err.empty() && p.err.back() == '\n') p.err.pop_back();
  return p;
}

// One flag with a value it must refuse, and the exact line expected for it, which repeats the
// value as it was typed.
struct RefusedCase {
  std::vector<std::string> args;
  std::string line;
};

TEST(LauncherFlags, NumbersTheGameCannotUseAreRefusedWithOneReadableLine) {
  const RefusedCase cases[] = {
      {{"--step", "0"}, "--step: must be a number from 0.0001 to 1, not 0"},
      {{"--step", "nan"}, "--step: must be a number from 0.0001 to 1, not nan"},
      {{"--step", "1e39"}, "--step: must be a number from 0.0001 to 1, not 1e39"},
      {{"--step", "-0.5"}, "--step: must be a number from 0.0001 to 1, not -0.5"},
      {{"--ad-fill", "nan"}, "--ad-fill: must be a number from 0 to 1, not nan"},
      {{"--ad-fill", "1.5"}, "--ad-fill: must be a number from 0 to 1, not 1.5"},
      {{"--ad-delay", "nan"}, "--ad-delay: must be a number from 0 to 3600, not nan"},
      {{"--ad-delay", "1e10"}, "--ad-delay: must be a number from 0 to 3600, not 1e10"},
      {{"--ad-delay", "inf"}, "--ad-delay: must be a number from 0 to 3600, not inf"},
      // Larger seeds all became the same one.
      {{"--seed", "18446744073709551616"},
       "--seed: must be a whole number from 0 to 18446744073709551615, not 18446744073709551616"},
      {{"--seed", "99999999999999999999"},
       "--seed: must be a whole number from 0 to 18446744073709551615, not 99999999999999999999"},
      {{"--seed", "-1"}, "--seed: must be a whole number from 0 to 18446744073709551615, not -1"},
      {{"--seed", "0x10"}, "--seed: must be a whole number from 0 to 18446744073709551615, not 0x10"},
      // An empty name would fall back to the player's own folder.
      {{"--data-dir", ""}, "--data-dir: must name a folder"},
      // A side that does not fit a 32-bit number wrapped round to a small one.
      {{"--size", "4294967297x500"}, "--size: must be WIDTHxHEIGHT, each side 1 to 8192, not 4294967297x500"},
      {{"--size", "500x4294967297"}, "--size: must be WIDTHxHEIGHT, each side 1 to 8192, not 500x4294967297"},
      // A picture this large takes a gigabyte a frame.
      {{"--size", "16384x16384"}, "--size: must be WIDTHxHEIGHT, each side 1 to 8192, not 16384x16384"},
      {{"--size", "8193x100"}, "--size: must be WIDTHxHEIGHT, each side 1 to 8192, not 8193x100"},
      {{"--size", "0x500"}, "--size: must be WIDTHxHEIGHT, each side 1 to 8192, not 0x500"},
      {{"--size", "900x-1"}, "--size: must be WIDTHxHEIGHT, each side 1 to 8192, not 900x-1"},
      {{"--size", "+900x500"}, "--size: must be WIDTHxHEIGHT, each side 1 to 8192, not +900x500"},
      {{"--size", "900x500x2"}, "--size: must be WIDTHxHEIGHT, each side 1 to 8192, not 900x500x2"},
      {{"--size", "900x"}, "--size: must be WIDTHxHEIGHT, each side 1 to 8192, not 900x"},
      {{"--size", "x500"}, "--size: must be WIDTHxHEIGHT, each side 1 to 8192, not x500"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const Parsed p = Parse(c.args);
    EXPECT_EQ(p.code, 2);
    // Compares all that follows the usage line, so a second message would fail too.
    EXPECT_EQ(p.err, c.line);
  }
}

TEST(LauncherFlags, UsableNumbersAreTakenAsGiven) {
  // The seed is 2^64 - 1, the largest allowed and one below the first seed refused above.
  const Parsed p = Parse({"--step", "0.02", "--ad-fill", "0.5", "--ad-delay", "0.05", "--seed",
                          "18446744073709551615", "--data-dir", "some/where"});
  EXPECT_EQ(p.code, -1) << p.err;
  EXPECT_FLOAT_EQ(p.options.step, 0.02f);
  EXPECT_FLOAT_EQ(p.options.adFill, 0.5f);
  EXPECT_FLOAT_EQ(p.options.adDelay, 0.05f);
  // Kept apart from the value, so a given seed can be told from none.
  EXPECT_TRUE(p.options.hasSeed);
  EXPECT_EQ(p.options.seed, 18446744073709551615ull);
  EXPECT_EQ(p.options.dataDir, "some/where");
}

TEST(LauncherFlags, SizesFromOneToTheLimitAreTakenAsGiven) {
  struct SizeCase {
    const char* text;
    int width, height;
  };
  // Covers both ends of the range, 1 and 8192, where the refused cases have 0 and 8193. A capital
  // X separates the sides as well.
  const SizeCase cases[] = {{"900x500", 900, 500}, {"1x1", 1, 1}, {"8192x8192", 8192, 8192}, {"720X1280", 720, 1280}};
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.text);
    const Parsed p = Parse({"--size", c.text});
    EXPECT_EQ(p.code, -1) << p.err;
    EXPECT_EQ(p.options.width, c.width);
    EXPECT_EQ(p.options.height, c.height);
  }
}

// Unlike Parse, adds no program name and keeps the whole error output, so tests see the usage line
// and the final line break too.
Parsed ParsePage(const std::string& address) {
  Parsed p;
  ::testing::internal::CaptureStderr();
  p.code = ParsePageCommandLine(engine::SplitArguments(address), p.options);
  p.err = ::testing::internal::GetCapturedStderr();
  return p;
}

// A link anyone can share must not choose where the visitor's saves go or
// where files are written; the rest of the address is taken as on the desktop.
TEST(LauncherFlags, ThePagesAddressNamesNoFileOrFolder) {
  struct PageCase {
    const char* address;
    const char* ignored;  // the flags the console line names; empty: no line
  };
  // The fourth address mixes the "--flag=value" form with tabs, line breaks and repeated spaces.
  // Its ignored flags are expected with --data-dir first, although --capture comes first in the
  // address.
  const PageCase cases[] = {
      {"--capture /cap --seed 7", "--capture"},
      {"--data-dir / --seed 7", "--data-dir"},
      {"--seed 7 --screens shots", "--screens"},
      {" --capture=/c\t--seed  7\n--data-dir /persistent/../ ", "--data-dir, --capture"},
      {"--seed 7", ""},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.address);
    const Parsed p = ParsePage(c.address);
    // An ignored flag is not an error: parsing still ends with -1, unlike a refused number.
    EXPECT_EQ(p.code, -1) << "the game starts";
    EXPECT_TRUE(p.options.dataDir.empty());
    EXPECT_TRUE(p.options.capture.empty());
    EXPECT_TRUE(p.options.screens.empty());
    EXPECT_TRUE(p.options.hasSeed) << "the other flags are kept";
    EXPECT_EQ(p.options.seed, 7u);
    // An empty string starts with its terminating zero, so this picks the empty expectation when
    // no flag is ignored.
    const std::string line = *c.ignored
                                 ? "Flags that name files or folders are not taken from the page's address; ignored: " +
                                       std::string(c.ignored) + "\n"
                                 : "";
    EXPECT_EQ(p.err, line);
  }
}

TEST(LauncherFlags, ThePagesAddressRefusesWhatTheCommandLineRefuses) {
  // The width is 2^32 + 1, which would wrap to 1 in 32 bits and look like a valid side.
  const Parsed p = ParsePage("--size 4294967297x500");
  EXPECT_EQ(p.code, 2);
  // The line breaks on both sides show that the message stands on a line of its own, after the
  // usage line.
  EXPECT_NE(p.err.find("\n--size: must be WIDTHxHEIGHT, each side 1 to 8192, not 4294967297x500\n"), std::string::npos)
      << p.err;
}

TEST(LauncherFlags, TheCaptureFolderIsMadeOrRefusedBeforeAnyRun) {
  kelvano::testing::TempDir dir;
  // An ordinary file, used both as the capture folder itself and as a parent of one; neither can
  // become a folder.
  std::ofstream(dir.File("file")) << "x";
  struct CaptureCase {
    std::string folder;
    bool ready;
  };
  // An empty name means no capture was asked for, so it counts as ready and nothing is made.
  // "new/nested" needs its missing parent made as well.
  const CaptureCase cases[] = {
      {"", true}, {dir.File("new/nested"), true}, {dir.File("file"), false}, {dir.File("file/below"), false}};
  for (const CaptureCase& c : cases) {
    SCOPED_TRACE(c.folder);
    LaunchOptions o;
    o.capture = c.folder;
    engine::LogCapture log;
    EXPECT_EQ(PrepareCapture(o), c.ready);
    // Success is silent, and a refusal logs a single line.
    EXPECT_EQ(log.Lines().size(), c.ready ? 0u : 1u);
    if (c.ready && !c.folder.empty()) {
      EXPECT_TRUE(std::filesystem::is_directory(c.folder));
    }
  }
}

// A capture folder that cannot be made is said once, at start, not once a second.
TEST(LauncherFlags, ACaptureFolderThatIsAFileStopsTheRunAtOnce) {
  kelvano::testing::TempDir dir;
  const std::string file = dir.File("not-a-folder");
  std::ofstream(file) << "x";
  LaunchOptions o;
  o.headless = true;
  // Bounds the run, so if the bad folder were let through the test would still end and fail on the
  // exit code.
  o.maxFrames = 120;
  o.dataDir = dir.File("data");
  o.capture = file;
  engine::LogCapture log;
  // A folder that cannot be made gives 1, while a refused command line gives 2.
  EXPECT_EQ(RunGame(o, nullptr), 1);
  // A single line also means that nothing else was logged before the run stopped.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
  // The message has to quote the path, so the user can see which folder was meant.
  EXPECT_NE(log.Lines()[0].text.find("\"" + file + "\""), std::string::npos) << log.Lines()[0].text;
}

}  // namespace
}  // namespace kelvano
