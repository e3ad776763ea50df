/*
 * Checks the data that ships with the game and the parsers that read it. The shipped default
 * profile must equal a new player, and the shipped catalogue must list the known object identities
 * in the order of the name table. Hand-built profiles then show how AddAllObject turns a catalogue
 * and a count into the player's objects. The malformed texts pin down the error lines: a bad asset
 * gives no value and one line with its name and the faulty field, while a profile whose catalogue
 * cannot be loaded is still usable.
 */
#include <gtest/gtest.h>

#include "platform/Assets.h"
#include "profile/DefaultProfile.h"
#include "profile/ObjectConfig.h"
#include "profile/ProfileTestSupport.h"

namespace kelvano {
namespace {

TEST(ShippedAssets, DefaultProfileIsAFreshPlayer) {
  testing::QuietLog log;
  auto profile = DefaultProfile::Load();
  ASSERT_TRUE(profile.has_value());
  EXPECT_EQ(profile->profileData, GameData::WithNewPlayer());
  EXPECT_EQ(profile->CountObjEditor, 10);
  ASSERT_NE(profile->_ObjectConfigEditor, nullptr);
  EXPECT_EQ(profile->objectConfigAsset, "ObjectConfig.json");
  // No line of any level may appear, so a shipped asset that loads with a mere warning fails too.
  EXPECT_TRUE(log.capture.Lines().empty());
}

TEST(ShippedAssets, CatalogueHoldsEveryIdentityOnce) {
  auto config = ObjectConfig::Load();
  ASSERT_TRUE(config.has_value());
  // An ASSERT, because the loop below indexes the catalogue by positions of the name table.
  ASSERT_EQ(config->ObjectData().size(), kTypeObjectNames.size());
  for (std::size_t i = 0; i < kTypeObjectNames.size(); ++i) {
    const ObjectData& entry = config->ObjectData()[i];
    const auto [type, name] = kTypeObjectNames[i];
    EXPECT_EQ(entry.TypeObject(), type);
    const std::string_view category = TypeCategoryName(entry.TypeCategory());
    // Identities in the category "Other" are named Object1 and so on; in the rest the name starts
    // with the category itself, as in Toy7.
    const std::string_view prefix = category == "Other" ? std::string_view("Object") : category;
    EXPECT_EQ(name.substr(0, prefix.size()), prefix) << name;
    EXPECT_FALSE(entry.ObjectWorld().empty());
    EXPECT_FALSE(entry.KeyNameObject().empty());
    EXPECT_FALSE(entry.IconObject().empty());
    // Compares addresses: Find returns a pointer into the catalogue's own list, not to a copy.
    EXPECT_EQ(config->Find(type), &entry);
  }
}

// These numbers are what profile files store for an object, so renumbering one would turn a saved
// object into another. The groups start at 0, 100, 200 and 300, and their sizes 10 + 25 + 15 + 8
// make the 58 names.
TEST(TypeObjectEnum, StoredValuesNeverChange) {
  EXPECT_EQ(static_cast<int>(TypeObjectEnum::Object1), 0);
  EXPECT_EQ(static_cast<int>(TypeObjectEnum::Object10), 9);
  EXPECT_EQ(static_cast<int>(TypeObjectEnum::Popit1), 100);
  EXPECT_EQ(static_cast<int>(TypeObjectEnum::Popit25), 124);
  EXPECT_EQ(static_cast<int>(TypeObjectEnum::Toy1), 200);
  EXPECT_EQ(static_cast<int>(TypeObjectEnum::Toy15), 214);
  EXPECT_EQ(static_cast<int>(TypeObjectEnum::Technic1), 300);
  EXPECT_EQ(static_cast<int>(TypeObjectEnum::Technic8), 307);
  EXPECT_EQ(kTypeObjectNames.size(), 58u);
  EXPECT_EQ(TypeObjectFromName("Toy7"), TypeObjectEnum::Toy7);
  // Popit25 is 124 and Toy1 is 200, so 125 falls in the gap between two groups.
  EXPECT_EQ(TypeObjectFromValue(125), std::nullopt);
  EXPECT_EQ(static_cast<int>(TypeLanguageEnum::English), 0);
  EXPECT_EQ(static_cast<int>(TypeLanguageEnum::Russian), 1);
}

// Builds a profile whose catalogue runs Toy3, Popit1, against the numeric order, and whose player
// owns two objects outside that catalogue. This shows whether the result follows the catalogue and
// whether old objects are replaced or kept.
DefaultProfile WithCatalogue(int count) {
  DefaultProfile profile;
  profile.CountObjEditor = count;
  profile._ObjectConfigEditor = std::make_shared<const ObjectConfig>(std::vector<ObjectData>{
      ObjectData(TypeObjectEnum::Toy3, TypeCategoryEnum::Toy, "t", 0, "k", "i", 0, 0),
      ObjectData(TypeObjectEnum::Popit1, TypeCategoryEnum::Popit, "p", 0, "k", "i", 0, 0)});
  profile.profileData.PlayerData->ObjectPlayer = {ObjectPlayer(TypeObjectEnum::Object1, 10),
                                                  ObjectPlayer(TypeObjectEnum::Technic1, 4)};
  return profile;
}

TEST(DefaultProfile, AddAllObjectGivesOneEntryPerCatalogueEntryInOrder) {
  DefaultProfile profile = WithCatalogue(3);
  profile.AddAllObject();
  // The old Object1 and Technic1 are gone, and the count is the profile's 3 for both entries.
  EXPECT_EQ(profile.profileData.PlayerData->ObjectPlayer,
            (std::vector<ObjectPlayer>{ObjectPlayer(TypeObjectEnum::Toy3, 3), ObjectPlayer(TypeObjectEnum::Popit1, 3)}));

  DefaultProfile zero = WithCatalogue(0);
  zero.AddAllObject();
  // A count of 0 is valid and still gives an entry per object. Only a negative count, tested
  // below, turns the call into a no-op.
  EXPECT_EQ(zero.profileData.PlayerData->ObjectPlayer.size(), 2u);
  EXPECT_EQ(zero.profileData.PlayerData->ObjectPlayer[1].count, 0);
}

TEST(DefaultProfile, AddAllObjectDoesNothingWithoutCatalogueOrWithNegativeCount) {
  DefaultProfile negative = WithCatalogue(-1);
  const auto before = negative.profileData;
  negative.AddAllObject();
  EXPECT_EQ(negative.profileData, before);

  DefaultProfile none = WithCatalogue(5);
  none._ObjectConfigEditor.reset();
  none.AddAllObject();
  // Comparing with the other profile's data works because WithCatalogue fills in the same player
  // whatever count it is given.
  EXPECT_EQ(none.profileData, before);
}

// One broken asset text, the parser it goes to and a piece of the error line it must cause.
struct BadAsset {
  bool catalogue;  // else the default profile
  const char* text;
  const char* problem;
};

class MalformedAssets : public ::testing::TestWithParam<BadAsset> {};

// Parse gets the asset name just for its message, so no file of that name has to exist.
TEST_P(MalformedAssets, OneErrorLineNamingFileAndProblem) {
  testing::QuietLog log;
  const BadAsset& c = GetParam();
  const std::string name = c.catalogue ? "Catalogue.json" : "Default.json";
  bool loaded = c.catalogue ? ObjectConfig::Parse(c.text, name).has_value() : DefaultProfile::Parse(c.text, name).has_value();
  EXPECT_FALSE(loaded);
  // One line per bad asset: parsing stops at the first problem instead of listing the ones after
  // it.
  ASSERT_EQ(log.capture.Lines().size(), 1u);
  EXPECT_EQ(log.capture.Lines()[0].level, engine::LogLevel::Error);
  EXPECT_NE(log.capture.Lines()[0].text.find("Malformed asset \"" + name + "\": "), std::string::npos);
  EXPECT_NE(log.capture.Lines()[0].text.find(c.problem), std::string::npos) << log.capture.Lines()[0].text;
}

// The catalogue texts grow step by step, since fields are checked in turn: once "_typeObject" and
// "_typeCategory" are right, the missing "_costObject" is reported. The category is given once as
// a name and later as the number 1, which is accepted too. Paths carry the index, as in
// "_objectData[0]._costObject".
INSTANTIATE_TEST_SUITE_P(
    Assets, MalformedAssets,
    ::testing::Values(
        BadAsset{true, "{", "parse error"},
        BadAsset{true, "{}", "field \"_objectData\" is missing"},
        BadAsset{true, R"({"_objectData":[{"_typeObject":"Popit26"}]})", "field \"_objectData[0]._typeObject\" is \"Popit26\", no object identity"},
        BadAsset{true, R"({"_objectData":[{"_typeObject":125}]})", "is 125, no object identity"},
        BadAsset{true, R"({"_objectData":[{"_typeObject":"Toy1","_typeCategory":"Car"}]})", "field \"_objectData[0]._typeCategory\" is \"Car\", no category"},
        BadAsset{true, R"({"_objectData":[{"_typeObject":"Toy1","_typeCategory":1,"_objectWorld":"w"}]})", "field \"_objectData[0]._costObject\" is missing"},
        BadAsset{true, R"({"_objectData":[{"_typeObject":"Toy1","_typeCategory":1,"_objectWorld":"w","_costObject":"5"}]})", "field \"_objectData[0]._costObject\" must be a whole number"},
        BadAsset{false, "[]", "the top level must be an object"},
        BadAsset{false, "{nope", "not JSON"},
        BadAsset{false, "{}", "field \"profileData\" is missing"},
        BadAsset{false, R"({"profileData":{"PlayerData":{"Money":"0"}}})", "profileData: PlayerData.Money must be an integer"},
        BadAsset{false, R"({"profileData":{"PlayerData":{}},"CountObjEditor":"10"})", "field \"CountObjEditor\" must be a whole number"},
        BadAsset{false, R"({"profileData":{"PlayerData":{}},"_ObjectConfigEditor":3})", "field \"_ObjectConfigEditor\" must be an asset name or null"}));

TEST(DefaultProfile, MissingAssetIsReportedByName) {
  testing::QuietLog log;
  EXPECT_FALSE(DefaultProfile::Load("NoSuchProfile.json").has_value());
  EXPECT_TRUE(log.capture.Contains("Asset not found: NoSuchProfile.json", engine::LogLevel::Error));
}

TEST(DefaultProfile, BrokenCatalogueStillGivesTheProfile) {
  testing::QuietLog log;
  auto profile = DefaultProfile::Parse(R"({"profileData":{"PlayerData":{}},"CountObjEditor":2,"_ObjectConfigEditor":"Missing.json"})",
                                       "Default.json");
  ASSERT_TRUE(profile.has_value());
  // The pointer stays null but the asset name is kept, so the profile still tells which catalogue
  // it asked for. The failed catalogue load accounts for the single error line.
  EXPECT_EQ(profile->_ObjectConfigEditor, nullptr);
  EXPECT_EQ(profile->objectConfigAsset, "Missing.json");
  EXPECT_EQ(testing::CountErrors(log.capture), 1);
}

}  // namespace
}  // namespace kelvano
