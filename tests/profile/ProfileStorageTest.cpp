/*
 * Tests how a profile survives on disk when files are missing, damaged, too large or no files at
 * all, and when writes fail. A save writes a temporary file, keeps the previous good file as the
 * backup and renames the new one into place; a load falls back to the backup and moves a corrupt
 * file aside under a new name. The large table crosses starting states of the folder with one
 * operation and then loads again, as the next launch would. The tests after it cover single rules:
 * names of files set aside, avoided reads, links, and names that lead to something other than a
 * regular file. Profiles are told apart by their money.
 */
#include "profile/ProfileStorage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>

#include "profile/ProfileCodec.h"
#include "profile/ProfileTestSupport.h"
#include "util/Base64.h"

namespace kelvano {
namespace {

using testing::FaultyFileSystem;
using testing::Kinds;
using testing::ReadBytes;
using testing::WithMoney;
using testing::WriteBytes;

constexpr const char* kName = "MainProfile.json";

// The order counts twice: the states from Truncated on are those whose main file is corrupt, which
// the test decides with a comparison, and Describe uses the position to look up the name. A new
// state needs its place in both lists.
enum class Start {
  NoFile,
  Good,                 // the file holds 100
  GoodAndLeftoverTemp,  // ... and an interrupted write left half a temp file
  LeftoverTempOnly,
  BackupOnly,           // only the backup, holding 50
  Truncated,
  Empty,
  NotBase64,
  NotJson,
  WrongTypes,
  CorruptWithBackup,    // a corrupt file next to a good backup of 50
  HugeNumberWithBackup, // a number beyond a double's range, next to a good backup of 50
  DeepWithBackup,       // nesting far deeper than a profile has, next to a good backup of 50
  OversizedWithBackup,  // a well-formed profile of more than a megabyte, next to a good backup of 50
};

// SaveFails is a save on a disk that gives out in the middle of the write.
enum class Op { Load, Save, SaveFails };

// One row of the table: a starting state, an operation and what must be true after the load that
// follows.
struct Case {
  Start start;
  Op op;
  // -1: no usable profile, the caller starts from the default profile.
  std::int64_t nextLoad;
  std::string filesAfter;  // after the operation and the next load
  int errorLines;          // during the operation and the next load
};

// Makes test names such as Good_SaveFails. GoogleTest wants these unique and made of letters,
// digits and underscores, so the two lists must match the enums entry for entry.
std::string Describe(const ::testing::TestParamInfo<Case>& info) {
  static const char* starts[] = {"NoFile",    "Good",  "GoodAndLeftoverTemp", "LeftoverTempOnly",
                                 "BackupOnly", "Truncated", "Empty", "NotBase64", "NotJson",
                                 "WrongTypes", "CorruptWithBackup", "HugeNumberWithBackup",
                                 "DeepWithBackup", "OversizedWithBackup"};
  static const char* ops[] = {"Load", "Save", "SaveFails"};
  return std::string(starts[static_cast<int>(info.param.start)]) + "_" + ops[static_cast<int>(info.param.op)];
}

class ProfileDurability : public ::testing::TestWithParam<Case> {
 protected:
  // Writes the files directly, without ProfileStorage, so the storage under test meets them as a
  // new process would. Money tells the source: 100 is the main file, 50 the backup, 300 a leftover
  // temporary file, and 200 is what the test saves.
  void Prepare(Start start) {
    const std::string good = ProfileCodec::Encode(WithMoney(100));
    // The number at the end is where the writer puts its process id, so this looks like the
    // leftover of another process.
    const std::string leftover = dir.File(std::string(kName) + ".tmp-99999");
    switch (start) {
      case Start::NoFile: break;
      case Start::Good: WriteBytes(path(), good); break;
      case Start::GoodAndLeftoverTemp:
        WriteBytes(path(), good);
        WriteBytes(leftover, ProfileCodec::Encode(WithMoney(300)).substr(0, 40));
        break;
      // A complete profile this time. A load must still give nothing, because a temporary file
      // that was not renamed was never a finished save.
      case Start::LeftoverTempOnly: WriteBytes(leftover, ProfileCodec::Encode(WithMoney(300))); break;
      case Start::BackupOnly: WriteBytes(path() + ".bak", ProfileCodec::Encode(WithMoney(50))); break;
      // Half the text and one character more, so the end of the JSON is missing.
      case Start::Truncated: WriteBytes(path(), good.substr(0, good.size() / 2 + 1)); break;
      case Start::Empty: WriteBytes(path(), ""); break;
      // Readable JSON, but a brace is not in the Base64 alphabet, so it fails at the outer layer.
      case Start::NotBase64: WriteBytes(path(), "{\"Version\":\"1.0\"}"); break;
      // Passes the Base64 layer and fails at the JSON one.
      case Start::NotJson: WriteBytes(path(), Base64::Encode("MainProfile")); break;
      case Start::WrongTypes:
        // Valid JSON in which one field has the wrong type. The good "IdLastLevel" beside it does
        // not save the record.
        WriteBytes(path(), Base64::Encode(R"({"PlayerData":{"Money":"100","IdLastLevel":3}})"));
        break;
      case Start::CorruptWithBackup:
        WriteBytes(path(), "garbage!");
        WriteBytes(path() + ".bak", ProfileCodec::Encode(WithMoney(50)));
        break;
      case Start::HugeNumberWithBackup:
        // A double ends near 1.8e308, so 1e400 cannot be held by the parser's usual number type.
        // It must end as a corrupt file, not as an infinite value or an exception.
        WriteBytes(path(), Base64::Encode(R"({"PlayerData":{"Money":1e400}})"));
        WriteBytes(path() + ".bak", ProfileCodec::Encode(WithMoney(50)));
        break;
      case Start::OversizedWithBackup: {
        GameData big = WithMoney(100);
        // The name alone is as long as the limit, and Base64 adds a third, so the file is too
        // large although its content is correct.
        big.PlayerData->NickName = std::string(ProfileStorage::kMaxBytes, 'n');
        WriteBytes(path(), ProfileCodec::Encode(big));
        WriteBytes(path() + ".bak", ProfileCodec::Encode(WithMoney(50)));
        break;
      }
      case Start::DeepWithBackup:
        // 200000 arrays inside each other. A parser that calls itself once per level could run out
        // of stack here, so the depth has to be refused before that.
        WriteBytes(path(), Base64::Encode(R"({"PlayerData":{"NickName":)" + std::string(200000, '[') +
                                          std::string(200000, ']') + "}}"));
        WriteBytes(path() + ".bak", ProfileCodec::Encode(WithMoney(50)));
        break;
    }
  }

