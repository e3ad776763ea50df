// The real binary, run as a player or a CI job runs it: the bot's 25 levels
// headless, the pictures of every screen, and the flags.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScreenShots.h"
#include "app/scenes/GameContent.h"
#include "game/DailyPuzzle.h"
#include "game/LevelController.h"
#include "profile/ProfileCodec.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// A status of -1 means that the command could not be started or did not exit normally, so it never
// equals an exit code the tests expect.
struct RunResult {
  int status = -1;
  std::string out;
};

// Runs the game binary with `args` (each already safe for the shell: our own
// temporary paths and flags), stdout and stderr together.
RunResult RunKelvano(const std::string& args) {
  // The dummy drivers let the game run without a display or sound card. Joining stderr to stdout
  // lets the tests search log messages and result lines in one string.
  const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + KELVANO_BINARY_DIR +
                              "/kelvano " + args + " 2>&1";
  RunResult r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
  // The pipe has been read to its end by now, so the game cannot hang on a full pipe while pclose
  // waits for it.
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// Turns each line that starts with the prefix into a map of its key=value pairs: "level=3
// result=won" gives level 3 and result won. The prefix stays in the line, which is how the level
// number itself gets parsed. A matching line without pairs still adds an empty row, so the tests
// read the summary from the first row.
std::vector<std::map<std::string, std::string>> Records(const std::string& out, const std::string& prefix) {
  std::vector<std::map<std::string, std::string>> rows;
  std::istringstream lines(out);
  std::string line;
  // A value ends at the first space, so one that contained spaces would be cut short.
  static const std::regex pair("([a-z_]+)=([^ ]+)");
  while (std::getline(lines, line)) {
    if (line.rfind(prefix, 0) != 0) continue;
    std::map<std::string, std::string> row;
    for (std::sregex_iterator it(line.begin(), line.end(), pair), end; it != end; ++it) row[(*it)[1]] = (*it)[2];
    rows.push_back(row);
  }
  return rows;
}

TEST(AutoplayRun, WinsTwentyFiveLevelsPaysEveryRewardAndKeepsMemoryFlat) {
  testing_support::TempDir data;
  const RunResult run = RunKelvano("--headless --autoplay 25 --seed 7 --data-dir " + data.path());
  // The rest reads the output and files of a finished run, so a failed run stops the test here and
  // prints what the game said.
  ASSERT_EQ(run.status, 0) << run.out;

  const auto levels = Records(run.out, "level=");
  ASSERT_EQ(levels.size(), 25u) << run.out;
  // What each level should pay, from the authored list, in the order the game
  // plays it (the list cycles after its last level).
  const kelvano::LevelConfig& config = kelvano::GameContent::Get().levels;
  const int count = static_cast<int>(config.LevelsData().size());
  ASSERT_GT(count, 0);
  long long rewards = 0;
  for (int i = 0; i < 25; ++i) {
    const auto& row = levels[static_cast<size_t>(i)];
    SCOPED_TRACE("level " + std::to_string(i + 1));
    // Printed levels count from 1 while the index and the slot count from 0. A key missing from
    // the line makes at() throw, which fails the test.
    EXPECT_EQ(row.at("level"), std::to_string(i + 1));
    EXPECT_EQ(row.at("result"), "won");
    // The expected slot comes from the game's own function, so this checks that the run follows
    // that mapping, not that the mapping itself is right.
    const int slot = kelvano::LevelIndexFor(i, count, config.MinRandom());
    EXPECT_EQ(row.at("slot"), std::to_string(slot));
    EXPECT_EQ(std::stoi(row.at("reward")), config.LevelsData()[static_cast<size_t>(slot)].Reward());
    EXPECT_GT(std::stoi(row.at("pops")), 0);
    EXPECT_GT(std::stoll(row.at("frames")), 0);
    // The sum is checked twice below, against the summary's coins and against the money in the
    // saved profile.
    rewards += std::stoll(row.at("reward"));
  }
  const auto summary = Records(run.out, "autoplay:");
  ASSERT_FALSE(summary.empty());
  EXPECT_EQ(summary[0].at("won"), "25");
  EXPECT_EQ(summary[0].at("coins"), std::to_string(rewards));

  std::ifstream file(fs::path(data.path()) / "MainProfile.json");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  kelvano::ProfileReadResult stored = kelvano::ProfileCodec::Decode(text);
  // Decoding reports failure through an empty result, so this must hold before the data is read.
  ASSERT_TRUE(stored.data) << stored.error;
  EXPECT_EQ(stored.data->PlayerData->IdLastLevel, 25);
  EXPECT_EQ(stored.data->PlayerData->Money, rewards) << "the default profile starts with no coins";

  // Every level is played in a fresh game scene; nothing may pile up.
  const double after5 = std::stod(levels[4].at("peak_rss_kib"));
  const double after25 = std::stod(levels[24].at("peak_rss_kib"));
  EXPECT_GT(after5, 0);
  // Allows a tenth of growth: 100000 KiB after level 5 permits up to 110000 after level 25.
  // Measuring from level 5 rather than level 1 leaves the first loads out of the comparison.
  EXPECT_LE(after25, after5 * 1.10) << "peak RSS after 5 levels " << after5 << " KiB, after 25 " << after25 << " KiB";
  // A peak so far never falls, also where the kernel's own high-water mark does
  // (it is only brought up to date when memory is unmapped).
  long previous = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const long peak = std::stol(levels[i].at("peak_rss_kib"));
    EXPECT_GE(peak, previous) << "level " << i + 1;
    previous = std::max(previous, peak);
  }
  EXPECT_GE(std::stol(summary[0].at("peak_rss_kib")), previous) << "the summary's peak is the run's";
}

