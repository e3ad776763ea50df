/*
 * Runs the profile store through whole game launches in a private temporary folder and checks the
 * live record, the file on disk, the number and time of writes, and what listeners, audio and
 * toasts were told. A test usually puts a profile on disk first, then launches, because the load
 * happens in the first frame or at an earlier change. Frames are stepped by hand, so the
 * one-second save delay can be measured. A counting file system stands between the engine and the
 * disk; it outlives a restart, so its write count and its disk-full switch carry over from one run
 * to the next. A restart tears the engine down and builds a new one over the same folder.
 */
#include "profile/DataManager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "doubles/ScopedFakeServices.h"
#include "localization/DLocalizationManager.h"
#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/PlayerPrefs.h"
#include "platform/Time.h"
#include "profile/AdmobStaticData.h"
#include "profile/GameOptions.h"
#include "profile/LevelStars.h"
#include "profile/ProfileCodec.h"
#include "profile/ProfileTestSupport.h"
#include "support/TestWorld.h"

namespace kelvano {
namespace {

using engine::PlayerPrefs;
using testing_support::TestWorld;
using MoneyCall = std::pair<std::int64_t, std::int64_t>;

// The file that results from the name "MainProfile" given to Init in Boot. Both must change
// together, or the tests would watch and read a file the store does not use.
constexpr const char* kProfileFile = "MainProfile.json";
// Differs from the balances the tests store, such as 40, 80, 300 and 500, so a balance of 25 shows
// that the default profile was taken and not a loaded one.
constexpr std::int64_t kDefaultMoney = 25;

// The real disk, noting the real time of every write that puts a new profile
// file in place.
class CountingFileSystem : public engine::FileSystem {
 public:
  // The path is compared as a plain string in Rename, so it must be spelled exactly as the store
  // spells it; the fixture builds it from the same folder that it sets as the data path.
  void Watch(std::string path) { watched_ = std::move(path); }
  // Every write fails, as on a full disk.
  void SetFull(bool full) { full_ = full; }
  // One entry for each time a new profile was put in place, in unscaled engine seconds. Preference
  // files and backups add nothing here.
  const std::vector<double>& Writes() const { return writes_; }

  ReadStatus ReadFile(const std::string& path, std::string& out, std::string& error) override {
    return Real().ReadFile(path, out, error);
  }
  bool WriteFileSynced(const std::string& path, std::string_view data, std::string& error) override {
    // Refuses before touching the disk, so the old file stays as it was. The switch covers
    // whatever is written through this file system, preferences included, which the skin test
    // below relies on.
    if (full_) {
      error = "No space left on device";
      return false;
    }
    return Real().WriteFileSynced(path, data, error);
  }
  bool Rename(const std::string& from, const std::string& to, std::string& error) override {
    const bool ok = Real().Rename(from, to, error);
    // A write counts when a temporary file of the watched profile is renamed onto it, since that
    // is the moment the new content takes effect. A rename with another target, such as moving a
    // bad profile aside, or from another kind of source is left out. A failed rename is not
    // counted either.
    if (ok && to == watched_ && from.rfind(engine::AtomicFile::TempPrefix(watched_), 0) == 0)
      writes_.push_back(engine::Time::unscaledTime());
    return ok;
  }
  bool Link(const std::string& from, const std::string& to, std::string& error) override {
    return Real().Link(from, to, error);
  }
  bool Remove(const std::string& path, std::string& error) override { return Real().Remove(path, error); }
  bool SyncDirectory(const std::string& dir, std::string& error) override { return Real().SyncDirectory(dir, error); }
  bool Exists(const std::string& path) override { return Real().Exists(path); }
  std::vector<std::string> List(const std::string& dir) override { return Real().List(dir); }

 private:
  std::string watched_;
  std::vector<double> writes_;
  // Stops new data from being written, but leaves reading, renaming, linking and removing as they
  // are.
  bool full_ = false;
};

// Records balance changes, and its name into a shared call order.
struct MoneyRecorder : IMoneyListener {
  // Without a list in the second argument the recorder keeps its own calls and takes no part in a
  // shared order. The list is borrowed and must outlive the recorder.
  explicit MoneyRecorder(std::string n = "", std::vector<std::string>* o = nullptr) : name(std::move(n)), order(o) {}
  void OnMoneyChange(std::int64_t newMoney, std::int64_t oldMoney) override {
    // Stored as new balance first, old second, so going from 40 to 100 is recorded as {100, 40}.
    calls.emplace_back(newMoney, oldMoney);
    if (order) order->push_back(name);
  }
  std::string name;
  std::vector<std::string>* order;
  std::vector<MoneyCall> calls;
};

// The same for language changes. It can write into the same list as a MoneyRecorder, which lets a
// test check the order across both kinds of listener.
struct LanguageRecorder : ILanguageListener {
  explicit LanguageRecorder(std::string n = "", std::vector<std::string>* o = nullptr) : name(std::move(n)), order(o) {}
  void OnLanguageChange(TypeLanguageEnum newLanguage) override {
    calls.push_back(newLanguage);
    if (order) order->push_back(name);
  }
  std::string name;
  std::vector<std::string>* order;
  std::vector<TypeLanguageEnum> calls;
};

// Parameterised cases print as their name.
template <class Case>
  requires requires(const Case& c) { std::string(c.name); }
// GoogleTest finds this overload by the namespace of the case type. The constraint keeps it to
// types whose name can become a std::string; other types keep their normal printing.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// A default profile that differs from a new record, so a fresh start shows
// where it came from.
DefaultProfile MakeDefault(TypeLanguageEnum language = TypeLanguageEnum::English) {
  // The half volume and the two owned objects make it visible that the whole default record was
  // copied, and not just its balance. The language here is a starting value: the tests show that a
  // fresh start replaces it by the rule for the device language.
  DefaultProfile profile;
  profile.profileData = GameData::WithNewPlayer();
  profile.profileData.SoundValue = 0.5f;
  profile.profileData.TypeLanguage = language;
  profile.profileData.PlayerData->Money = kDefaultMoney;
  profile.profileData.PlayerData->ObjectPlayer = {{TypeObjectEnum::Object1, 10}, {TypeObjectEnum::Popit1, 3}};
  return profile;
}

// Starts from a new player record, so PlayerData exists and can be changed by the caller. What is
// not set here keeps the values of a new record, such as level 0 and full volumes, which later
// cases count on.
GameData StoredProfile(std::int64_t money, TypeLanguageEnum language = TypeLanguageEnum::English) {
  GameData data = GameData::WithNewPlayer();
  data.PlayerData->Money = money;
  data.TypeLanguage = language;
  return data;
}

// A headless launch of the game in a private data folder: the store is made
// and initialised as the bootstrap does, its first frame is a Step().
class DataManagerTest : public ::testing::Test {
 protected:
  DataManagerTest() {
    // The counting file system is watching and installed before the first engine is made, so that
    // no write of the store can go past it.
    fs_.Watch(ProfilePath());
    scopedFs_ = std::make_unique<engine::ScopedFileSystem>(fs_);
    StartRun();
  }
  ~DataManagerTest() override {
    // The engine goes first, because the store writes a pending save as it is destroyed and that
    // write must still reach the counting file system. Only then is the file system taken out
    // again.
    world_.reset();
    scopedFs_.reset();
  }

  TestWorld& world() { return *world_; }
  std::string DirPath() const { return dir_.path(); }
  std::string ProfilePath() const { return dir_.File(kProfileFile); }
  bool FileExists() const { return std::filesystem::exists(ProfilePath()); }
  // Counts from the start of the test and is not reset by Restart. Tests that write during launch
  // therefore take the value beforehand and compare against it.
  int Writes() const { return static_cast<int>(fs_.Writes().size()); }
  // Needs at least one counted write: back() on an empty vector is undefined. Callers first wait
  // for Writes() to grow.
  double LastWriteTime() const { return fs_.Writes().back(); }
  void SetDiskFull(bool full) { fs_.SetFull(full); }