  std::string path() const { return dir.File(kName); }

  testing::TempDir dir;
  testing::QuietLog log;
};

TEST_P(ProfileDurability, NextLoadAndFilesLeft) {
  const Case& c = GetParam();
  Prepare(c.start);
  ProfileStorage storage(path());
  // Relies on the order of Start: Truncated is the first state with a corrupt main file.
  const bool corruptStart = c.start >= Start::Truncated;
  // The file's bytes before the operation ("" when there is none).
  const std::string corruptBytes = ReadBytes(path());

  // Whatever the operation, the load after the switch checks the result, so the operation and that
  // load together have to leave the expected files.
  switch (c.op) {
    case Op::Load: {
      auto first = storage.Load();
      // A missing profile is shown as -1, which no prepared profile has as its money.
      EXPECT_EQ(first.data ? first.data->PlayerData->Money : -1, c.nextLoad);
      break;
    }
    case Op::Save: EXPECT_TRUE(storage.Save(WithMoney(200))); break;
    case Op::SaveFails: {
      FaultyFileSystem full(FaultyFileSystem::Step::WriteHalf);
      // Scoped to this case, so the load after the switch works on the real disk again.
      engine::ScopedFileSystem use(full);
      EXPECT_FALSE(storage.Save(WithMoney(200)));
      // What was good on disk is byte-identical; no temporary file is left.
      if (!corruptStart) {
        // Holds without a main file too: the text was "" before and reads as "" after. A corrupt
        // file is exempt, since the save may have moved it aside before it failed.
        EXPECT_EQ(ReadBytes(path()), corruptBytes);
      }
      // Looks for the temporary file of this process by its id. The planted leftover has another
      // number and does not disturb the check.
      EXPECT_FALSE(std::filesystem::exists(path() + ".tmp-" + std::to_string(::getpid())));
      break;
    }
  }

  // For Op::Load this is the second load, and it must agree with the first: reading may repair
  // files but must not change what is found.
  auto next = storage.Load();
  EXPECT_EQ(next.data ? next.data->PlayerData->Money : -1, c.nextLoad);
  EXPECT_EQ(Kinds(dir.Path(), kName), c.filesAfter);
  // A corrupt file is reported once although it may be met by two calls, because the first moves
  // it aside. Truncated with SaveFails gives 2: one line for the corrupt file and one for the
  // save. With a backup of 50 the next load then returns 50 and writes the main file again.
  EXPECT_EQ(testing::CountErrors(log.capture), c.errorLines);

  if (corruptStart) {
    // Kept for inspection, byte for byte, and named in the error line.
    bool found = false;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
      std::string name = e.path().filename().string();
      if (name.find(".corrupt-") == std::string::npos) continue;
      found = true;
      // Compares with the bytes read before the operation, so moving aside must be a rename or an
      // exact copy, even for an empty file.
      EXPECT_EQ(ReadBytes(e.path().string()), corruptBytes);
      EXPECT_TRUE(log.capture.Contains(e.path().string(), engine::LogLevel::Error));
    }
    EXPECT_TRUE(found);
  }
  if (c.op == Op::SaveFails) {
    EXPECT_TRUE(log.capture.Contains("Could not save \"" + path() + "\"", engine::LogLevel::Error));
  }
}

// Error lines: one per corrupt file met, one per failed save.
INSTANTIATE_TEST_SUITE_P(
    Table, ProfileDurability,
    ::testing::Values(
        Case{Start::NoFile, Op::Load, -1, "", 0},
        Case{Start::NoFile, Op::Save, 200, "file", 0},
        Case{Start::NoFile, Op::SaveFails, -1, "", 1},
        Case{Start::Good, Op::Load, 100, "file", 0},
        Case{Start::Good, Op::Save, 200, "backup,file", 0},
        Case{Start::Good, Op::SaveFails, 100, "file", 1},
        Case{Start::GoodAndLeftoverTemp, Op::Load, 100, "file", 0},
        Case{Start::GoodAndLeftoverTemp, Op::Save, 200, "backup,file", 0},
        Case{Start::GoodAndLeftoverTemp, Op::SaveFails, 100, "file", 1},
        Case{Start::LeftoverTempOnly, Op::Load, -1, "", 0},
        Case{Start::LeftoverTempOnly, Op::Save, 200, "file", 0},
        Case{Start::LeftoverTempOnly, Op::SaveFails, -1, "", 1},
        // The backup is used and the file written again from it.
        Case{Start::BackupOnly, Op::Load, 50, "backup,file", 0},
        Case{Start::BackupOnly, Op::Save, 200, "backup,file", 0},
        Case{Start::BackupOnly, Op::SaveFails, 50, "backup,file", 1},
        Case{Start::Truncated, Op::Load, -1, "corrupt", 1},
        Case{Start::Truncated, Op::Save, 200, "corrupt,file", 1},
        Case{Start::Truncated, Op::SaveFails, -1, "corrupt", 2},
        Case{Start::Empty, Op::Load, -1, "corrupt", 1},
        Case{Start::Empty, Op::Save, 200, "corrupt,file", 1},
        Case{Start::Empty, Op::SaveFails, -1, "corrupt", 2},
        Case{Start::NotBase64, Op::Load, -1, "corrupt", 1},
        Case{Start::NotBase64, Op::Save, 200, "corrupt,file", 1},
        Case{Start::NotBase64, Op::SaveFails, -1, "corrupt", 2},
        Case{Start::NotJson, Op::Load, -1, "corrupt", 1},
        Case{Start::NotJson, Op::Save, 200, "corrupt,file", 1},
        Case{Start::NotJson, Op::SaveFails, -1, "corrupt", 2},
        Case{Start::WrongTypes, Op::Load, -1, "corrupt", 1},
        Case{Start::WrongTypes, Op::Save, 200, "corrupt,file", 1},
        Case{Start::WrongTypes, Op::SaveFails, -1, "corrupt", 2},
        // A folder in the profile's place is no file: it is refused and left (ProfileNotAFile).
        // A corrupt file never becomes the backup: the good one stays.
        Case{Start::CorruptWithBackup, Op::Load, 50, "backup,corrupt,file", 1},
        Case{Start::CorruptWithBackup, Op::Save, 200, "backup,corrupt,file", 1},
        Case{Start::CorruptWithBackup, Op::SaveFails, 50, "backup,corrupt,file", 2},
        Case{Start::HugeNumberWithBackup, Op::Load, 50, "backup,corrupt,file", 1},
        Case{Start::HugeNumberWithBackup, Op::Save, 200, "backup,corrupt,file", 1},
        Case{Start::HugeNumberWithBackup, Op::SaveFails, 50, "backup,corrupt,file", 2},
        Case{Start::DeepWithBackup, Op::Load, 50, "backup,corrupt,file", 1},
        Case{Start::DeepWithBackup, Op::Save, 200, "backup,corrupt,file", 1},
        Case{Start::DeepWithBackup, Op::SaveFails, 50, "backup,corrupt,file", 2},
        Case{Start::OversizedWithBackup, Op::Load, 50, "backup,corrupt,file", 1},
        Case{Start::OversizedWithBackup, Op::Save, 200, "backup,corrupt,file", 1},
        Case{Start::OversizedWithBackup, Op::SaveFails, 50, "backup,corrupt,file", 2}),
    Describe);

// Pins the wording a player might send in: the full path, the codec's reason in brackets and the
// name the file was moved to.
TEST(ProfileStorage, ErrorLineNamesTheFileAndTheReason) {
  testing::TempDir dir;
  testing::QuietLog log;
  ProfileStorage storage(dir.File(kName));
  WriteBytes(storage.Path(), Base64::Encode(R"({"PlayerData":{"Money":"lots"}})"));
  EXPECT_FALSE(storage.Load().data.has_value());
  // Without a backup there is nothing more to report, so the corrupt file is the one line.
  ASSERT_EQ(log.capture.Lines().size(), 1u);
  const std::string& line = log.capture.Lines()[0].text;
  EXPECT_NE(line.find("Profile file \"" + storage.Path() + "\" is corrupt (PlayerData.Money must be an integer"),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("moved aside to \"" + storage.Path() + ".corrupt-"), std::string::npos) << line;
}

// Both loads usually run within one second, so a name made from the time alone would be taken
// already, and the second rename would replace the first file kept.
TEST(ProfileStorage, SecondCorruptFileInTheSameSecondGetsItsOwnName) {
  testing::TempDir dir;
  testing::QuietLog log;
  ProfileStorage storage(dir.File(kName));
  WriteBytes(storage.Path(), "one");
  storage.Load();
  WriteBytes(storage.Path(), "two");
  storage.Load();
  int aside = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path()))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) ++aside;
  // Counts names and not contents: a reused name would leave 1.
  EXPECT_EQ(aside, 2);
}