// With ads that always fill, the bot closes every full-screen ad that covers
// the game, as a player would, and still wins.
TEST(AutoplayRun, ClosesEveryAdvertisementOnTheWay) {
  testing_support::TempDir data;
  const RunResult run = RunKelvano("--headless --autoplay 4 --ad-fill 1 --ad-delay 0 --data-dir " + data.path());
  ASSERT_EQ(run.status, 0) << run.out;
  const auto summary = Records(run.out, "autoplay:");
  ASSERT_FALSE(summary.empty()) << run.out;
  EXPECT_EQ(summary[0].at("won"), "4");
  // Without at least one closed advertisement the four wins would say nothing about closing them.
  EXPECT_GE(std::stoi(summary[0].at("ads_closed")), 1) << run.out;
}

// Asked to, the bot opens the level map once level 2 is behind it and plays
// level 2 again: a replay that pays nothing and moves no counter.
TEST(AutoplayRun, ReplaysALevelFromTheMap) {
  testing_support::TempDir data;
  const RunResult run = RunKelvano("--headless --autoplay 4 --replay 2 --seed 3 --data-dir " + data.path());
  ASSERT_EQ(run.status, 0) << run.out;
  const auto levels = Records(run.out, "level=");
  ASSERT_EQ(levels.size(), 4u) << run.out;
  // The replay counts as one of the four plays, so the run ends at level 3 and not at level 4.
  const std::string played[] = {"1", "2", "2", "3"};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE("play " + std::to_string(i + 1));
    EXPECT_EQ(levels[i].at("level"), played[i]);
    EXPECT_EQ(levels[i].at("result"), "won");
    EXPECT_EQ(levels[i].at("replay"), i == 2 ? "yes" : "no");
  }
  // Slots count from 0, so level 2 of the list is slot 1.
  EXPECT_EQ(levels[2].at("slot"), "1");
  EXPECT_EQ(levels[2].at("reward"), "0");
  const auto summary = Records(run.out, "autoplay:");
  ASSERT_FALSE(summary.empty());
  EXPECT_EQ(summary[0].at("replays"), "1");
  // The replay, at index 2, is left out of the sum, so any coins paid for it would show up as a
  // difference.
  const long long paid = std::stoll(levels[0].at("reward")) + std::stoll(levels[1].at("reward")) +
                         std::stoll(levels[3].at("reward"));
  EXPECT_EQ(summary[0].at("coins"), std::to_string(paid));

  std::ifstream file(fs::path(data.path()) / "MainProfile.json");
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  kelvano::ProfileReadResult stored = kelvano::ProfileCodec::Decode(text);
  ASSERT_TRUE(stored.data) << stored.error;
  // Four plays but only three new levels: the replay must not have moved the saved counter.
  EXPECT_EQ(stored.data->PlayerData->IdLastLevel, 3);
}

