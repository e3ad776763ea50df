/*
 * Fixes the format of the profile file: a GameData record written as JSON with a set key order and
 * wrapped in Base64. Encode and Decode go through both layers, while ToJsonText and FromJsonText
 * stop at the JSON, which lets the tests look at the text itself. Writing is strict, down to the
 * exact bytes. Reading is lenient about key order, number forms, unknown keys and missing ones,
 * but a known key with a wrong type or range refuses the whole record and gives a reason instead
 * of data.
 */
#include "profile/ProfileCodec.h"

#include <gtest/gtest.h>

#include "profile/ProfileTestSupport.h"
#include "util/Base64.h"

namespace kelvano {
namespace {

// Each value differs from a new player's or tests a detail of the writer, so a field that is
// skipped on writing or reading shows up in the comparison.
GameData KnownRecord() {
  GameData data = GameData::WithNewPlayer();
  // As a double this float is 0.100000001490116..., yet the file must say 0.1, the shortest text
  // that reads back as the same float.
  data.SoundValue = 0.1f;
  data.MusicValue = 1.0f;
  data.Vibration = false;
  data.TimeShowRateUse = true;
  data.TypeLanguage = TypeLanguageEnum::Russian;
  PlayerData& p = *data.PlayerData;
  p.adsDisabled = true;
  // Larger than 32 bits can hold, so a narrowing on the way to or from the file would change it.
  p.Money = 1234567890123;
  p.IdLastLevel = 7;
  p.NickName = "\xd0\x9a\xd0\xbe\xd1\x82 \"Tom\"";
  p.ObjectPlayer = {ObjectPlayer(TypeObjectEnum::Object1, 10), ObjectPlayer(TypeObjectEnum::Popit3, -1),
                    ObjectPlayer(TypeObjectEnum::Technic8, 2)};
  return data;
}

// The expected text is spelled out because files already on players' disks have this form. Objects
// are stored by number: Popit3 is 100 + 2 = 102 and Technic8 is 307.
TEST(ProfileFormat, KnownRecordHasExactBytes) {
  const std::string expected =
      "{\"Version\":\"1.0\",\"SoundValue\":0.1,\"MusicValue\":1.0,\"Vibration\":false,\"TimeShowRateUse\":true,"
      "\"PlayerData\":{\"adsDisabled\":true,\"Money\":1234567890123,\"IdLastLevel\":7,"
      "\"NickName\":\"\xd0\x9a\xd0\xbe\xd1\x82 \\\"Tom\\\"\",\"ObjectPlayer\":[{\"TypeObject\":0,\"count\":10},"
      "{\"TypeObject\":102,\"count\":-1},{\"TypeObject\":307,\"count\":2}]},\"TypeLanguage\":1}";
  const std::string file = ProfileCodec::Encode(KnownRecord());
  // The file is one run of Base64 characters, without even a line break at the end.
  EXPECT_EQ(file.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
            std::string::npos);
  auto json = Base64::Decode(file);
  ASSERT_TRUE(json.has_value());
  EXPECT_EQ(*json, expected);

  auto back = ProfileCodec::Decode(file);
  ASSERT_TRUE(back.data.has_value()) << back.error;
  EXPECT_EQ(*back.data, KnownRecord());
}

TEST(ProfileFormat, NewRecordWritesEveryField) {
  EXPECT_EQ(ProfileCodec::ToJsonText(GameData::WithNewPlayer()),
            "{\"Version\":\"1.0\",\"SoundValue\":1.0,\"MusicValue\":1.0,\"Vibration\":true,\"TimeShowRateUse\":false,"
            "\"PlayerData\":{\"adsDisabled\":false,\"Money\":0,\"IdLastLevel\":0,\"NickName\":\"\","
            "\"ObjectPlayer\":[{\"TypeObject\":0,\"count\":10}]},\"TypeLanguage\":0}");
  // Only a record that never got its player is written with a new one, so the file stays loadable.
  EXPECT_EQ(ProfileCodec::ToJsonText(GameData()), ProfileCodec::ToJsonText(GameData::WithNewPlayer()));
}

TEST(ProfileFormat, ValuesThatCannotBeJsonStillGiveALoadableFile) {
  GameData data = GameData::WithNewPlayer();
  // JSON has no way to write NaN. The volume comes back as 1.0, the value of a new record.
  data.SoundValue = std::numeric_limits<float>::quiet_NaN();
  // 0xff cannot occur in UTF-8. It is written as the replacement character U+FFFD, the bytes ef bf
  // bd, and the text around it survives.
  data.PlayerData->NickName = "bad \xff utf-8";
  auto back = ProfileCodec::Decode(ProfileCodec::Encode(data));
  ASSERT_TRUE(back.data.has_value()) << back.error;
  EXPECT_EQ(back.data->SoundValue, 1.0f);
  EXPECT_EQ(back.data->PlayerData->NickName, "bad \xef\xbf\xbd utf-8");
}

// A file as another writer would produce it: keys in a different order,
// volumes written as 1 and 1.0, an older Version, an unknown key.
TEST(ProfileFormat, ReadsOtherKeyOrderAndNumberForms) {
  const std::string file = testing::ReadBytes(KELVANO_TEST_DATA "/profile/reordered.json.b64");
  auto read = ProfileCodec::Decode(file);
  ASSERT_TRUE(read.data.has_value()) << read.error;
  const GameData& d = *read.data;
  // The file carries an older version, but the record holds the current one: the stored value is
  // not taken over.
  EXPECT_EQ(d.Version, "1.0");
  EXPECT_EQ(d.SoundValue, 1.0f);
  EXPECT_EQ(d.MusicValue, 1.0f);
  EXPECT_TRUE(d.Vibration);
  EXPECT_TRUE(d.TimeShowRateUse);
  EXPECT_EQ(d.TypeLanguage, TypeLanguageEnum::Russian);
  EXPECT_EQ(d.PlayerData->Money, 99);
  EXPECT_EQ(d.PlayerData->IdLastLevel, 4);
  EXPECT_EQ(d.PlayerData->NickName, "x");
  EXPECT_FALSE(d.PlayerData->adsDisabled);
  // The objects keep the order of the file, Toy2 before Object1, and are not sorted by number.
  EXPECT_EQ(d.PlayerData->ObjectPlayer,
            (std::vector<ObjectPlayer>{ObjectPlayer(TypeObjectEnum::Toy2, 3), ObjectPlayer(TypeObjectEnum::Object1, 10)}));
}

// A text that must load and the three numbers to expect from it, one float, one 64-bit and one
// 32-bit.
struct Tolerated {
  const char* json;
  float sound;
  std::int64_t money;
  std::int32_t count;
};

class ProfileReadsNumberForms : public ::testing::TestWithParam<Tolerated> {};

TEST_P(ProfileReadsNumberForms, Loads) {
  auto read = ProfileCodec::FromJsonText(GetParam().json);
  ASSERT_TRUE(read.data.has_value()) << read.error;
  EXPECT_EQ(read.data->SoundValue, GetParam().sound);
  EXPECT_EQ(read.data->PlayerData->Money, GetParam().money);
  EXPECT_EQ(read.data->PlayerData->ObjectPlayer.at(0).count, GetParam().count);
}

// A whole number may be written with a fraction of zero, so 5.0 gives 5. An object without "count"
// gets 0, and the largest 64-bit value arrives exactly, which it would not if it passed through a
// double. In the last text the volume and the money are absent and take the new record's 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Forms, ProfileReadsNumberForms,
    ::testing::Values(
        Tolerated{R"({"SoundValue":1,"PlayerData":{"Money":5,"ObjectPlayer":[{"TypeObject":0,"count":1}]}})", 1, 5, 1},
        Tolerated{R"({"SoundValue":0,"PlayerData":{"Money":5.0,"ObjectPlayer":[{"TypeObject":0,"count":2.0}]}})", 0, 5, 2},
        Tolerated{R"({"SoundValue":0.25,"PlayerData":{"Money":-3,"ObjectPlayer":[{"count":4,"TypeObject":0}]}})", 0.25f,
                  -3, 4},
        Tolerated{R"({"SoundValue":1e0,"PlayerData":{"Money":9223372036854775807,"ObjectPlayer":[{"TypeObject":0}]}})",
                  1, 9223372036854775807LL, 0},
        // Keys a later version might add are ignored; an identity this version
        // does not know is kept as its number.
        Tolerated{R"({"Extra":[1,2],"Version":2,"PlayerData":{"ObjectPlayer":[{"TypeObject":999,"count":7}],"More":{}}})",
                  1, 0, 7}));

TEST(ProfileFormat, MissingKeysKeepTheValuesOfANewRecord) {
  // The empty "PlayerData" has to be there: its fields may be missing, but the object itself may
  // not, as the refusals below show.
  auto read = ProfileCodec::FromJsonText(R"({"PlayerData":{}})");
  ASSERT_TRUE(read.data.has_value()) << read.error;
  EXPECT_EQ(*read.data, GameData::WithNewPlayer());
}

// Stars and an owed reward are written only when there are some, so every
// other profile keeps the bytes earlier versions wrote; they read back as written.
TEST(ProfileFormat, StarsAndAnOwedRewardAreWrittenWhenThereAreSome) {
  GameData data = GameData::WithNewPlayer();
  data.PlayerData->LevelStars = "/B";
  data.PlayerData->LevelStarsFrom = 3;
  data.PlayerData->RewardOwed = 15;
  const std::string text = ProfileCodec::ToJsonText(data);
  // The three keys come after "ObjectPlayer", and the closing brace shows that they are the last
  // ones in "PlayerData".
  const std::string tail = R"("LevelStars":"/B","LevelStarsFrom":3,"RewardOwed":15})";
  EXPECT_NE(text.find(R"("ObjectPlayer":[{"TypeObject":0,"count":10}],)" + tail), std::string::npos) << text;
  auto back = ProfileCodec::Decode(ProfileCodec::Encode(data));
  ASSERT_TRUE(back.data.has_value()) << back.error;
  EXPECT_EQ(*back.data, data);
}

// A text that must not load and a part of the reason, which names the field by its path.
struct Refused {
  const char* json;
  const char* reason;
};

class ProfileRefusesWrongTypes : public ::testing::TestWithParam<Refused> {};

TEST_P(ProfileRefusesWrongTypes, ReportsWhy) {
  auto read = ProfileCodec::FromJsonText(GetParam().json);
  EXPECT_FALSE(read.data.has_value());
  EXPECT_NE(read.error.find(GetParam().reason), std::string::npos) << read.error;
}

// Type and range are told apart: 1.5 is no integer, while 1e300 is whole but out of range. The
// limits are tested one step beyond, with 2147483648 for 32 bits and 9223372036854775808 for 64,
// and 1e39 exceeds the largest float of about 3.4e38. No wrong type is converted: 0 does not pass
// for false, nor "10" for 10.
INSTANTIATE_TEST_SUITE_P(
    Types, ProfileRefusesWrongTypes,
    ::testing::Values(
        Refused{R"({"PlayerData":{"Money":"lots"}})", "PlayerData.Money must be an integer"},
        Refused{R"({"PlayerData":{"Money":1.5}})", "PlayerData.Money must be an integer"},
        Refused{R"({"PlayerData":{"Money":9223372036854775808}})", "PlayerData.Money is out of range"},
        Refused{R"({"PlayerData":{"Money":1e300}})", "PlayerData.Money is out of range"},
        Refused{R"({"PlayerData":{"IdLastLevel":2147483648}})", "PlayerData.IdLastLevel is out of range"},
        Refused{R"({"PlayerData":{"adsDisabled":0}})", "PlayerData.adsDisabled must be true or false"},
        Refused{R"({"PlayerData":{"NickName":5}})", "PlayerData.NickName must be a string"},
        Refused{R"({"PlayerData":{"ObjectPlayer":{}}})", "PlayerData.ObjectPlayer must be an array"},
        Refused{R"({"PlayerData":{"ObjectPlayer":[5]}})", "PlayerData.ObjectPlayer[0] must be an object"},
        Refused{R"({"PlayerData":{"ObjectPlayer":[{"TypeObject":0,"count":"10"}]}})",
                "PlayerData.ObjectPlayer[0].count must be an integer"},
        Refused{R"({"Vibration":1,"PlayerData":{}})", "Vibration must be true or false"},
        Refused{R"({"SoundValue":"1","PlayerData":{}})", "SoundValue must be a number"},
        Refused{R"({"MusicValue":1e39,"PlayerData":{}})", "MusicValue is out of range"},
        Refused{R"({"TypeLanguage":"EN","PlayerData":{}})", "TypeLanguage must be an integer"},
        Refused{R"({"PlayerData":null})", "PlayerData must be an object"},
        Refused{R"({"Version":"1.0"})", "PlayerData is missing"},
        Refused{R"([1,2])", "must be a JSON object"},
        Refused{R"({"PlayerData":{})", "not JSON"},
        Refused{R"({"PlayerData":{"LevelStars":3}})", "PlayerData.LevelStars must be a string"},
        Refused{R"({"PlayerData":{"RewardOwed":"15"}})", "PlayerData.RewardOwed must be an integer"}));

}  // namespace
}  // namespace kelvano