// The first save has nothing to keep, the second keeps 1, and the third replaces that with 2, so
// the backup is one save behind the file.
TEST(ProfileStorage, BackupHoldsThePreviousSave) {
  testing::TempDir dir;
  ProfileStorage storage(dir.File(kName));
  ASSERT_TRUE(storage.Save(WithMoney(1)));
  ASSERT_TRUE(storage.Save(WithMoney(2)));
  ASSERT_TRUE(storage.Save(WithMoney(3)));
  EXPECT_EQ(ReadBytes(storage.Path()), ProfileCodec::Encode(WithMoney(3)));
  EXPECT_EQ(ReadBytes(storage.BackupPath()), ProfileCodec::Encode(WithMoney(2)));
}

TEST(ProfileStorage, DeleteRemovesFileAndBackupButKeepsCorruptOnes) {
  testing::TempDir dir;
  testing::QuietLog log;
  ProfileStorage storage(dir.File(kName));
  WriteBytes(storage.Path(), "broken");
  // Moves the broken file aside, which leaves the name free for the two saves that create the file
  // and its backup.
  storage.Load();
  ASSERT_TRUE(storage.Save(WithMoney(1)));
  ASSERT_TRUE(storage.Save(WithMoney(2)));
  ASSERT_EQ(Kinds(dir.Path(), kName), "backup,corrupt,file");
  EXPECT_TRUE(storage.Delete());
  EXPECT_EQ(Kinds(dir.Path(), kName), "corrupt");
  // Shows that the backup went too: had it stayed, this load would have brought the profile back
  // from it.
  EXPECT_FALSE(storage.Load().data.has_value());
  EXPECT_TRUE(storage.Delete()) << "deleting nothing is fine";
}