  // Made and initialised; its first frame has not run yet.
  DataManager& Boot(bool clearProfile = false, const std::string& language = "EN",
                    const DefaultProfile& defaultProfile = MakeDefault()) {
    // Instance() brings the store into being in the current engine and Init gives it its settings.
    // No profile has been written at this point; a test can still change things before the first
    // frame.
    DataManager& data = DataManager::Instance();
    data.Init("MainProfile", clearProfile, defaultProfile, language);
    return data;
  }
  DataManager& Launch(bool clearProfile = false, const std::string& language = "EN",
                      const DefaultProfile& defaultProfile = MakeDefault()) {
    DataManager& data = Boot(clearProfile, language, defaultProfile);
    // This frame loads the profile. If the start is fresh it also writes the default one, so tests
    // that begin without a stored file already have one counted write after it.
    world().Step();
    return data;
  }
  // The process ends (what is pending is written as the store goes) and a new
  // one starts with the same data folder.
  void Restart() {
    // Read before the old engine goes, because StartRun would otherwise fall back to its default
    // of a development build. In the release case with clearProfile set, the second launch would
    // then wipe the profile that the test expects to be kept.
    const bool development = engine::Application::IsDevelopmentBuild();  // the build stays what it is
    // Destroyed before StartRun builds the next engine. The assignment there makes the new world
    // before it drops an old one, so without this reset two engines would exist at once and the
    // pending save would be written too late.
    world_.reset();
    StartRun(development);
  }
  // A fresh engine with this install's settings.
  void StartRun(bool developmentBuild = true) {
    world_ = std::make_unique<TestWorld>();
    engine::Application::SetPersistentDataPath(dir_.path());
    engine::Application::SetDevelopmentBuild(developmentBuild);
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
  }

  // Written beside the store and not counted by Writes(), so a test that stores a profile and
  // launches still starts from a count of 0. Call it before Launch, or the store will already have
  // its record.
  void StoreProfile(const GameData& data) { testing::WriteBytes(ProfilePath(), ProfileCodec::Encode(data)); }
  // Decodes the main file afresh at each call and does not look at the backup, so it shows what
  // really reached the profile. If decoding fails the test is marked as failed but goes on with an
  // empty record.
  GameData OnDisk() const {
    ProfileReadResult read = ProfileCodec::Decode(testing::ReadBytes(ProfilePath()));
    EXPECT_TRUE(read.data) << read.error;
    return read.data.value_or(GameData());
  }

  // Declared ahead of the engine and the file system, so it is made first and destroyed last and
  // the store can use audio and toasts up to its end. It is not renewed by Restart, so toasts from
  // an earlier run remain until ClearRecords.
  engine::ScopedFakeServices fakes_;

