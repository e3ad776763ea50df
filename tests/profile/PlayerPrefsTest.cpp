/*
 * Checks a static store of whole numbers by key that is kept as one JSON object in the persistent
 * data folder. A set or delete goes to memory and to disk at once, and Reload drops the memory and
 * reads the folder again, so the tests use it to prove what was really written. Because the store
 * is static, its state outlives a single test, and the fixture separates tests by pointing the
 * application at a new folder. The later tests break the file, the write or the name itself and
 * look at the values, the files left and the number of error lines.
 */
#include "platform/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "profile/ProfileTestSupport.h"

namespace kelvano {
namespace {

using engine::PlayerPrefs;
using testing::Kinds;
using testing::ReadBytes;
using testing::WriteBytes;

class PlayerPrefsTest : public ::testing::Test {
 protected:
  // Must run before the first PlayerPrefs call of a test, since the folder set here decides which
  // file the static store works on.
  void SetUp() override { engine::Application::SetPersistentDataPath(dir.Path()); }
  std::string file() const { return dir.File(PlayerPrefs::kFileName); }

  testing::TempDir dir;
  testing::QuietLog log;
};

TEST_F(PlayerPrefsTest, ValuesReachTheDiskAtOnce) {
  EXPECT_FALSE(PlayerPrefs::HasKey("FirstSession"));
  // An absent key gives the caller's default and is not created by being read; the exact file text
  // below has "language" only from the sets.
  EXPECT_EQ(PlayerPrefs::GetInt("language", 7), 7);
  PlayerPrefs::SetInt("FirstSession", 1);
  PlayerPrefs::SetInt("language", 0);
  PlayerPrefs::SetInt("IS_FIRST_MENU", 1);
  PlayerPrefs::SetInt("PrivacyPolicyAccepted", 1);
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, so
  // negating it would not be an int expression. It also overwrites the 0 set above.
  PlayerPrefs::SetInt("language", -2147483647 - 1);
  // No Save(): a process that ends now has lost nothing.
  EXPECT_EQ(ReadBytes(file()),
            R"({"FirstSession":1,"IS_FIRST_MENU":1,"PrivacyPolicyAccepted":1,"language":-2147483648})");

  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("language", 5), -2147483647 - 1);
  EXPECT_EQ(PlayerPrefs::GetInt("FirstSession"), 1);

  PlayerPrefs::DeleteKey("FirstSession");
  PlayerPrefs::DeleteKey("never-there");
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("FirstSession"));
  EXPECT_TRUE(PlayerPrefs::HasKey("PrivacyPolicyAccepted"));

  PlayerPrefs::DeleteAll();
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("PrivacyPolicyAccepted"));
  // Deleting everything leaves a file with an empty object, not a missing file.
  EXPECT_EQ(ReadBytes(file()), "{}");
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(testing::CountErrors(log.capture), 0);
}

TEST_F(PlayerPrefsTest, FollowsTheDataFolder) {
  PlayerPrefs::SetInt("IS_FIRST_MENU", 1);
  testing::TempDir other;
  WriteBytes(other.File(PlayerPrefs::kFileName), R"({"language":1})");
  engine::Application::SetPersistentDataPath(other.Path());
  // No Reload is called: the change of folder alone must make the store let go of the first
  // folder's values.
  EXPECT_FALSE(PlayerPrefs::HasKey("IS_FIRST_MENU"));
  EXPECT_EQ(PlayerPrefs::GetInt("language"), 1);
  engine::Application::SetPersistentDataPath(dir.Path());
  EXPECT_EQ(PlayerPrefs::GetInt("IS_FIRST_MENU"), 1);
}

class CorruptPrefs : public PlayerPrefsTest, public ::testing::WithParamInterface<const char*> {};

// A file of the wrong shape counts as corrupt as a whole. It is moved aside with one error line,
// and as there is no backup the store starts empty.
TEST_P(CorruptPrefs, MovedAsideAndStartEmpty) {
  WriteBytes(file(), GetParam());
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("PrivacyPolicyAccepted"));
  ASSERT_EQ(testing::CountErrors(log.capture), 1);
  EXPECT_TRUE(log.capture.Contains("Preferences file \"" + file() + "\" is corrupt", engine::LogLevel::Error));
  EXPECT_EQ(Kinds(dir.Path(), PlayerPrefs::kFileName), "corrupt");

  PlayerPrefs::SetInt("PrivacyPolicyAccepted", 1);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("PrivacyPolicyAccepted"), 1);
  // The next write creates a new file beside the one set aside and does not replace it.
  EXPECT_EQ(Kinds(dir.Path(), PlayerPrefs::kFileName), "corrupt,file");
}