// The real disk, counting the reads of each file.
class ReadCounter : public FaultyFileSystem {
 public:
  // Counts first and then hands the read to the base class, so a read that fails is counted as
  // well. Built without a step, the base class breaks nothing.
  ReadStatus ReadFile(const std::string& path, std::string& out, std::string& error) override {
    ++reads[path];
    return FaultyFileSystem::ReadFile(path, out, error);
  }
  std::map<std::string, int> reads;
};

// The file a save replaces is kept as the backup only when it is good; one
// this storage read or wrote itself, untouched since, need not be read again.
TEST(ProfileStorage, SavesDoNotReadBackTheFileTheyWrote) {
  testing::TempDir dir;
  testing::QuietLog log;
  ProfileStorage storage(dir.File(kName));
  // Written by the test and not by the storage, so the storage has to read it once before it can
  // take it for good.
  WriteBytes(storage.Path(), ProfileCodec::Encode(WithMoney(1)));
  ReadCounter counter;
  engine::ScopedFileSystem use(counter);
  ASSERT_TRUE(storage.Load().data);
  // Each save moves the file before it to the backup. The storage knows those bytes from its own
  // load or save, so after 2, 3 and 4 the count is still 1 and the backup holds 3.
  for (int money = 2; money <= 4; ++money) ASSERT_TRUE(storage.Save(WithMoney(money)));
  EXPECT_EQ(counter.reads[storage.Path()], 1) << "the load only";
  EXPECT_EQ(ReadBytes(storage.BackupPath()), ProfileCodec::Encode(WithMoney(3)));

  // Changed behind its back: read again, and a broken one never becomes the backup.
  WriteBytes(storage.Path(), "scribbled over");
  ASSERT_TRUE(storage.Save(WithMoney(5)));
  // The second read is the check of the changed file during the save. It fails, so the file goes
  // aside.
  EXPECT_EQ(counter.reads[storage.Path()], 2);
  // 4 was in the overwritten file and is lost. The backup stays at 3 and is not replaced by the
  // damaged text.
  EXPECT_EQ(ReadBytes(storage.BackupPath()), ProfileCodec::Encode(WithMoney(3))) << "the last good file stays";
  EXPECT_EQ(Kinds(dir.Path(), kName), "backup,corrupt,file");
}