TEST(AutoplayRun, PlaysTheDailyPuzzleOfTheDateFirstAndLeavesTheCounterAlone) {
  testing_support::TempDir data;
  const RunResult run =
      RunKelvano("--headless --autoplay 2 --daily --date 2028-02-29 --seed 5 --data-dir " + data.path());
  ASSERT_EQ(run.status, 0) << run.out;
  const auto levels = Records(run.out, "level=");
  ASSERT_EQ(levels.size(), 2u) << run.out;
  EXPECT_EQ(levels[0].at("result"), "won");
  EXPECT_EQ(levels[0].at("daily"), "2028-02-29");
  // The daily puzzle has no place in the authored list, which the game prints as slot -1.
  EXPECT_EQ(levels[0].at("slot"), "-1");
  EXPECT_EQ(levels[0].at("reward"), std::to_string(kelvano::kDailyReward));
  // Then the first numbered level, as if the daily had not been there.
  EXPECT_EQ(levels[1].count("daily"), 0u);
  // Play two must still be level 1 at slot 0, which shows that winning the daily did not advance
  // the counter.
  EXPECT_EQ(levels[1].at("level"), "1");
  EXPECT_EQ(levels[1].at("slot"), "0");

  std::ifstream file(fs::path(data.path()) / kelvano::DailyProgress::kFileName);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::string error;
  const auto record = kelvano::DecodeDailyRecord(text, &error);
  ASSERT_TRUE(record) << error << "\n" << text;
  EXPECT_EQ(record->_lastRewarded, "2028-02-29");
  // The data folder started empty, so the first daily win begins a streak of one.
  EXPECT_EQ(record->_streak, 1);
  EXPECT_EQ(record->_stars.count("2028-02-29"), 1u);
}

TEST(AutoplayRun, PlaysThePlayerLevelOfACodeFirstAndABadCodeOnlySaysWhy) {
  // A heart: its share code, as a link or My levels gives it.
  const std::string heart = "AS8BEAEQEREREREXcREBEREQABERAAABEAAFSGVhcnSoYA";
  testing_support::TempDir data;
  const RunResult run = RunKelvano("--headless --autoplay 2 --seed 3 --level " + heart + " --data-dir " + data.path());
  ASSERT_EQ(run.status, 0) << run.out;
  const auto levels = Records(run.out, "level=");
  ASSERT_EQ(levels.size(), 2u) << run.out;
  EXPECT_EQ(levels[0].at("special"), "player");
  EXPECT_EQ(levels[0].at("pops"), "64") << "the heart's 32 bubbles, both sides";
  EXPECT_EQ(levels[0].at("reward"), "0");
  // The code applies to the first play only; the second is an ordinary level again.
  EXPECT_EQ(levels[1].count("special"), 0u);
  EXPECT_EQ(levels[1].at("level"), "1") << "the counter was still at the first level";
  std::ifstream kept(fs::path(data.path()) / "PlayerLevels.json");
  const std::string list((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
  // The file is searched as plain text, so the code must be stored exactly as it was given.
  EXPECT_NE(list.find(heart), std::string::npos) << "the level is kept in My levels";

  // The bad code gets a folder of its own, because the first run has already written a
  // PlayerLevels.json and the last check needs none to exist.
  testing_support::TempDir other;
  const RunResult bad = RunKelvano("--headless --autoplay 1 --seed 3 --level " + heart.substr(0, 40) +
                                   " --data-dir " + other.path());
  // Unlike a malformed flag, a bad level code does not end the launch: the message is printed and
  // a normal level is played and won.
  EXPECT_EQ(bad.status, 0) << bad.out;
  EXPECT_NE(bad.out.find("The level code given at launch opens no level: This code is mistyped or cut short"),
            std::string::npos)
      << bad.out;
  const auto played = Records(bad.out, "level=");
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].count("special"), 0u);
  EXPECT_FALSE(fs::exists(fs::path(other.path()) / "PlayerLevels.json")) << "a bad code stores nothing";
}