// In order: an empty file, a cut-off object, an array, a string value, a fraction, 2^32, which is
// too large for an int, and bytes that are not UTF-8.
INSTANTIATE_TEST_SUITE_P(Contents, CorruptPrefs,
                         ::testing::Values("", "{\"FirstSession\":1", "[1]", "{\"PrivacyPolicyAccepted\":\"1\"}",
                                           "{\"language\":1.5}", "{\"language\":4294967296}", "\xff\xfe"));

TEST_F(PlayerPrefsTest, CorruptFileFallsBackToTheBackup) {
  PlayerPrefs::SetInt("PrivacyPolicyAccepted", 1);
  PlayerPrefs::SetInt("FirstSession", 1);
  // By now the second SetInt has moved the file with the first value alone to the backup, so
  // damage to the main file costs just "FirstSession".
  WriteBytes(file(), "{broken");
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("PrivacyPolicyAccepted"), 1) << "the backup holds the write before the last";
  EXPECT_FALSE(PlayerPrefs::HasKey("FirstSession"));
  EXPECT_EQ(Kinds(dir.Path(), PlayerPrefs::kFileName), "backup,corrupt,file");
}

TEST_F(PlayerPrefsTest, FailedWriteKeepsTheValueAndRetriesOnSave) {
  PlayerPrefs::SetInt("FirstSession", 1);
  const std::string before = ReadBytes(file());
  testing::FaultyFileSystem full(testing::FaultyFileSystem::Step::WriteHalf);
  {
    // Limits the full disk to this block, so the Save() after it meets the real one.
    engine::ScopedFileSystem use(full);
    PlayerPrefs::SetInt("PrivacyPolicyAccepted", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PrivacyPolicyAccepted"), 1);
    EXPECT_FALSE(PlayerPrefs::Save());
  }
  // One line for the SetInt that could not write and one for the Save() that tried again.
  EXPECT_EQ(testing::CountErrors(log.capture), 2);
  EXPECT_EQ(ReadBytes(file()), before);
  EXPECT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("PrivacyPolicyAccepted"), 1);
}

// The preferences' name leading to a fifo (standing for a device node),
// directly or through a link: the values live in memory, the fifo stays a
// fifo, nothing is renamed, and the log has one line for it.
TEST_F(PlayerPrefsTest, ANameThatLeadsToNoFileIsRefusedWithOneLine) {
  for (const bool throughLink : {false, true}) {
    SCOPED_TRACE(throughLink ? "link to a fifo" : "fifo");
    testing::TempDir data, elsewhere;
    engine::Application::SetPersistentDataPath(data.Path());
    const std::string node = throughLink ? elsewhere.File("node") : data.File(PlayerPrefs::kFileName);
    ASSERT_EQ(::mkfifo(node.c_str(), 0600), 0);
    if (throughLink) std::filesystem::create_symlink(node, data.File(PlayerPrefs::kFileName));
    // Both passes share one log, so the lines of the first have to be subtracted.
    const int errorsBefore = testing::CountErrors(log.capture);

    EXPECT_FALSE(PlayerPrefs::HasKey("FirstSession"));
    PlayerPrefs::SetInt("FirstSession", 1);
    PlayerPrefs::SetInt("SelectedSkin", 3);
    // Save() reports success here although nothing is written: a refused name is settled, unlike a
    // failed write, which stays pending.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedSkin"), 3);
    EXPECT_TRUE(PlayerPrefs::IsRefused());
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges()) << "nothing to retry";

    EXPECT_EQ(std::filesystem::status(node).type(), std::filesystem::file_type::fifo);
    EXPECT_EQ(Kinds(data.Path(), PlayerPrefs::kFileName), "file") << "only the name that was there";
    EXPECT_EQ(testing::CountErrors(log.capture) - errorsBefore, 1);
  }
  // The folder of the last pass went with its TempDir, so the static store is led back to one that
  // still exists.
  engine::Application::SetPersistentDataPath(dir.Path());
}

}  // namespace
}  // namespace kelvano