TEST(ProfileStorage, AProfileTooLargeToLoadIsNotWritten) {
  testing::TempDir dir;
  testing::QuietLog log;
  ProfileStorage storage(dir.File(kName));
  ASSERT_TRUE(storage.Save(WithMoney(1)));
  GameData big = WithMoney(2);
  big.PlayerData->NickName = std::string(ProfileStorage::kMaxBytes, 'n');
  // The limit holds for writing as well as for loading. Otherwise the save would succeed and the
  // next load would set the file aside as corrupt.
  EXPECT_FALSE(storage.Save(big));
  EXPECT_EQ(ReadBytes(storage.Path()), ProfileCodec::Encode(WithMoney(1)));
  EXPECT_TRUE(log.capture.Contains("Could not save \"" + storage.Path() + "\"", engine::LogLevel::Error));
}

// A profile that is a symbolic link: read through the link, and saved into the
// file it points to, so the link stays.
struct LinkCase {
  const char* name;
  // A function, because an absolute target depends on the temporary folder, which is created anew
  // for each case.
  std::function<std::string(const testing::TempDir&)> target;  // what the link holds
  bool targetExists;
};

TEST(ProfileStorage, ALinkedProfileIsSavedIntoTheLinkedFile) {
  const LinkCase cases[] = {
      {"relative", [](const testing::TempDir&) { return std::string("../real/") + kName; }, true},
      {"absolute", [](const testing::TempDir& d) { return d.File(std::string("real/") + kName); }, true},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempDir dir;
    testing::QuietLog log;
    std::filesystem::create_directories(dir.File("real"));
    std::filesystem::create_directories(dir.File("data"));
    const std::string target = dir.File(std::string("real/") + kName);
    if (c.targetExists) WriteBytes(target, ProfileCodec::Encode(WithMoney(100)));
    const std::string link = dir.File(std::string("data/") + kName);
    // A relative target counts from the folder of the link, so "../real/" leads from data/ to its
    // neighbour.
    std::filesystem::create_symlink(c.target(dir), link);

    ProfileStorage storage(link);
    auto loaded = storage.Load();
    EXPECT_EQ(loaded.data ? loaded.data->PlayerData->Money : -1, c.targetExists ? 100 : -1);
    ASSERT_TRUE(storage.Save(WithMoney(200)));
    // The second save is there to produce a backup, and its place can then be checked.
    ASSERT_TRUE(storage.Save(WithMoney(300)));

    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // The link's own text must be unchanged: a link replaced by another to the same file would not
    // do if it were written differently.
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), c.target(dir));
    EXPECT_EQ(ReadBytes(target), ProfileCodec::Encode(WithMoney(300)));
    // The backup lies beside the real file and not beside the link, so the data folder holds
    // nothing but the link.
    EXPECT_EQ(ReadBytes(target + ".bak"), ProfileCodec::Encode(WithMoney(200)));
    EXPECT_EQ(Kinds(dir.File("data"), kName), "file") << "only the link";
    EXPECT_EQ(Kinds(dir.File("real"), kName), "backup,file");
    EXPECT_EQ(testing::CountErrors(log.capture), 0);
  }
}