 private:
  // Declared before the world, so the folder still exists when the store writes its last save.
  testing_support::TempDir dir_;
  // Belongs to the fixture and not to a run: a disk set to full stays full through Restart until
  // the test switches it back.
  CountingFileSystem fs_;
  std::unique_ptr<engine::ScopedFileSystem> scopedFs_;
  std::unique_ptr<TestWorld> world_;
};

// --- first frame ------------------------------------------------------------------------

TEST_F(DataManagerTest, FirstLaunchWritesTheDefaultProfileInTheFrameOfTheFirstLoad) {
  // Init alone must leave the folder without a profile; the load and the first write belong to the
  // frame below.
  DataManager& data = Boot();
  EXPECT_FALSE(FileExists());
  EXPECT_TRUE(engine::GameObject::Find(DataManager::FullName())->scene() == &world().engine().PersistentScene())
      << "the store survives scene changes from its creation on";

  world().Step();
  ASSERT_TRUE(FileExists());
  EXPECT_EQ(Writes(), 1);
  // Compared as a whole record with the default profile. This works because Boot passes "EN" and
  // the default is English, so the language rule changes nothing.
  const GameData disk = OnDisk();
  EXPECT_EQ(disk, MakeDefault().profileData);
  EXPECT_EQ(data.GetCurrentData(), disk) << "the live record is what the file holds";
  EXPECT_EQ(data.Money(), kDefaultMoney);
  EXPECT_FLOAT_EQ(fakes_.Audio().SoundVolume(), 0.5f) << "the fresh profile's volumes are applied";
  EXPECT_FALSE(data.IsDataDirty());

  // Reads the preferences again from the file. Without it the next check could pass on a value
  // that is held in memory and was not saved.
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("FirstSession", 0), 1) << "the first-run mark is on disk";
  EXPECT_TRUE(world().log().Contains("Set default quality"));
}

TEST_F(DataManagerTest, StoredProfileIsTakenAsItIsWithItsLanguageAndVolumes) {
  // The stored values are chosen to differ from what the launch would give by itself: Russian
  // against a device language of EN, and a sound of 0, which must be taken as a real volume and
  // not as a missing one.
  GameData stored = StoredProfile(300, TypeLanguageEnum::Russian);
  stored.SoundValue = 0;
  stored.MusicValue = 0.25f;
  stored.PlayerData->IdLastLevel = 12;
  StoreProfile(stored);

  DataManager& data = Boot(false, "EN");
  // Taken after Init and before the first frame, so the comparison below covers just the load.
  const std::string textsBefore = DLocalizationManager::Instance().language;
  world().Step();

  EXPECT_EQ(data.GetCurrentData(), stored);
  EXPECT_EQ(data.GetCurrentData().TypeLanguage, TypeLanguageEnum::Russian) << "the device language does not win";
  EXPECT_EQ(DLocalizationManager::Instance().language, textsBefore) << "loading does not switch the texts";
  EXPECT_EQ(data.LastLevel(), 12);
  EXPECT_FLOAT_EQ(fakes_.Audio().SoundVolume(), 0.0f);
  EXPECT_FLOAT_EQ(fakes_.Audio().MusicVolume(), 0.25f);
  EXPECT_EQ(Writes(), 0) << "a load writes nothing";
  EXPECT_EQ(PlayerPrefs::GetInt("FirstSession", 0), 1);
}

// A file edited by hand, or by a version that knew other languages: what the
// game cannot use is brought into range at load, so the next save writes that.
struct RepairCase {
  // The stored function damages a valid record with 300 coins, and repaired says what must have
  // become of it. The same check is run on the live record and later on the file.
  const char* name;
  std::function<void(GameData&)> stored;
  std::string deviceLanguage;
  std::function<bool(const GameData&)> repaired;
};

// Joins the fixture with parameters through WithParamInterface, since DataManagerTest is already a
// GoogleTest fixture and TestWithParam would bring in a second one.
class DataManagerRepairTest : public DataManagerTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(DataManagerRepairTest, StoredValuesOutOfRangeAreBroughtIntoRangeAtLoad) {
  const RepairCase& c = GetParam();
  GameData stored = StoredProfile(300);
  c.stored(stored);
  StoreProfile(stored);
  DataManager& data = Launch(false, c.deviceLanguage);
  EXPECT_TRUE(c.repaired(data.GetCurrentData()));
  EXPECT_GE(fakes_.Audio().SoundVolume(), 0.0f);
  EXPECT_LE(fakes_.Audio().SoundVolume(), 1.0f);
  // The repaired record is proved on disk by way of an ordinary change. Adding 1 starts the
  // deferred save, 1.1 seconds carry it past its delay, and 301 shows that the repair left the
  // coins alone.
  data.AddMoney(1);
  world().StepSeconds(1.1f);
  EXPECT_TRUE(c.repaired(OnDisk()));
  EXPECT_EQ(OnDisk().PlayerData->Money, 301);
}

// Numbers go to the nearest end of their range: level -4 becomes 0, sound 7 becomes 1, music -3
// becomes 0. A language outside the known values is replaced by the device rule, so 9 on an "RU"
// device gives Russian and -1 on a "DE" device gives English.
INSTANTIATE_TEST_SUITE_P(
    Values, DataManagerRepairTest,
    ::testing::Values(
        RepairCase{"NegativeLevelCounter", [](GameData& g) { g.PlayerData->IdLastLevel = -4; }, "EN",
                   [](const GameData& g) { return g.PlayerData->IdLastLevel == 0; }},
        RepairCase{"LoudSound", [](GameData& g) { g.SoundValue = 7; }, "EN",
                   [](const GameData& g) { return g.SoundValue == 1.0f; }},
        RepairCase{"NegativeMusic", [](GameData& g) { g.MusicValue = -3; }, "EN",
                   [](const GameData& g) { return g.MusicValue == 0.0f; }},
        RepairCase{"UnknownLanguageOnARussianDevice",
                   [](GameData& g) { g.TypeLanguage = static_cast<TypeLanguageEnum>(9); }, "RU",
                   [](const GameData& g) { return g.TypeLanguage == TypeLanguageEnum::Russian; }},
        RepairCase{"UnknownLanguageOnAnotherDevice",
                   [](GameData& g) { g.TypeLanguage = static_cast<TypeLanguageEnum>(-1); }, "DE",
                   [](const GameData& g) { return g.TypeLanguage == TypeLanguageEnum::English; }}),
    [](const auto& info) { return std::string(info.param.name); });

// In each case the default profile has the opposite language of the expected one, so the result
// must come from the device code and cannot be a value left over from the default.
struct InstanceLanguageCase {
  const char* name;
  std::string instanceLanguage;
  TypeLanguageEnum defaultLanguage;
  TypeLanguageEnum expected;
};

class DataManagerLanguageRuleTest : public DataManagerTest,
                                    public ::testing::WithParamInterface<InstanceLanguageCase> {};

// The code is matched with its case: "RU" gives Russian, while "ru", "DE" and an empty code give
// English even though the default profile says Russian. The file is checked too, so the choice is
// made before the first write.
TEST_P(DataManagerLanguageRuleTest, FreshProfileTakesRussianOnlyForExactlyRU) {
  const InstanceLanguageCase& c = GetParam();
  DataManager& data = Launch(false, c.instanceLanguage, MakeDefault(c.defaultLanguage));
  EXPECT_EQ(data.GetCurrentData().TypeLanguage, c.expected);
  EXPECT_EQ(OnDisk().TypeLanguage, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, DataManagerLanguageRuleTest,
    ::testing::Values(InstanceLanguageCase{"RU", "RU", TypeLanguageEnum::English, TypeLanguageEnum::Russian},
                      InstanceLanguageCase{"EN", "EN", TypeLanguageEnum::Russian, TypeLanguageEnum::English},
                      InstanceLanguageCase{"LowerCaseRu", "ru", TypeLanguageEnum::Russian, TypeLanguageEnum::English},
                      InstanceLanguageCase{"German", "DE", TypeLanguageEnum::Russian, TypeLanguageEnum::English},
                      InstanceLanguageCase{"Empty", "", TypeLanguageEnum::Russian, TypeLanguageEnum::English}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataManagerTest, UnreadableProfileIsKeptAsideAndTheGameStartsFresh) {
  // Plain text that cannot be decoded, with no backup beside it, which leaves the default profile
  // as the only way to start.
  testing::WriteBytes(ProfilePath(), "this is not a profile");
  DataManager& data = Launch();
  EXPECT_EQ(data.Money(), kDefaultMoney);
  EXPECT_EQ(OnDisk(), MakeDefault().profileData);
  // The bad file is still there as "corrupt" next to the newly written profile, so its content is
  // not lost. The preferences file comes from the first-run mark.
  EXPECT_EQ(testing::Kinds(DirPath(), kProfileFile), "corrupt,file,prefs.json");
  EXPECT_EQ(testing::CountErrors(world().log()), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("FirstSession", 0), 1);
}

TEST_F(DataManagerTest, ChangeBeforeTheFirstFrameLoadsTheProfileAndIsKept) {
  StoreProfile(StoredProfile(80));
  DataManager& data = Boot();
  // Called before any frame. Were the change made on an empty record, the first frame would load
  // the stored profile over it and level 3 would be lost, so the setter has to load first.
  data.SetIdLevel(3);
  EXPECT_EQ(data.Money(), 80) << "the profile was loaded to take the change";
  world().Step();
  EXPECT_EQ(data.LastLevel(), 3) << "the first frame does not load over it";
  // The early change goes through the normal deferred save, and 1.1 seconds are enough for it.
  world().StepSeconds(1.1f);
  EXPECT_EQ(OnDisk().PlayerData->IdLastLevel, 3);
}

// clearProfile is a wish that counts in a development build alone; startsFresh is the outcome of
// both flags together.
struct ClearOnStartCase {
  const char* name;
  bool developmentBuild;
  bool clearProfile;
  bool startsFresh;
};

class DataManagerClearOnStartTest : public DataManagerTest, public ::testing::WithParamInterface<ClearOnStartCase> {};

TEST_P(DataManagerClearOnStartTest, OnlyADevelopmentBuildStartsEveryLaunchFromTheDefault) {
  const ClearOnStartCase& c = GetParam();
  // Replaces the fixture's default of a development build. Restart carries the value over to the
  // second launch.
  engine::Application::SetDevelopmentBuild(c.developmentBuild);
  StoreProfile(StoredProfile(500));
  PlayerPrefs::SetInt("PrivacyPolicyAccepted", 1);
  PlayerPrefs::SetInt("IS_FIRST_MENU", 1);

  // Where the profile is kept, the first launch sees 500 and the second 510. Where it is cleared
  // both launches see 25, because the 10 coins saved at the end of the first are wiped again.
  std::int64_t expected = c.startsFresh ? kDefaultMoney : 500;
  for (int launch = 1; launch <= 2; ++launch) {
    SCOPED_TRACE("launch " + std::to_string(launch));
    DataManager& data = Launch(c.clearProfile);
    EXPECT_EQ(data.Money(), expected);
    EXPECT_EQ(OnDisk().PlayerData->Money, expected);
    EXPECT_EQ(PlayerPrefs::HasKey("PrivacyPolicyAccepted"), !c.startsFresh);
    EXPECT_EQ(PlayerPrefs::HasKey("IS_FIRST_MENU"), !c.startsFresh);
    EXPECT_EQ(PlayerPrefs::GetInt("FirstSession", 0), 1);
    // Still pending when Restart ends the run, so the second launch also proves that the save is
    // written as the store goes.
    data.AddMoney(10);
    if (!c.startsFresh) expected += 10;
    // A clearing launch has just removed these keys. They are set again so that the second launch
    // has something to remove.
    PlayerPrefs::SetInt("PrivacyPolicyAccepted", 1);
    PlayerPrefs::SetInt("IS_FIRST_MENU", 1);
    Restart();
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, DataManagerClearOnStartTest,
                         ::testing::Values(ClearOnStartCase{"DevelopmentWithClear", true, true, true},
                                           ClearOnStartCase{"ReleaseWithClear", false, true, false},
                                           ClearOnStartCase{"DevelopmentWithoutClear", true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- deferred save ------------------------------------------------------------------------

TEST_F(DataManagerTest, ChangesWithinASecondCostOneWriteOneSecondAfterTheFirst) {
  // The first change sets the timer and the second, half a second later, must neither restart it
  // nor add another. With a change at 0 and one at 0.5 the write comes at about 1.0 and holds 25 +
  // 5 + 7 = 37.
  DataManager& data = Launch();
  const int before = Writes();
  const double first = engine::Time::unscaledTime();
  data.AddMoney(5);
  world().StepSeconds(0.5f);
  data.AddMoney(7);
  EXPECT_TRUE(data.IsDataDirty());
  ASSERT_TRUE(world().StepUntil([&] { return Writes() > before; }, 120));
  // The timer can only fire in a frame, so the write may be up to one step late but not early. The
  // tiny margin absorbs rounding in the summed frame times.
  EXPECT_GE(LastWriteTime() - first, 1.0 - 1e-6);
  EXPECT_LE(LastWriteTime() - first, 1.0 + world().step() + 1e-6);
  EXPECT_EQ(OnDisk().PlayerData->Money, kDefaultMoney + 12) << "the one write holds both amounts";
  EXPECT_FALSE(data.IsDataDirty());

  // Long enough for a timer of the second change to have fired if it had one of its own.
  world().StepSeconds(2);
  EXPECT_EQ(Writes(), before + 1);

  // A change after the write schedules a save of its own.
  const double second = engine::Time::unscaledTime();
  data.AddMoney(1);
  ASSERT_TRUE(world().StepUntil([&] { return Writes() > before + 1; }, 120));
  EXPECT_NEAR(LastWriteTime() - second, 1.0, world().step() + 1e-6);
  EXPECT_EQ(OnDisk().PlayerData->Money, kDefaultMoney + 13);
}

TEST_F(DataManagerTest, DeferredSaveIsNotHeldBackWhileGameTimeStandsStill) {
  DataManager& data = Launch();
  const int before = Writes();
  // With a scale of 0 scaled time stops while frames go on. A save timed by scaled time would not
  // come until play resumed, so the delay has to run on unscaled time.
  engine::Time::SetTimeScale(0);  // as while a full-screen ad is open
  data.AddMoney(40);
  world().StepSeconds(1.1f);
  EXPECT_EQ(Writes(), before + 1);
  EXPECT_EQ(OnDisk().PlayerData->Money, kDefaultMoney + 40);
}

// The trigger is whatever may end the game. writesAtOnce is false for the case that must leave the
// pending save to its timer.
struct FlushCase {
  const char* name;
  std::function<void(DataManagerTest&, TestWorld&, DataManager&)> trigger;
  bool writesAtOnce;
};

class DataManagerFlushTest : public DataManagerTest, public ::testing::WithParamInterface<FlushCase> {};

TEST_P(DataManagerFlushTest, PendingSaveIsWrittenAtOnceWhenTheGameMayEnd) {
  const FlushCase& c = GetParam();
  DataManager& data = Launch();
  const int before = Writes();
  data.AddMoney(9);
  // A quarter of a second is well inside the delay, so a write seen right after the trigger cannot
  // come from the timer.
  world().StepSeconds(0.25f);
  c.trigger(*this, world(), data);
  // From here on only the file and the counter are looked at. In the StoreDestroyed case the store
  // no longer exists and the reference data must not be used.
  EXPECT_EQ(Writes(), before + (c.writesAtOnce ? 1 : 0));
  if (c.writesAtOnce) {
    EXPECT_EQ(OnDisk().PlayerData->Money, kDefaultMoney + 9);
  }
  // Passes the end of the original delay. A save that was flushed must not be written a second
  // time, and in the BackToForeground case this is when the one write happens.
  world().StepSeconds(2);
  EXPECT_EQ(Writes(), before + 1) << "one write in all: the timer of a flushed save is gone";
  EXPECT_EQ(OnDisk().PlayerData->Money, kDefaultMoney + 9);
}

// The triggers differ in when they act. Quit is handled by Run, while background and destruction
// need a frame to take effect. Deactivation gets no frame, so its write has to happen inside
// SetActive itself.
INSTANTIATE_TEST_SUITE_P(
    Triggers, DataManagerFlushTest,
    ::testing::Values(
        FlushCase{"Quit",
                  [](DataManagerTest&, TestWorld& w, DataManager&) {
                    w.input().Quit();
                    w.engine().Run();
                  },
                  true},
        FlushCase{"Background",
                  [](DataManagerTest&, TestWorld& w, DataManager&) {
                    w.input().Background(true);
                    w.Step();
                  },
                  true},
        FlushCase{"StoreDestroyed",
                  [](DataManagerTest&, TestWorld& w, DataManager& d) {
                    engine::GameObject::Destroy(&d.gameObject());
                    w.Step();
                  },
                  true},
        FlushCase{"StoreDeactivated",
                  [](DataManagerTest&, TestWorld&, DataManager& d) { d.gameObject().SetActive(false); }, true},
        FlushCase{"BackToForeground",
                  [](DataManagerTest&, TestWorld& w, DataManager&) {
                    w.input().Background(false);
                    w.Step();
                  },
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataManagerTest, FailedDeferredSaveStaysPendingUntilTheDiskTakesIt) {
  DataManager& data = Launch();
  // Filled after the launch, so the default profile with 25 coins is already on disk as the old
  // file that must survive.
  SetDiskFull(true);
  data.AddMoney(6);
  // Long enough for the first try, which fails with one error line. The change stays marked as
  // unsaved, or the coins would be lost without notice.
  world().StepSeconds(1.1f);
  EXPECT_EQ(testing::CountErrors(world().log()), 1);
  EXPECT_TRUE(data.IsDataDirty());
  EXPECT_EQ(OnDisk().PlayerData->Money, kDefaultMoney) << "the old file is kept";

  SetDiskFull(false);
  // Going to the background forces the pending save out, so the test does not have to wait for the
  // next retry. The file then holds 25 + 6 = 31.
  world().input().Background(true);
  world().Step();
  EXPECT_EQ(OnDisk().PlayerData->Money, kDefaultMoney + 6);
  EXPECT_FALSE(data.IsDataDirty());
}

TEST_F(DataManagerTest, ChangeWhileTheStoreIsSwitchedOffIsWrittenAtOnce) {
  DataManager& data = Launch();
  data.gameObject().SetActive(false);
  // Taken after the store is switched off, so the count covers the change alone.
  const int before = Writes();
  // No frame follows this change, so the write must happen inside the setter and not through a
  // timer.
  data.SetIdLevel(4);
  EXPECT_EQ(Writes(), before + 1);
  EXPECT_EQ(OnDisk().PlayerData->IdLastLevel, 4);
  EXPECT_FALSE(data.IsDataDirty());
}

TEST_F(DataManagerTest, DeleteSaveThenACoinChangeBringsTheFileBackOneSecondLater) {
  DataManager& data = Launch();
  data.AddMoney(5);
  // Lets the save finish, so the delete below meets no pending write and the folder has been
  // written to twice.
  world().StepSeconds(1.1f);
  data.DeleteSave();
  EXPECT_FALSE(FileExists());
  // The backup has to go as well, since one left behind could bring the deleted profile back at a
  // later start.
  EXPECT_FALSE(std::filesystem::exists(engine::AtomicFile::BackupPath(ProfilePath())));
  EXPECT_FALSE(PlayerPrefs::HasKey("FirstSession"));
  EXPECT_EQ(data.Money(), kDefaultMoney + 5) << "the live profile stays";

  data.AddMoney(3);
  // The two waits stand on either side of the one-second delay: nothing at 0.9 seconds, the file
  // at 1.1. It holds the live balance, 25 + 5 + 3 = 33, and not the default, because deleting the
  // save does not touch the record in memory.
  world().StepSeconds(0.9f);
  EXPECT_FALSE(FileExists());
  world().StepSeconds(0.2f);
  ASSERT_TRUE(FileExists());
  EXPECT_EQ(OnDisk().PlayerData->Money, kDefaultMoney + 8);

  Restart();
  EXPECT_EQ(Launch().Money(), kDefaultMoney + 8);
  EXPECT_EQ(PlayerPrefs::GetInt("FirstSession", 0), 1);
}

// --- operations -----------------------------------------------------------------------------

struct MoneyCase {
  // The result is empty for operations that return nothing. The calls are pairs of new and old
  // balance, and saves tells whether the operation schedules a write.
  const char* name;
  std::int64_t start;
  std::function<std::optional<bool>(DataManager&)> op;
  std::optional<bool> result;
  std::int64_t money;
  std::vector<MoneyCall> calls;
  bool saves;
};

class DataManagerMoneyTest : public DataManagerTest, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(DataManagerMoneyTest, BalanceListenersAndSave) {
  const MoneyCase& c = GetParam();
  StoreProfile(StoredProfile(c.start));
  DataManager& data = Launch();
  MoneyRecorder recorder;
  // Added after the launch, so whatever the load does is not among the recorded calls.
  data.AddMoneyListener(&recorder);

  EXPECT_EQ(c.op(data), c.result);
  EXPECT_EQ(data.Money(), c.money);
  EXPECT_EQ(recorder.calls, c.calls);
  world().StepSeconds(1.1f);
  // Compared with plain 0 or 1, because the stored profile is not counted and loading it writes
  // nothing.
  EXPECT_EQ(Writes(), c.saves ? 1 : 0);
  if (c.saves) {
    EXPECT_EQ(OnDisk().PlayerData->Money, c.money);
  }
  // The recorder is a local, and the store would otherwise keep a pointer to it while the fixture
  // is torn down.
  data.RemoveMoneyListener(&recorder);
}

// These helpers wrap a call with its amount so that the three kinds of operation share one
// signature. Add and Set return an empty result, which matches the empty expectation in their
// cases.
auto Add(std::int64_t m) {
  return [m](DataManager& d) -> std::optional<bool> {
    d.AddMoney(m);
    return std::nullopt;
  };
}
auto Set(std::int64_t m) {
  return [m](DataManager& d) -> std::optional<bool> {
    d.SetMoney(m);
    return std::nullopt;
  };
}
// Passes on the answer of SpendMoney: true if the amount was taken, false if the balance is too
// small.
auto Spend(std::int64_t m) {
  return [m](DataManager& d) -> std::optional<bool> { return d.SpendMoney(m); };
}

// An addition counts only if the new balance stays below 2147483647: 0 + 2147483646 is taken,
// while 2147483646 + 1 is dropped whole and not cut to fit. A stored 5000000000 is kept but grows
// no further. A dropped addition still saves though no listener is called. Spending 41 of 40
// returns false and saves nothing; spending 0 succeeds and saves without a call.
INSTANTIATE_TEST_SUITE_P(
    Operations, DataManagerMoneyTest,
    ::testing::Values(
        MoneyCase{"AddZeroCallsNoListenerButSaves", 0, Add(0), std::nullopt, 0, {}, true},
        MoneyCase{"AddJustBelowTheLimit", 0, Add(2147483646), std::nullopt, 2147483646, {{2147483646, 0}}, true},
        MoneyCase{"AddReachingTheLimitIsDropped", 0, Add(2147483647), std::nullopt, 0, {}, true},
        MoneyCase{"AddOneAtTheLimitIsDropped", 2147483646, Add(1), std::nullopt, 2147483646, {}, true},
        MoneyCase{"BalanceAboveTheLimitTakesNoAddition", 5000000000, Add(1), std::nullopt, 5000000000, {}, true},
        MoneyCase{"AddOrdinary", 40, Add(60), std::nullopt, 100, {{100, 40}}, true},
        MoneyCase{"SetSameValueStillCallsListeners", 40, Set(40), std::nullopt, 40, {{40, 40}}, true},
        MoneyCase{"SetNewValue", 40, Set(7), std::nullopt, 7, {{7, 40}}, true},
        MoneyCase{"SpendExactBalance", 40, Spend(40), true, 0, {{0, 40}}, true},
        MoneyCase{"SpendTooMuchChangesNothing", 40, Spend(41), false, 40, {}, false},
        MoneyCase{"SpendNothing", 40, Spend(0), true, 40, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// One check serves both the live record and the file, so a setter that changes one and not the
// other is caught.
struct DeferredSetterCase {
  const char* name;
  std::function<void(DataManager&)> change;
  std::function<bool(const GameData&)> onDisk;
};

class DataManagerDeferredSetterTest : public DataManagerTest,
                                      public ::testing::WithParamInterface<DeferredSetterCase> {};

TEST_P(DataManagerDeferredSetterTest, ReachesTheFileWithTheDeferredSave) {
  const DeferredSetterCase& c = GetParam();
  StoreProfile(StoredProfile(0));
  DataManager& data = Launch();
  c.change(data);
  EXPECT_TRUE(c.onDisk(data.GetCurrentData())) << "the live profile changes at once";
  // These setters must not write by themselves; the change waits for the timer and then costs one
  // write, also for the cases that make two changes.
  EXPECT_EQ(Writes(), 0);
  world().StepSeconds(1.1f);
  EXPECT_EQ(Writes(), 1);
  EXPECT_TRUE(c.onDisk(OnDisk()));
}

// The stored profile starts at level 0, so two level-ups give 2. The nickname mixes letters
// outside ASCII with quotation marks, which must come back unchanged from the encoded file.
INSTANTIATE_TEST_SUITE_P(
    Setters, DataManagerDeferredSetterTest,
    ::testing::Values(
        DeferredSetterCase{"SetIdLevel", [](DataManager& d) { d.SetIdLevel(7); },
                           [](const GameData& g) { return g.PlayerData->IdLastLevel == 7; }},
        DeferredSetterCase{"LevelUpTwice",
                           [](DataManager& d) {
                             d.LevelUp();
                             d.LevelUp();
                           },
                           [](const GameData& g) { return g.PlayerData->IdLastLevel == 2; }},
        // The counter stays at the top instead of wrapping to a negative level.
        DeferredSetterCase{"LevelUpAtTheTop",
                           [](DataManager& d) {
                             d.SetIdLevel(2147483647);
                             d.LevelUp();
                           },
                           [](const GameData& g) { return g.PlayerData->IdLastLevel == 2147483647; }},
        DeferredSetterCase{"SetNewNickName", [](DataManager& d) { d.SetNewNickName("Лиса \"7\""); },
                           [](const GameData& g) { return g.PlayerData->NickName == "Лиса \"7\""; }},
        DeferredSetterCase{"SetRateUs", [](DataManager& d) { d.SetRateUs(); },
                           [](const GameData& g) { return g.TimeShowRateUse; }},
        DeferredSetterCase{"DisableAds", [](DataManager& d) { d.DisableAds(); },
                           [](const GameData& g) { return g.PlayerData->adsDisabled; }}),
    [](const auto& info) { return std::string(info.param.name); });

// Besides the record, the audio check covers the volume that was not set, so a setter that moves
// the wrong one fails.
struct SettingCase {
  const char* name;
  bool autoSave;
  std::function<void(DataManager&, bool)> set;
  std::function<bool(const GameData&)> changed;
  std::function<bool(engine::FakeAudioService&)> audio;
};

class DataManagerSettingTest : public DataManagerTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(DataManagerSettingTest, SettingsApplyAtOnceAndSaveAtOnceWhenAsked) {
  const SettingCase& c = GetParam();
  StoreProfile(StoredProfile(0));
  DataManager& data = Launch();
  c.set(data, c.autoSave);
  EXPECT_TRUE(c.changed(data.GetCurrentData()));
  EXPECT_TRUE(c.audio(fakes_.Audio()));
  // No frame has run since the call, so a counted write was made inside the setter.
  EXPECT_EQ(Writes(), c.autoSave ? 1 : 0) << "written before the next frame, or not at all";
  if (c.autoSave) {
    EXPECT_TRUE(c.changed(OnDisk()));
  }
  // Without autoSave the new value lives in memory alone and no timer is started for it. It
  // reaches the file when something else saves the record.
  world().StepSeconds(1.1f);
  EXPECT_EQ(Writes(), c.autoSave ? 1 : 0) << "no deferred save follows";
}

// Sets 0 because the stored profile starts at full volume. Sound must drop to 0 while music stays
// at 1.
SettingCase Sound(bool autoSave) {
  return {autoSave ? "SoundSaved" : "SoundNotSaved", autoSave, [](DataManager& d, bool s) { d.SetSoundValue(0, s); },
          [](const GameData& g) { return g.SoundValue == 0; },
          [](engine::FakeAudioService& a) { return a.SoundVolume() == 0 && a.MusicVolume() == 1; }};
}
SettingCase Music(bool autoSave) {
  return {autoSave ? "MusicSaved" : "MusicNotSaved", autoSave, [](DataManager& d, bool s) { d.SetMusicValue(0, s); },
          [](const GameData& g) { return g.MusicValue == 0; },
          [](engine::FakeAudioService& a) { return a.MusicVolume() == 0 && a.SoundVolume() == 1; }};
}
// The switch has no volume of its own, so both volumes are expected to stay at 1.
SettingCase Vibration(bool autoSave) {
  return {autoSave ? "VibrationSaved" : "VibrationNotSaved", autoSave,
          [](DataManager& d, bool s) { d.SetVibrationValue(false, s); }, [](const GameData& g) { return !g.Vibration; },
          [](engine::FakeAudioService& a) { return a.SoundVolume() == 1 && a.MusicVolume() == 1; }};
}

INSTANTIATE_TEST_SUITE_P(Settings, DataManagerSettingTest,
                         ::testing::Values(Sound(true), Sound(false), Music(true), Music(false), Vibration(true),
                                           Vibration(false)),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected preference runs against intuition: 0 stands for Russian and 1 for English.
struct LanguageCase {
  const char* name;
  TypeLanguageEnum language;
  bool autoSave;
  int pref;
  std::string texts;
};

class DataManagerSetLanguageTest : public DataManagerTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(DataManagerSetLanguageTest, StoresTheInvertedPrefSwitchesTheTextsAndTellsListeners) {
  const LanguageCase& c = GetParam();
  // The profile starts in the opposite language, so the record, the texts and the file can each be
  // seen to change or to stay.
  const TypeLanguageEnum other =
      c.language == TypeLanguageEnum::Russian ? TypeLanguageEnum::English : TypeLanguageEnum::Russian;
  StoreProfile(StoredProfile(0, other));
  DataManager& data = Launch();
  LanguageRecorder recorder;
  data.AddLanguageListener(&recorder);

  data.SetLanguage(c.language, c.autoSave);
  EXPECT_EQ(data.GetCurrentData().TypeLanguage, c.language);
  // The preference is on disk even if autoSave is false, which holds back only the profile. The -1
  // given as the fallback below makes a missing key fail instead of passing for 0.
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("language", -1), c.pref);
  EXPECT_EQ(DLocalizationManager::Instance().language, c.texts);
  EXPECT_EQ(recorder.calls, std::vector<TypeLanguageEnum>{c.language});

  world().StepSeconds(1.1f);
  EXPECT_EQ(Writes(), c.autoSave ? 1 : 0);
  // Without autoSave the file keeps the language it was stored with, although the game already
  // shows the new one.
  EXPECT_EQ(OnDisk().TypeLanguage, c.autoSave ? c.language : other);
  data.RemoveLanguageListener(&recorder);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, DataManagerSetLanguageTest,
    ::testing::Values(LanguageCase{"RussianSaved", TypeLanguageEnum::Russian, true, 0, "RU"},
                      LanguageCase{"EnglishSaved", TypeLanguageEnum::English, true, 1, "EN"},
                      LanguageCase{"RussianNotSaved", TypeLanguageEnum::Russian, false, 0, "RU"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DataManagerTest, GetDataObjectAddsAMissingTypeOnceAndHandsOutTheLiveEntry) {
  StoreProfile(StoredProfile(0));
  DataManager& data = Launch();
  // A new record already owns something, so the checks count from this number and not from zero.
  const std::size_t owned = data.PlayerData().ObjectPlayer.size();

  // Asking for a type that is not there appends it with a count of 0 and returns a reference into
  // the list itself.
  ObjectPlayer& first = data.GetDataObject(TypeObjectEnum::Toy3);
  EXPECT_EQ(first, ObjectPlayer(TypeObjectEnum::Toy3, 0));
  ASSERT_EQ(data.PlayerData().ObjectPlayer.size(), owned + 1);
  EXPECT_EQ(&data.PlayerData().ObjectPlayer.back(), &first);
  ObjectPlayer& again = data.GetDataObject(TypeObjectEnum::Toy3);
  EXPECT_EQ(&again, &first) << "the same entry, not a copy or a second one";
  EXPECT_EQ(data.PlayerData().ObjectPlayer.size(), owned + 1);
  again.count = 4;  // through the reference

  // The references first and again are not used beyond this point: adding another type lengthens
  // the list and may move its entries in memory.
  data.AddObject(TypeObjectEnum::Popit2, 3);
  data.AddObject(TypeObjectEnum::Popit2, 2);
  // Creates Toy4 with 0, so the removal below finds an entry and takes it to -1. Removing does not
  // stop at zero.
  data.GetDataObject(TypeObjectEnum::Toy4);
  data.RemoveObject(TypeObjectEnum::Toy4);
  data.RemoveObject(TypeObjectEnum::Object1);

  // Entries keep the order in which they were first added. Object1 falls from the 10 of a new
  // record to 9, Toy3 holds the 4 set through the reference, and Popit2 adds up 3 + 2.
  const std::vector<ObjectPlayer> expected = {{TypeObjectEnum::Object1, 9},
                                              {TypeObjectEnum::Toy3, 4},
                                              {TypeObjectEnum::Popit2, 5},
                                              {TypeObjectEnum::Toy4, -1}};
  EXPECT_EQ(data.PlayerData().ObjectPlayer, expected);
  world().StepSeconds(1.1f);
  EXPECT_EQ(Writes(), 1);
  EXPECT_EQ(OnDisk().PlayerData->ObjectPlayer, expected);
}

// A damaged file can put a count at the edge of its number; adding to it or
// taking from it stops there instead of wrapping round to the other end.
TEST_F(DataManagerTest, ObjectCountsStopAtTheEdgesOfTheirNumber) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct CountCase {
    std::int32_t stored;
    std::int32_t add;  // 0: one RemoveObject instead
    std::int32_t after;
  };
  // Results past an end stay at that end: kMax + 1 gives kMax, and -1 + kMin gives kMin. The last
  // case adds kMax to kMin; the sum fits, so it must be the exact -1 and not an edge.
  const CountCase cases[] = {{kMax, 1, kMax},  {kMax - 1, 5, kMax}, {kMin, 0, kMin}, {kMin + 1, 0, kMin},
                             {-1, kMin, kMin}, {1, kMax, kMax},     {kMin, kMax, -1}};
  DataManager& data = Launch();
  for (const CountCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " + " + std::to_string(c.add));
    // Puts the count straight into the live entry, so each case starts from its own number and not
    // from the previous result.
    data.GetDataObject(TypeObjectEnum::Toy3).count = c.stored;
    if (c.add == 0)
      data.RemoveObject(TypeObjectEnum::Toy3);
    else
      data.AddObject(TypeObjectEnum::Toy3, c.add);
    EXPECT_EQ(data.GetDataObject(TypeObjectEnum::Toy3).count, c.after);
  }
}

TEST_F(DataManagerTest, RemovingAnUnownedTypeIsReportedAndChangesNothing) {
  StoreProfile(StoredProfile(0));
  DataManager& data = Launch();
  // A copy, so it still shows the old list if the call changes the live one.
  const std::vector<ObjectPlayer> before = data.PlayerData().ObjectPlayer;
  // Unlike GetDataObject, removing must not create the entry. It logs one error and schedules no
  // save, so the file is not rewritten for nothing.
  data.RemoveObject(TypeObjectEnum::Technic8);
  EXPECT_EQ(data.PlayerData().ObjectPlayer, before);
  EXPECT_EQ(testing::CountErrors(world().log()), 1);
  world().StepSeconds(1.1f);
  EXPECT_EQ(Writes(), 0);
}

TEST_F(DataManagerTest, DisableAdsTellsTheAdvertisingSide) {
  struct Listener : IDisableAdsListener {
    int calls = 0;
    void OnAdsDisabled() override { ++calls; }
  } listener;
  DataManager& data = Launch();
  AdmobStaticData::AddIDisableAdsListener(&listener);
  // Added a second time on purpose: the single call counted below shows that the duplicate was
  // refused.
  AdmobStaticData::AddIDisableAdsListener(&listener);
  EXPECT_FALSE(AdmobStaticData::AdsDisabled());

  data.DisableAds();
  EXPECT_TRUE(data.IsAdsDisabled());
  EXPECT_TRUE(AdmobStaticData::AdsDisabled());
  EXPECT_EQ(listener.calls, 1);
  // The registration is static and would outlive this local listener.
  AdmobStaticData::RemoveIDisableAdsListener(&listener);
}

// --- listeners ----------------------------------------------------------------------------

TEST_F(DataManagerTest, ListenersRefuseDuplicatesIgnoreAbsentRemovalsAndRunInOrder) {
  DataManager& data = Launch();
  // Declared before the recorders that point to it, so it outlives them.
  std::vector<std::string> order;
  MoneyRecorder a("a", &order), b("b", &order), c("c", &order), never("never", &order);
  LanguageRecorder la("la", &order), lb("lb", &order), lnever("lnever", &order);

  data.AddMoneyListener(&b);
  data.AddMoneyListener(&a);
  // A repeated listener is refused and keeps its first place, so b is called once and still comes
  // before a.
  data.AddMoneyListener(&b);
  data.AddMoneyListener(&c);
  // This recorder was not registered; removing it must leave the others untouched.
  data.RemoveMoneyListener(&never);
  data.AddLanguageListener(&lb);
  data.AddLanguageListener(&la);
  data.AddLanguageListener(&lb);
  data.RemoveLanguageListener(&lnever);

  data.AddMoney(1);
  data.SetLanguage(TypeLanguageEnum::Russian, false);
  // The first three names come from AddMoney and the last two from SetLanguage, each group in the
  // order of registration and not by name.
  EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "c", "lb", "la"}));

  order.clear();
  data.RemoveMoneyListener(&a);
  data.RemoveLanguageListener(&lb);
  data.SetMoney(3);
  data.SetLanguage(TypeLanguageEnum::English, false);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "c", "la"}));
  // Follows the balance through both changes: 25 + 1 = 26, then set to 3 with 26 as the old value.
  EXPECT_EQ(c.calls, (std::vector<MoneyCall>{{kDefaultMoney + 1, kDefaultMoney}, {3, kDefaultMoney + 1}}));

  // The remaining recorders are locals and must be off the lists before they are destroyed.
  for (MoneyRecorder* r : {&b, &c}) data.RemoveMoneyListener(r);
  data.RemoveLanguageListener(&la);
}

// A scene component that listens and is destroyed without unregistering.
int g_forgottenCalls = 0;
// Counts in a global variable, because the component itself is gone when the count is read for the
// last time.
class ForgetfulListener : public engine::Component, public IMoneyListener {
 public:
  void OnMoneyChange(std::int64_t, std::int64_t) override { ++g_forgottenCalls; }
};

TEST_F(DataManagerTest, ListenerComponentDestroyedWithoutUnregisteringIsSkipped) {
  DataManager& data = Launch();
  auto& object = engine::GameObject::Create("coins");
  data.AddMoneyListener(&object.AddComponent<ForgetfulListener>());
  // Registered behind the component that will disappear, to show that skipping it does not cut off
  // the rest of the list.
  MoneyRecorder after;
  data.AddMoneyListener(&after);
  g_forgottenCalls = 0;
  data.AddMoney(1);
  EXPECT_EQ(g_forgottenCalls, 1);

  engine::GameObject::Destroy(&object);
  // Lets the destruction take effect before the next balance change.
  world().Step();
  data.AddMoney(1);
  EXPECT_EQ(g_forgottenCalls, 1);
  // This listener heard both changes, the one before and the one after its neighbour was
  // destroyed.
  EXPECT_EQ(after.calls.size(), 2u);
  data.RemoveMoneyListener(&after);
}

// --- a disk that refuses saves ---------------------------------------------------------

std::string Text(const char* key) { return DLocalizationManager::Instance().GetLocalText(key); }

// The preferences as the disk holds them, read past the store.
std::map<std::string, int> PrefsOnDisk(const std::string& dir) {
  // Parses the file itself, so a value that PlayerPrefs holds but could not write does not show
  // up. Empty content gives an empty map. The file must be one object of numbers: text that is not
  // JSON or a value of another type throws and fails the test.
  std::map<std::string, int> values;
  const std::string bytes = testing::ReadBytes(dir + "/" + PlayerPrefs::kFileName);
  if (bytes.empty()) return values;
  const nlohmann::json doc = nlohmann::json::parse(bytes);
  for (auto it = doc.begin(); it != doc.end(); ++it) values[it.key()] = it->get<int>();
  return values;
}

// The change is made while the disk is full. The same check must fail on the file before the disk
// recovers and hold afterwards.
struct RefusedSaveCase {
  const char* name;
  TypeLanguageEnum language;
  std::function<void(DataManager&)> change;
  std::function<bool(const GameData&)> onDisk;
};

class DataManagerRefusedSaveTest : public DataManagerTest, public ::testing::WithParamInterface<RefusedSaveCase> {};

// What the player did must reach the disk once it takes writes again, without
// another change to set it off, and the player hears of the trouble once.
TEST_P(DataManagerRefusedSaveTest, PlayerIsToldOnceAndTheSaveIsRetriedUntilTheDiskTakesIt) {
  const RefusedSaveCase& c = GetParam();
  StoreProfile(StoredProfile(0, c.language));
  DataManager& data = Launch();
  // Loading a profile does not switch the texts, so this puts them in the stored language and the
  // expected toast can be looked up in it. The record already holds this language and nothing is
  // saved.
  data.SetLanguage(c.language, false);
  SetDiskFull(true);
  // Drops toasts from the launch, so the one counted below belongs to the refused save.
  fakes_.Toast().ClearRecords();

  c.change(data);
  // Covers both ways of saving: the coins fail when their timer ends after one second, while the
  // purchase and the setting have failed inside the call.
  world().StepSeconds(1.5f);
  EXPECT_EQ(fakes_.Toast().Texts(), std::vector<std::string>{Text("message_progress_not_saved")});
  EXPECT_NE(Text("message_progress_not_saved"), "message_progress_not_saved") << "the text is in the table";

  // Tries keep coming, further apart: a minute of a full disk costs a handful of error lines.
  const int errorsBefore = testing::CountErrors(world().log());
  // A retry each second would leave about 60 error lines in this minute. Between 4 and 10 means
  // that the waits grow but the store does not give up.
  world().StepSeconds(60);
  const int tries = testing::CountErrors(world().log()) - errorsBefore;
  EXPECT_GE(tries, 4);
  EXPECT_LE(tries, 10);
  EXPECT_EQ(fakes_.Toast().Texts().size(), 1u) << "told once, not at every try";
  EXPECT_FALSE(c.onDisk(OnDisk()));

  SetDiskFull(false);
  // Must outlast the longest wait between two tries. Nothing is changed here, so the write can
  // only come from a retry that was already due.
  world().StepSeconds(10.5f);
  EXPECT_TRUE(c.onDisk(OnDisk())) << "written as soon as the disk took it, with no new change";
  EXPECT_FALSE(data.IsDataDirty());
  EXPECT_EQ(fakes_.Toast().Texts().size(), 1u);

  // The last proof goes through a real load, in case the file can be decoded but is not what the
  // next launch uses.
  Restart();
  EXPECT_TRUE(c.onDisk(Launch().GetCurrentData()));
}

INSTANTIATE_TEST_SUITE_P(WhatMatters, DataManagerRefusedSaveTest,
                         ::testing::Values(RefusedSaveCase{"Coins", TypeLanguageEnum::English,
                                                           [](DataManager& d) { d.AddMoney(6); },
                                                           [](const GameData& g) { return g.PlayerData->Money == 6; }},
                                           RefusedSaveCase{"CoinsInRussian", TypeLanguageEnum::Russian,
                                                           [](DataManager& d) { d.AddMoney(6); },
                                                           [](const GameData& g) { return g.PlayerData->Money == 6; }},
                                           // A purchase writes at once; a write at once that fails is retried as well.
                                           RefusedSaveCase{"Purchase", TypeLanguageEnum::English,
                                                           [](DataManager& d) {
                                                             // Changes the entry through its reference and then
                                                             // saves at once, the way this case stands for a
                                                             // purchase.
                                                             d.GetDataObject(TypeObjectEnum::Popit4).count = 1;
                                                             d.Save();
                                                           },
                                                           [](const GameData& g) {
                                                             // The list is searched because the position of the
                                                             // entry is not fixed. A type that is missing counts
                                                             // as not saved.
                                                             for (const ObjectPlayer& o : g.PlayerData->ObjectPlayer)
                                                               if (o.TypeObject == TypeObjectEnum::Popit4)
                                                                 return o.count == 1;
                                                             return false;
                                                           }},
                                           RefusedSaveCase{"Setting", TypeLanguageEnum::English,
                                                           [](DataManager& d) { d.SetSoundValue(0.0f, true); },
                                                           [](const GameData& g) { return g.SoundValue == 0.0f; }}),
                         [](const auto& info) { return std::string(info.param.name); });

// The skin worn is a stored preference, written apart from the profile; a
// purchase on a refusing disk must not come back with the skin bought but
// not worn, nor a chosen skin be forgotten.
TEST_F(DataManagerTest, APreferenceTheDiskRefusedIsWrittenWithTheProfile) {
  // In the first pass the profile and the preference are both waiting for the disk. In the second
  // only the preference is, so a retry that looks at the profile alone would fail there.
  for (const bool withPurchase : {true, false}) {
    SCOPED_TRACE(withPurchase ? "bought and worn" : "worn");
    DataManager& data = Launch();
    SetDiskFull(true);
    fakes_.Toast().ClearRecords();
    if (withPurchase) {
      data.GetDataObject(TypeObjectEnum::Popit5).count = 1;
      data.Save();
    }
    PlayerPrefs::SetInt("SelectedSkin", static_cast<int>(TypeObjectEnum::Popit5));
    // Time for the failed writes and the message. Even with two files refused the player gets a
    // single toast.
    world().StepSeconds(2);
    EXPECT_EQ(fakes_.Toast().Texts().size(), 1u);
    // Checked in the file, because PlayerPrefs already returns the new value from memory.
    EXPECT_EQ(PrefsOnDisk(DirPath()).count("SelectedSkin"), 0u);

    SetDiskFull(false);
    world().StepSeconds(10.5f);
    EXPECT_EQ(PrefsOnDisk(DirPath())["SelectedSkin"], static_cast<int>(TypeObjectEnum::Popit5));
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    Restart();
    // Removes the skin again, so the second pass can expect the key to be absent from the file
    // until the disk recovers.
    PlayerPrefs::DeleteKey("SelectedSkin");
  }
}

// A profile name that leads to a fifo (standing for a device node): never
// read, renamed or written; the game plays on from the default profile and
// the player hears once that progress is not kept.
TEST_F(DataManagerTest, AProfileThatLeadsToNoFileIsLeftAloneAndThePlayerIsToldOnce) {
  // Opening a fifo to read normally blocks until someone writes to it, so a store that simply
  // opened its profile would hang here.
  ASSERT_EQ(::mkfifo(ProfilePath().c_str(), 0600), 0);
  DataManager& data = Launch();
  EXPECT_EQ(data.Money(), kDefaultMoney) << "plays on from the default profile";
  // One change that would save later and one that would save at once. In the 30 seconds that
  // follow neither may lead to a try, which the single error line confirms.
  data.AddMoney(5);
  data.SetSoundValue(0.0f, true);
  world().StepSeconds(30);
  EXPECT_EQ(data.Money(), kDefaultMoney + 5);
  EXPECT_EQ(std::filesystem::status(ProfilePath()).type(), std::filesystem::file_type::fifo);
  // The fifo still stands under the profile's name as "file". No corrupt copy, backup or temporary
  // file has appeared beside it.
  EXPECT_EQ(testing::Kinds(DirPath(), kProfileFile), "file,prefs.json");
  EXPECT_EQ(testing::CountErrors(world().log()), 1);
  // A different message from the one for a full disk: there the save is retried, here no retry is
  // running.
  EXPECT_EQ(fakes_.Toast().Texts(), std::vector<std::string>{Text("message_progress_not_kept")});
  EXPECT_FALSE(data.IsRetryingSave());
}

// --- level results ----------------------------------------------------------------------

TEST_F(DataManagerTest, AWinWritesItsStarsLevelUpAndOwedRewardInOneWriteAtOnce) {
  StoreProfile(StoredProfile(40));
  DataManager& data = Launch();
  // Puts the player on the level about to be won. The wait after it finishes this save, so the
  // next count covers the win alone.
  data.SetIdLevel(4);
  world().StepSeconds(1.1f);
  const int before = Writes();

  // Level 4 is won with 2 stars, counts as progress and earns 30. The level moves to 5 and the 30
  // are noted as owed, not added to the 40 coins. Sharing one write means that a game closed on
  // the win screen cannot keep the level and lose the reward.
  EXPECT_EQ(data.RecordWin(4, 2, true, 30), 2);
  EXPECT_EQ(Writes(), before + 1) << "one write, at once";
  GameData disk = OnDisk();
  EXPECT_EQ(disk.PlayerData->IdLastLevel, 5);
  EXPECT_EQ(LevelStars::Get(*disk.PlayerData, 4), 2);
  EXPECT_EQ(disk.PlayerData->RewardOwed, 30);
  EXPECT_EQ(disk.PlayerData->Money, 40) << "the coins wait for the button";
  world().StepSeconds(1.1f);
  EXPECT_EQ(Writes(), before + 1) << "nothing left for a deferred save";

  // Moves the owed amount into the balance, 40 + 30 = 70, and clears the debt, so it cannot be
  // paid a second time.
  data.PayRewardOwed();
  EXPECT_EQ(data.Money(), 70);
  EXPECT_EQ(data.RewardOwed(), 0);
  world().StepSeconds(1.1f);
  EXPECT_EQ(OnDisk().PlayerData->Money, 70);
  EXPECT_EQ(OnDisk().PlayerData->RewardOwed, 0);

  // A replay keeps better stars only: no level-up, nothing owed.
  EXPECT_EQ(data.RecordWin(4, 1, false, 30), 2);
  // The return value is the best result so far. One star leaves the 2 in place and three stars
  // replace it. The reward of 30 is passed both times, but with the third argument false it is not
  // owed.
  EXPECT_EQ(data.RecordWin(4, 3, false, 30), 3);
  EXPECT_EQ(OnDisk().PlayerData->IdLastLevel, 5);
  EXPECT_EQ(OnDisk().PlayerData->RewardOwed, 0);
}

TEST_F(DataManagerTest, AStartThatFindsARewardOwedPaysItOnce) {
  GameData closedOnTheWinScreen = StoredProfile(40);
  // The state a win leaves on disk if the game ends before the reward is collected.
  closedOnTheWinScreen.PlayerData->IdLastLevel = 5;
  closedOnTheWinScreen.PlayerData->RewardOwed = 30;
  StoreProfile(closedOnTheWinScreen);

  // The launch pays by itself, 40 + 30 = 70, and has written both the balance and the cleared debt
  // within the first frame.
  EXPECT_EQ(Launch().Money(), 70);
  EXPECT_EQ(OnDisk().PlayerData->Money, 70) << "paid and forgotten in one write";
  EXPECT_EQ(OnDisk().PlayerData->RewardOwed, 0);
  Restart();
  // Paying twice would show as 100 here.
  EXPECT_EQ(Launch().Money(), 70) << "paid once";
  EXPECT_EQ(DataManager::Instance().LastLevel(), 5);
}

// --- stars from before they moved into the profile --------------------------------------

TEST_F(DataManagerTest, OldPerLevelStarsMoveIntoTheProfileAndTheirKeysGo) {
  StoreProfile(StoredProfile(0));
  // Besides the good entries there is a count above three stars, a negative level and a level that
  // is no number. The key for tries has another prefix and must be left alone.
  testing::WriteBytes(DirPath() + "/" + PlayerPrefs::kFileName,
                      R"({"FirstSession":1,"LEVEL_STARS_0":3,"LEVEL_STARS_1":2,"LEVEL_STARS_4":1,)"
                      R"("LEVEL_STARS_7":9,"LEVEL_STARS_-2":3,"LEVEL_STARS_x":2,"LEVEL_TRIES_8":2})");
  DataManager& data = Launch();
  // Levels without a key read as 0. Level 7 was stored with 9 and is brought down to 3.
  const std::vector<int> expected = {3, 2, 0, 0, 1, 0, 0, 3, 0};
  for (int level = 0; level < 9; ++level) EXPECT_EQ(data.BestStars(level), expected[level]) << "level " << level;

  const std::map<std::string, int> prefs = PrefsOnDisk(DirPath());
  // rfind with position 0 finds the prefix only at the start of the key. The two unusable keys
  // must be gone as well, or they would be looked at again at each launch.
  for (const auto& [key, value] : prefs) EXPECT_NE(key.rfind("LEVEL_STARS_", 0), 0u) << key << " is still stored";
  EXPECT_EQ(prefs.at("LEVEL_TRIES_8"), 2) << "attempts stay where they are";
  for (int level = 0; level < 9; ++level) EXPECT_EQ(LevelStars::Get(*OnDisk().PlayerData, level), expected[level]);

  // The old keys no longer exist, so these stars can only come from the profile.
  Restart();
  DataManager& again = Launch();
  EXPECT_EQ(again.BestStars(0), 3);
  EXPECT_EQ(again.BestStars(7), 3);
}

TEST_F(DataManagerTest, OldStarsStayInThePreferencesUntilTheProfileHoldsThem) {
  StoreProfile(StoredProfile(0));
  testing::WriteBytes(DirPath() + "/" + PlayerPrefs::kFileName, R"({"FirstSession":1,"LEVEL_STARS_2":3})");
  // The stars can move into the live profile but not to disk. Were the old key removed at this
  // point, a crash would lose them.
  SetDiskFull(true);
  EXPECT_EQ(Launch().BestStars(2), 3);
  EXPECT_EQ(PrefsOnDisk(DirPath()).count("LEVEL_STARS_2"), 1u);
  // The disk is still full while the old run ends, so its last save fails too and the next launch
  // has to find the stars in the preferences again.
  Restart();
  SetDiskFull(false);
  EXPECT_EQ(Launch().BestStars(2), 3);
  // Now that the profile file holds the stars, the old key may go.
  EXPECT_EQ(PrefsOnDisk(DirPath()).count("LEVEL_STARS_2"), 0u);
  EXPECT_EQ(LevelStars::Get(*OnDisk().PlayerData, 2), 3);
}

}  // namespace
}  // namespace kelvano

// --- options ---------------------------------------------------------------------------------

namespace kelvano {
namespace {

TEST_F(DataManagerTest, OptionsStartAsTodaysGameAndReadBackAfterARestart) {
  Launch();
  // Joined with "or", so one option that starts switched on is enough to fail.
  EXPECT_FALSE(GameOptions::ControlStrip() || GameOptions::RelaxedSpeed() || GameOptions::ColourSymbols() ||
               GameOptions::LeftHand() || GameOptions::LargerText() || GameOptions::ReducedMotion());
  EXPECT_EQ(GameOptions::Haptics(), HapticsLevel::Strong);
  EXPECT_FLOAT_EQ(GameOptions::TextScale(), 1.0f);

  std::vector<std::string> changed;
  // The callback writes into the local list above and is disconnected further down, before the
  // list goes out of scope.
  engine::Connection watch = GameOptions::Changed().Connect([&](const std::string& key) { changed.push_back(key); });
  GameOptions::SetControlStrip(true);
  GameOptions::SetControlStrip(true);  // no change, no signal
  GameOptions::SetRelaxedSpeed(true);
  GameOptions::SetColourSymbols(true);
  GameOptions::SetLeftHand(true);
  GameOptions::SetLargerText(true);
  GameOptions::SetHaptics(HapticsLevel::Light);
  // Seven calls give six entries, because setting the control strip to the value it already has
  // sends nothing.
  EXPECT_EQ(changed, (std::vector<std::string>{GameOptions::kControlStrip, GameOptions::kRelaxedSpeed,
                                               GameOptions::kColourSymbols, GameOptions::kLeftHand,
                                               GameOptions::kLargerText, GameOptions::kHaptics}));
  watch.Disconnect();

  Restart();
  // Makes sure that the options come from the file and not from values kept in memory across the
  // restart.
  PlayerPrefs::Reload();
  Launch();
  EXPECT_TRUE(GameOptions::ControlStrip() && GameOptions::RelaxedSpeed() && GameOptions::ColourSymbols() &&
              GameOptions::LeftHand() && GameOptions::LargerText());
  // The scale follows from the larger text option: 1.0 when off, 1.25 when on.
  EXPECT_FLOAT_EQ(GameOptions::TextScale(), 1.25f);
  EXPECT_EQ(GameOptions::Haptics(), HapticsLevel::Light);
}

TEST_F(DataManagerTest, HapticsOffIsTheVibrationSwitchAndReducedMotionFollowsTheSystemUntilChosen) {
  DataManager& data = Launch();
  // Turning haptics off writes the vibration switch into the profile at once; no frame runs before
  // the file is read.
  GameOptions::SetHaptics(HapticsLevel::Off);
  EXPECT_FALSE(data.Vibration());
  EXPECT_FALSE(OnDisk().Vibration);
  data.SetVibrationValue(true, true);  // the old switch brings back the last strength
  // No other strength was picked before switching off, so the one that returns is the starting
  // value, Strong.
  EXPECT_EQ(GameOptions::Haptics(), HapticsLevel::Strong);

  GameOptions::SetSystemReducedMotion(true);
  EXPECT_TRUE(GameOptions::ReducedMotion());
  // An explicit choice wins from here on, even when it is "off" and the system still asks for less
  // motion. ReducedMotionChosen tells this apart from an option that was not touched.
  GameOptions::SetReducedMotion(false);
  EXPECT_FALSE(GameOptions::ReducedMotion());
  EXPECT_TRUE(GameOptions::ReducedMotionChosen());
  // The system setting was changed through a static call, so it is put back for the tests that
  // follow.
  GameOptions::SetSystemReducedMotion(false);
}

}  // namespace
}  // namespace kelvano