// A plain colour everywhere means nothing was drawn over the clear.
bool SeveralColours(SDL_Surface* s) {
  // Converting first makes every pixel four bytes whatever format the PNG was loaded in, which the
  // pointer arithmetic below relies on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return false;
  std::set<Uint32> seen;
  const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
  // Looks at every seventh pixel both ways and stops after the row that reaches 16 colours. Rows
  // are stepped by pitch, since they may be padded beyond their width.
  for (int y = 0; y < rgba->h && seen.size() < 16; y += 7)
    for (int x = 0; x < rgba->w; x += 7) seen.insert(*reinterpret_cast<const Uint32*>(pixels + y * rgba->pitch + x * 4));
  SDL_FreeSurface(rgba);
  return seen.size() >= 16;
}

TEST(AutoplayRun, ScreensDrawsEveryScreenOverItsScene) {
  testing_support::TempDir out, data;
  // This folder does not exist yet; the game has to create it.
  const fs::path dir = fs::path(out.path()) / "shots";
  const RunResult run = RunKelvano("--headless --screens " + dir.string() + " --data-dir " + data.path());
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_FALSE(fs::exists(fs::path(data.path()) / "MainProfile.json")) << "the pictures use a data folder of their own";

  const std::vector<std::string>& names = kelvano::ScreenShotNames();
  // The loop further down only checks the names in the game's own list, so a screen dropped from
  // that list would go unnoticed without these.
  for (const char* wanted : {"ScreenMenu", "ScreenTop", "ScreenGame", "ScreenWin", "ScreenFail", "ScreenSetting",
                             "ScreenMessageExit", "ScreenShopSkin", "ScreenFakeLoading", "ScreenExtraLife",
                             "ScreenExtraTime", "ScreenLoadingScene", "PolicyWindow"})
    EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const fs::path png = dir / (name + ".png");
    // Ends the whole test at the first missing picture, as there is nothing to load.
    ASSERT_TRUE(fs::exists(png)) << run.out;
    SDL_Surface* s = IMG_Load(png.string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1280);
    EXPECT_TRUE(SeveralColours(s));
    SDL_FreeSurface(s);
  }
}

TEST(AutoplayRun, BadFlagsAreRefusedWithTheUsageLine) {
  const struct {
    const char* args;
  } cases[] = {{"--autoplay 0"}, {"--autoplay -3"}, {"--autoplay lots"}, {"--autoplay 2 --screens /tmp/x"},
               {"--fullscreen --windowed"}, {"--no-such-flag"},
               // Only a day that exists, written exactly so.
               {"--daily --date 2027-02-29"}, {"--date 27-01-04"}, {"--date 2027-1-4"}, {"--date 2027-01-04x"},
               {"--date 1969-12-31"}, {"--date"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // The case goes last on the command line, so that a bare --date really has no value after it.
    const RunResult run = RunKelvano(std::string("--headless ") + c.args);
    // Refused flags exit with 2, distinct from the 1 of a run that stopped before all its levels
    // were played.
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("Usage: kelvano"), std::string::npos) << run.out;
  }
}

// The README's table and --help describe the same flags.
TEST(AutoplayRun, HelpAndReadmeListTheSameFlags) {
  const RunResult help = RunKelvano("--help");
  ASSERT_EQ(help.status, 0);
  std::ifstream readme(fs::path(KELVANO_SOURCE_DIR) / "README.md");
  std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
  // Two dashes, a letter, then at least one more letter or dash, so --ad-fill is matched whole but
  // a one-letter flag would be missed.
  const std::regex flag("--[a-z][a-z-]+");
  auto flagsOf = [&](const std::string& s) {
    std::set<std::string> found;
    for (std::sregex_iterator it(s.begin(), s.end(), flag), end; it != end; ++it) found.insert(it->str());
    return found;
  };
  // Only table rows that open with a flag are kept, so flags mentioned in the README's running
  // text do not count.
  std::string table;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("| `--", 0) == 0) table += line + "\n";
  const std::set<std::string> inHelp = flagsOf(help.out), inReadme = flagsOf(table);
  // Guards the two loops below: with an unreadable README or a changed table layout the set would
  // be empty, and the second loop would pass without checking anything.
  EXPECT_TRUE(inReadme.count("--autoplay") && inReadme.count("--screens"));
  // Checking each direction on its own names the flag and the side that lacks it, which a plain
  // comparison of the sets would not.
  for (const std::string& f : inHelp) EXPECT_TRUE(inReadme.count(f)) << f << " is in --help but not in README.md";
  for (const std::string& f : inReadme) EXPECT_TRUE(inHelp.count(f)) << f << " is in README.md but not in --help";
}

}  // namespace