// A link to a file not there yet, in the data folder itself: the first save
// creates it there, and the link stays a link.
TEST(ProfileStorage, ALinkToAMissingFileInTheDataFolderCreatesIt) {
  testing::TempDir dir;
  testing::QuietLog log;
  const std::string link = dir.File(kName);
  // The target has no folder part, so it is looked up next to the link, in the same folder.
  std::filesystem::create_symlink("Profile-real.json", link);
  ProfileStorage storage(link);
  // Counts as a first start and not as an error, as the empty log at the end confirms.
  EXPECT_FALSE(storage.Load().data.has_value());
  ASSERT_TRUE(storage.Save(WithMoney(200)));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(dir.File("Profile-real.json")), ProfileCodec::Encode(WithMoney(200)));
  EXPECT_EQ(testing::CountErrors(log.capture), 0);
}

// What the profile's name may lead to that is no regular file. A fifo stands
// for a device node: both are neither read, renamed nor replaced.
struct NotAFileCase {
  const char* name;
  // Makes the thing at `at` (in the data folder) inside the test's folder `d`.
  std::function<void(const testing::TempDir& d, const std::string& at)> make;
  // The thing that must be there afterwards, as it was.
  std::function<bool(const testing::TempDir& d, const std::string& at)> intact;
};

// status() follows links, so this is also true for a link that leads to a fifo. Where the link
// itself matters, the cases ask is_symlink as well.
bool IsFifo(const std::string& path) {
  return std::filesystem::status(path).type() == std::filesystem::file_type::fifo;
}
// An ASSERT in a helper leaves the helper and not the test that called it; the failure is recorded
// all the same.
void MakeFifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; }

