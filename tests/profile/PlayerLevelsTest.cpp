// My levels on disk: kept across launches like the profile, bounded, renamed
// and deleted in place, and nothing lost or half-written when a write fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/PlayerLevelCode.h"
#include "game/PlayerLevels.h"
#include "profile/ProfileTestSupport.h"

namespace {

using namespace kelvano;
using kelvano::testing::FaultyFileSystem;
using kelvano::testing::ReadBytes;

// A distinct drawing for every number: its cells spell the number in colours.
std::string CodeOf(int n, const std::string& name = "Level") {
  Drawing d;
  d._name = name;
  // A clear bit becomes colour 1 and a set bit colour 2, so n = 2 fills the first eight cells of
  // the last row with 1, 2, 1, 1, 1, 1, 1, 1.
  for (int bit = 0; bit < 8; ++bit) d._cells[kDrawRows - 1][bit] = static_cast<std::uint8_t>(1 + ((n >> bit) & 1));
  // What does not fit in eight bits goes one row up. 500 and 244 share their low eight bits, but
  // this cell is 1 + 500 / 256 = 2 for the one and 1 for the other, so their codes differ.
  d._cells[kDrawRows - 2][0] = static_cast<std::uint8_t>(1 + n / 256);
  return EncodeLevelCode(d);
}

// Gives each test an empty folder with one levels file in it. A test stands in for a new launch by
// building another PlayerLevels on the same Path(), which can then know only what the file holds.
class PlayerLevelsStore : public ::testing::Test {
 protected:
  std::string Path() const { return dir.File(PlayerLevels::kFileName); }
  kelvano::testing::QuietLog quiet;
  kelvano::testing::TempDir dir;
};

TEST_F(PlayerLevelsStore, KeepsLevelsNewestFirstAcrossLaunches) {
  {
    PlayerLevels levels(Path());
    EXPECT_TRUE(levels.Levels().empty());
    EXPECT_EQ(levels.Add(CodeOf(1), "  First  one "), PlayerLevels::AddResult::Added);
    EXPECT_EQ(levels.Add(CodeOf(2), "Second"), PlayerLevels::AddResult::Added);
    // Starts at -1, which is no position, so the 1 expected below must have been written by Add.
    // Level 1 sits at 1 because level 2 was put in front of it.
    int at = -1;
    EXPECT_EQ(levels.Add(CodeOf(1), "Again"), PlayerLevels::AddResult::Known);
    EXPECT_EQ(levels.Add(CodeOf(1), "Again", &at), PlayerLevels::AddResult::Known);
    EXPECT_EQ(at, 1);
    EXPECT_EQ(levels.Add("not a code", "Bad"), PlayerLevels::AddResult::Failed);
    EXPECT_EQ(levels.Add(CodeOf(3), " \n "), PlayerLevels::AddResult::Failed);
  }
  PlayerLevels next(Path());  // the next launch
  // The refused "Again" changed neither the order nor the name: a level is recognised by its code
  // alone. "  First  one " was stored with its ends trimmed and the double space made one.
  const std::vector<PlayerLevelEntry> expected = {{CodeOf(2), "Second"}, {CodeOf(1), "First one"}};
  EXPECT_EQ(next.Levels(), expected);
  // Two adds succeeded, and the second replaced an existing file, which is what leaves a backup
  // behind.
  EXPECT_TRUE(std::filesystem::exists(Path() + ".bak")) << "the last good file is kept as the profile's is";
}

TEST_F(PlayerLevelsStore, TakesAHundredAndThenNoMoreUntilOneIsDeleted) {
  PlayerLevels levels(Path());
  // The drawings must differ, since a repeated code would come back as Known and the list would
  // stop growing. ASSERT ends the test at the first add that goes wrong.
  for (int i = 0; i < PlayerLevels::kMaxLevels; ++i)
    ASSERT_EQ(levels.Add(CodeOf(i), "L" + std::to_string(i)), PlayerLevels::AddResult::Added) << i;
  const std::string full = ReadBytes(Path());
  EXPECT_LT(static_cast<long long>(full.size()), PlayerLevels::kMaxBytes);
  // The code is new and valid, so the count is the reason for the refusal, and it has its own
  // result, apart from Failed.
  EXPECT_EQ(levels.Add(CodeOf(500), "One too many"), PlayerLevels::AddResult::Full);
  EXPECT_EQ(ReadBytes(Path()), full) << "a full list writes nothing";
  EXPECT_TRUE(levels.Remove(50));
  EXPECT_EQ(levels.Add(CodeOf(500), "Room now"), PlayerLevels::AddResult::Added);
  EXPECT_EQ(PlayerLevels(Path()).Levels().size(), static_cast<std::size_t>(PlayerLevels::kMaxLevels));
}

TEST_F(PlayerLevelsStore, RenamesAndDeletesInPlaceAndTheCodeCarriesTheNewName) {
  PlayerLevels levels(Path());
  levels.Add(CodeOf(1, "Cat"), "Cat");
  levels.Add(CodeOf(2, "Dog"), "Dog");
  // Index 1 is "Cat", as "Dog" was added later and stands first. The ends are trimmed, the tab
  // becomes a space, and the rest is cut to 24 code points with the emoji counted as one, which
  // ends the name at "fa".
  ASSERT_TRUE(levels.Rename(1, "  Fat\tcat 🐱 with a name far too long to keep "));
  EXPECT_FALSE(levels.Rename(1, "   ")) << "a blank name keeps the old one";
  // With two levels the valid positions are 0 and 1, so 2 is the first one past the end.
  EXPECT_FALSE(levels.Rename(2, "Nobody"));
  EXPECT_FALSE(levels.Rename(-1, "Nobody"));
  const PlayerLevelEntry renamed = PlayerLevels(Path()).Levels()[1];
  EXPECT_EQ(renamed._name, "Fat cat 🐱 with a name fa");
  // The name is held twice, beside the code and inside it. Rename has to rewrite both, and
  // encoding the decoded drawing again must give the stored code exactly.
  const auto drawing = DecodeLevelCode(renamed._code);
  ASSERT_TRUE(drawing);
  EXPECT_EQ(drawing->_name, renamed._name) << "a level shared after a rename arrives with its new name";
  EXPECT_EQ(EncodeLevelCode(*drawing), renamed._code);

  EXPECT_FALSE(levels.Remove(2));
  // Deleting "Dog" at 0 moves the renamed level up from 1 to 0, with its code and name unchanged.
  ASSERT_TRUE(levels.Remove(0));
  const std::vector<PlayerLevelEntry> left = {renamed};
  EXPECT_EQ(PlayerLevels(Path()).Levels(), left);
}

TEST_F(PlayerLevelsStore, AFailedWriteChangesNothingOnDiskOrInTheList) {
  PlayerLevels levels(Path());
  levels.Add(CodeOf(1), "Kept");
  const std::string before = ReadBytes(Path());
  const std::vector<PlayerLevelEntry> listBefore = levels.Levels();
  // The write is broken at three points: at the temporary file, halfway through its content, and
  // at the rename that would put it in place.
  for (FaultyFileSystem::Step step :
       {FaultyFileSystem::Step::WriteTemp, FaultyFileSystem::Step::WriteHalf, FaultyFileSystem::Step::Rename}) {
    FaultyFileSystem faulty(step);
    engine::FileSystem::Set(&faulty);
    // Also guards the list between rounds: had an earlier round kept level 2 in memory, this add
    // would return Known instead of Failed.
    EXPECT_EQ(levels.Add(CodeOf(2), "Lost"), PlayerLevels::AddResult::Failed);
    EXPECT_FALSE(levels.Rename(0, "Lost"));
    EXPECT_FALSE(levels.Remove(0));
    // The faulty system is a local of this loop, so it must be unset before it goes out of scope.
    engine::FileSystem::Set(nullptr);
    EXPECT_EQ(levels.Levels(), listBefore);
    EXPECT_EQ(ReadBytes(Path()), before);
  }
  EXPECT_EQ(PlayerLevels(Path()).Levels(), listBefore);
}

TEST_F(PlayerLevelsStore, ABrokenFileGoesAsideAndTheBackupIsRead_BadEntriesAreLeftOut) {
  {
    PlayerLevels levels(Path());
    levels.Add(CodeOf(1), "One");
    levels.Add(CodeOf(2), "Two");  // the backup now holds "One" alone
  }
  // Cut off in the middle of the array, so the file as a whole does not parse and the backup takes
  // over.
  std::ofstream(Path(), std::ios::trunc) << "{\"levels\": [";
  EXPECT_EQ(PlayerLevels(Path()).Levels(), (std::vector<PlayerLevelEntry>{{CodeOf(1), "One"}}));
  EXPECT_TRUE(quiet.capture.Contains("is corrupt"));

  // This text parses, so the backup stays out of it and entries are judged one by one. Of the
  // five, a code that does not decode, a name with leading spaces, a number for a code and a bare
  // string are dropped.
  std::ofstream(Path(), std::ios::trunc) << "{\"version\": 1, \"levels\": [{\"code\": \"" << CodeOf(3)
                                         << "\", \"name\": \"Good\"},"
                                         << "{\"code\": \"AAAA\", \"name\": \"Bad code\"}, {\"code\": \"" << CodeOf(4)
                                         << "\", \"name\": \"  spaced\"},"
                                         << "{\"code\": 5, \"name\": \"no\"}, \"junk\"]}";
  // "  spaced" is left out rather than trimmed: names are tidied when they are added, but one read
  // from disk must already be tidy.
  EXPECT_EQ(PlayerLevels(Path()).Levels(), (std::vector<PlayerLevelEntry>{{CodeOf(3), "Good"}}));
  EXPECT_TRUE(quiet.capture.Contains("left out a level whose code does not read"));
  EXPECT_TRUE(quiet.capture.Contains("left out a level with a name the game does not give"));
}

}  // namespace
