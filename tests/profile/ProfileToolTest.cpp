// The profile tool as the testers run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

#include "profile/DefaultProfile.h"
#include "profile/ProfileCodec.h"
#include "profile/ProfileTestSupport.h"

namespace kelvano {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

struct ToolRun {
  // The exit code, or -1 when the command could not be started or did not exit normally.
  int status;
  std::string out;
};

// Runs the built tool through a shell and collects its standard output; error output is dropped.
// `args` is pasted into the command line as it is, so paths have to go through Quoted().
ToolRun Tool(const std::string& args) {
  const std::string command = std::string(KELVANO_BINARY_DIR) + "/tools/profile " + args + " 2>/dev/null";
  ToolRun run{-1, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.out.append(buffer, n);
  // pclose() waits for the command and returns a wait status, not an exit code, which is why it is
  // unpacked below. A missing binary shows as the shell's 127.
  int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Keeps spaces and shell characters literal. The path itself must not contain a single quote.
std::string Quoted(const std::string& path) { return "'" + path + "'"; }

TEST(ProfileTool, DecodeThenEncodeGivesTheSameFile) {
  testing::TempDir dir;
  GameData data = GameData::WithNewPlayer();
  data.PlayerData->Money = 4200;
  // Multi-byte UTF-8, so the round trip covers text beyond ASCII.
  data.PlayerData->NickName = "\xd0\x9a\xd0\xbe\xd1\x82";
  data.SoundValue = 0.0f;
  const std::string profile = dir.File("MainProfile.json");
  WriteBytes(profile, ProfileCodec::Encode(data));

  ToolRun decoded = Tool("decode " + Quoted(profile));
  ASSERT_EQ(decoded.status, 0);
  EXPECT_EQ(decoded.out, ProfileCodec::ToJson(data).dump(2) + "\n");

  WriteBytes(dir.File("edited.json"), decoded.out);
  ASSERT_EQ(Tool("encode " + Quoted(dir.File("edited.json")) + " -o " + Quoted(dir.File("out.json"))).status, 0);
  EXPECT_EQ(ReadBytes(dir.File("out.json")), ReadBytes(profile));
  // Without -o the encoded profile goes to standard output, with no newline added, or the bytes
  // would differ from the file.
  EXPECT_EQ(Tool("encode " + Quoted(dir.File("edited.json"))).out, ReadBytes(profile));
}

TEST(ProfileTool, EncodeWritesTheCanonicalFormUnlessRaw) {
  testing::TempDir dir;
  WriteBytes(dir.File("in.json"), R"({ "PlayerData": { "Money": 5 }, "SoundValue": 1 })");
  // Compared by decoding and not as text, so the check does not depend on which other fields the
  // canonical form writes.
  auto canonical = ProfileCodec::Decode(Tool("encode " + Quoted(dir.File("in.json"))).out);
  ASSERT_TRUE(canonical.data.has_value());
  EXPECT_EQ(canonical.data->PlayerData->Money, 5);
  EXPECT_EQ(Tool("encode --raw " + Quoted(dir.File("in.json"))).out, "eyJQbGF5ZXJEYXRhIjp7Ik1vbmV5Ijo1fSwiU291bmRWYWx1ZSI6MX0=");

  WriteBytes(dir.File("bad.json"), R"({"PlayerData":{"Money":"5"}})");
  EXPECT_EQ(Tool("encode " + Quoted(dir.File("bad.json"))).status, 1);
  // This file was never created: input that cannot be read gives status 1, while a file that is
  // read but holds a refused profile gives 2, as below.
  ToolRun refused = Tool("decode " + Quoted(dir.File("nothing")));
  EXPECT_EQ(refused.status, 1);
  WriteBytes(dir.File("wrong.b64"), "eyJQbGF5ZXJEYXRhIjp7Ik1vbmV5IjoiNSJ9fQ==");  // Money as a string
  EXPECT_EQ(Tool("decode " + Quoted(dir.File("wrong.b64"))).status, 2);
}

TEST(ProfileTool, SaveAndDeleteSaveInADataFolder) {
  testing::TempDir dir;
  ASSERT_EQ(Tool("save --data-dir " + Quoted(dir.Path())).status, 0);
  auto saved = ProfileCodec::Decode(ReadBytes(dir.File("MainProfile.json")));
  ASSERT_TRUE(saved.data.has_value());
  EXPECT_EQ(*saved.data, GameData::WithNewPlayer());
  // Saving over an existing profile has to succeed too. Whatever both saves left must then be gone
  // after delete-save.
  ASSERT_EQ(Tool("save --data-dir " + Quoted(dir.Path())).status, 0);

  WriteBytes(dir.File("prefs.json"), R"({"FirstSession":1,"PrivacyPolicyAccepted":1})");
  ASSERT_EQ(Tool("delete-save --data-dir " + Quoted(dir.Path())).status, 0);
  // Kinds() lists names it does not recognise as they are, so this is the whole folder: no
  // profile, backup or corrupt file, only the preferences and their own backup.
  EXPECT_EQ(testing::Kinds(dir.Path(), "MainProfile.json"), "prefs.json,prefs.json.bak");
  // Deleting the save drops FirstSession but keeps the accepted privacy policy.
  EXPECT_EQ(ReadBytes(dir.File("prefs.json")), R"({"PrivacyPolicyAccepted":1})");
}

TEST(ProfileTool, AddAllObjectFillsTheDefaultProfileFromTheCatalogue) {
  testing::TempDir assets;
  // The command rewrites the default profile in place, so it works on copies and the source tree
  // stays unchanged.
  std::filesystem::copy_file(KELVANO_SOURCE_DIR "/assets/DefaultProfile.json", assets.File("DefaultProfile.json"));
  std::filesystem::copy_file(KELVANO_SOURCE_DIR "/assets/ObjectConfig.json", assets.File("ObjectConfig.json"));
  ASSERT_EQ(Tool("add-all-object --count 3 --assets " + Quoted(assets.Path())).status, 0);

  testing::QuietLog log;
  auto profile = DefaultProfile::Parse(ReadBytes(assets.File("DefaultProfile.json")), "DefaultProfile.json");
  ASSERT_TRUE(profile.has_value());
  EXPECT_EQ(profile->CountObjEditor, 3);
  EXPECT_EQ(profile->objectConfigAsset, "ObjectConfig.json");
  const auto& objects = profile->profileData.PlayerData->ObjectPlayer;
  // Stops the test on a mismatch, because the loop indexes both lists with the same counter and
  // expects the same order.
  ASSERT_EQ(objects.size(), kTypeObjectNames.size());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(objects[i].TypeObject, kTypeObjectNames[i].first);
    EXPECT_EQ(objects[i].count, 3);
  }
  // A negative count is refused with status 1.
  EXPECT_EQ(Tool("add-all-object --count -1 --assets " + Quoted(assets.Path())).status, 1);
}

}  // namespace
}  // namespace kelvano