// Runs the same refusals against each thing that can stand at the profile's name. The cases bring
// their own way to build it and to check that it is still there.
class ProfileNotAFile : public ::testing::TestWithParam<NotAFileCase> {};

TEST_P(ProfileNotAFile, IsRefusedWithOneLineAndNeverTouched) {
  const NotAFileCase& c = GetParam();
  testing::TempDir dir;
  testing::QuietLog log;
  // The profile sits in data/ and what it leads to in elsewhere/, so files that turn up in either
  // can be seen.
  std::filesystem::create_directories(dir.File("data"));
  std::filesystem::create_directories(dir.File("elsewhere"));
  const std::string at = dir.File(std::string("data/") + kName);
  c.make(dir, at);

  ProfileStorage storage(at);
  // The type has to be checked before opening: a plain open of a fifo for reading waits for a
  // writer, and the test would hang here.
  EXPECT_FALSE(storage.Load().data.has_value());
  EXPECT_FALSE(storage.Save(WithMoney(200)));
  EXPECT_FALSE(storage.Save(WithMoney(300)));
  // Deleting is refused too, whereas deleting a profile that does not exist succeeds.
  EXPECT_FALSE(storage.Delete());
  EXPECT_TRUE(storage.Refused());

  EXPECT_TRUE(c.intact(dir, at));
  // Four calls were refused and the log has one line, so the storage remembers that it has already
  // reported.
  EXPECT_EQ(testing::CountErrors(log.capture), 1) << "one line, however often the game asks";
  ASSERT_EQ(log.capture.Lines().size(), 1u);
  EXPECT_NE(log.capture.Lines()[0].text.find("plays on without saving"), std::string::npos)
      << log.capture.Lines()[0].text;
  // Nothing moved aside, no backup, no temporary file anywhere.
  EXPECT_EQ(Kinds(dir.File("data"), kName), "file");
  // Backups, temporary and corrupt files add a suffix to the profile's name, as in
  // "MainProfile.json.bak". The second dot in ".json." therefore finds them but not the name
  // itself.
  for (const auto& entry : std::filesystem::directory_iterator(dir.File("elsewhere")))
    EXPECT_EQ(entry.path().filename().string().find(".json."), std::string::npos) << entry.path();
}

// Covers the thing itself at the name, links of one and two steps to it, and links that end
// nowhere.
INSTANTIATE_TEST_SUITE_P(
    Things, ProfileNotAFile,
    ::testing::Values(
        NotAFileCase{"FifoInItsPlace", [](const testing::TempDir&, const std::string& at) { MakeFifo(at); },
                     [](const testing::TempDir&, const std::string& at) { return IsFifo(at); }},
        NotAFileCase{"LinkToAFifo",
                     [](const testing::TempDir& d, const std::string& at) {
                       MakeFifo(d.File("elsewhere/node"));
                       std::filesystem::create_symlink(d.File("elsewhere/node"), at);
                     },
                     [](const testing::TempDir& d, const std::string& at) {
                       return std::filesystem::is_symlink(at) && IsFifo(d.File("elsewhere/node"));
                     }},
        NotAFileCase{"ChainOfLinksToAFifo",
                     [](const testing::TempDir& d, const std::string& at) {
                       MakeFifo(d.File("elsewhere/node"));
                       // Both targets are relative to the folder of their own link: "node" is
                       // looked up in elsewhere/, and the next line leads there from data/.
                       // Resolving the second hop from data/ would miss the fifo.
                       std::filesystem::create_symlink("node", d.File("elsewhere/hop"));
                       std::filesystem::create_symlink("../elsewhere/hop", at);
                     },
                     [](const testing::TempDir& d, const std::string&) {
                       return std::filesystem::is_symlink(d.File("elsewhere/hop")) && IsFifo(d.File("elsewhere/node"));
                     }},
        NotAFileCase{"LinkToAFolder",
                     [](const testing::TempDir& d, const std::string& at) {
                       std::filesystem::create_directories(d.File("elsewhere/folder"));
                       std::filesystem::create_symlink(d.File("elsewhere/folder"), at);
                     },
                     [](const testing::TempDir& d, const std::string&) {
                       // The folder must also stay empty, as a storage that took it for a place to
                       // write would leave its files inside.
                       return std::filesystem::is_directory(d.File("elsewhere/folder")) &&
                              std::filesystem::is_empty(d.File("elsewhere/folder"));
                     }},
        NotAFileCase{"FolderInItsPlaceNamedLikeAFile",
                     [](const testing::TempDir&, const std::string& at) { std::filesystem::create_directories(at); },
                     [](const testing::TempDir&, const std::string& at) { return std::filesystem::is_directory(at); }},
        NotAFileCase{"LinkToAMissingFileOutsideTheDataFolder",
                     [](const testing::TempDir& d, const std::string& at) {
                       // The target does not exist, as in the test where a link creates its file,
                       // but here it lies outside the data folder. That makes the difference
                       // between a refusal and a first save.
                       std::filesystem::create_symlink(d.File("elsewhere/MainProfile.json"), at);
                     },
                     [](const testing::TempDir& d, const std::string& at) {
                       // exists() follows links and is asked about the target, so it shows that
                       // nothing was created at the far end.
                       return std::filesystem::is_symlink(at) &&
                              !std::filesystem::exists(d.File("elsewhere/MainProfile.json"));
                     }},
        NotAFileCase{"LinkThatLoops",
                     [](const testing::TempDir&, const std::string& at) { std::filesystem::create_symlink(kName, at); },
                     [](const testing::TempDir&, const std::string& at) { return std::filesystem::is_symlink(at); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A backup name taken by something else than a file: the profile is saved,
// without a backup, and the thing stays.
TEST(ProfileStorage, ABackupNameThatIsNoFileIsLeftAlone) {
  testing::TempDir dir;
  testing::QuietLog log;
  ProfileStorage storage(dir.File(kName));
  MakeFifo(storage.BackupPath());
  ASSERT_TRUE(storage.Save(WithMoney(100)));
  // The first save has no earlier file to keep, so this second one is the save that wants the
  // backup name and finds the fifo there.
  ASSERT_TRUE(storage.Save(WithMoney(200)));
  EXPECT_EQ(storage.Load().data->PlayerData->Money, 200);
  EXPECT_TRUE(IsFifo(storage.BackupPath()));
  // Kinds goes by names, so the fifo is listed as "backup" although it holds no profile.
  EXPECT_EQ(Kinds(dir.Path(), kName), "backup,file");
}

}  // namespace
}  // namespace kelvano
