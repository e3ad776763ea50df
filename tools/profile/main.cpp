// Profile tool for the people who make and test the game: look into a profile
// file, write one by hand, and the authoring commands of the profile store.
//
//   profile decode FILE                 print the profile as readable JSON
//   profile encode JSON_FILE [-o OUT]   turn JSON back into a profile file
//   profile save [--data-dir DIR]       write the default profile as the player's profile
//   profile delete-save [--data-dir DIR]  forget "FirstSession" and delete the profile
//   profile add-all-object [--count N]  give the default profile every catalogue object
//
// Exit status: 0 done, 1 failed, 2 (decode) the file decodes but the game
// would refuse it.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/AtomicFile.h"
#include "platform/PlayerPrefs.h"
#include "profile/DefaultProfile.h"
#include "profile/ProfileCodec.h"
#include "platform/JsonRead.h"
#include "profile/ProfileStorage.h"
#include "util/Base64.h"

namespace {

using kelvano::ProfileCodec;
using Json = nlohmann::ordered_json;

// Returns the whole file, or prints the reason and returns nothing, so callers only have to turn
// an empty result into exit status 1. A missing file gets its own wording; other failures show the
// reader's error text.
std::optional<std::string> ReadWhole(const std::string& path) {
  auto r = engine::AtomicFile::Read(path);
  if (r.status == engine::FileSystem::ReadStatus::Ok) return r.data;
  std::cerr << "Cannot read " << path << ": "
            << (r.status == engine::FileSystem::ReadStatus::Missing ? "no such file" : r.error) << "\n";
  return std::nullopt;
}

// Undoes the layers of a profile file in order: Base64, then JSON, then the game's own check. A
// failure in the first two returns 1, and a profile that parses but is refused returns 2.
int Decode(const std::string& file) {
  auto text = ReadWhole(file);
  if (!text) return 1;
  auto plain = kelvano::Base64::Decode(*text);
  if (!plain) {
    std::cerr << file << " is not Base64\n";
    return 1;
  }
  std::string problem;
  std::optional<Json> parsed = engine::ParseJson<Json>(*plain, problem);
  if (!parsed) {
    // The decoded text is printed as well, so a damaged profile can still be inspected by eye.
    std::cerr << file << " does not hold JSON (" << problem << "); the decoded text is:\n" << *plain << "\n";
    return 1;
  }
  const Json& json = *parsed;
  // Printing comes before the game's check so that a refused profile is shown too. The replace
  // handler puts a substitute character in place of invalid UTF-8, where the default handler would
  // throw.
  std::cout << json.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
  auto check = ProfileCodec::FromJson(json);
  if (!check.data) {
    std::cerr << "The game would refuse this profile: " << check.error << "\n";
    return 2;
  }
  return 0;
}

// By default the JSON is read into profile data and encoded from that, so only a profile the game
// can load gets through. With raw the parsed JSON is encoded directly, and it only has to be valid
// JSON.
int Encode(const std::string& jsonFile, const std::string& out, bool raw) {
  auto text = ReadWhole(jsonFile);
  if (!text) return 1;
  std::string problem;
  std::optional<Json> parsed = engine::ParseJson<Json>(*text, problem);
  if (!parsed) {
    std::cerr << jsonFile << " is not JSON: " << problem << "\n";
    return 1;
  }
  const Json& json = *parsed;
  std::string encoded;
  if (raw) {
    // An indent of -1 writes everything on one line, and ordered_json keeps the keys in the order
    // of the input.
    encoded = kelvano::Base64::Encode(json.dump(-1, ' ', false, Json::error_handler_t::replace));
  } else {
    auto read = ProfileCodec::FromJson(json);
    if (!read.data) {
      std::cerr << jsonFile << " is not a profile the game can load: " << read.error
                << " (use --raw to encode it as it is)\n";
      return 1;
    }
    encoded = ProfileCodec::Encode(*read.data);
  }
  if (out.empty()) {
    // A newline is added only on a terminal; in a pipe or redirected file the output is exactly
    // the encoded text.
    std::cout << encoded;
    if (::isatty(STDOUT_FILENO)) std::cout << "\n";
    return 0;
  }
  return engine::AtomicFile::Write(out, encoded) ? 0 : 1;
}

// An empty dir means the option was not given, and the default folder stays. main calls this
// before Save and DeleteSave, so the folder is set by the time they create their storage.
void UseDataDir(const std::string& dir) {
  if (!dir.empty()) engine::Application::SetPersistentDataPath(dir);
}

// Only the profileData part of the default profile goes into the player's file, not editor
// settings such as CountObjEditor.
int Save(const std::string& profileName) {
  auto profile = kelvano::DefaultProfile::Load();
  if (!profile) return 1;
  auto storage = kelvano::ProfileStorage::ForProfile(profileName);
  if (!storage.Save(profile->profileData)) return 1;
  std::cout << "Wrote the default profile to " << storage.Path() << "\n";
  return 0;
}

// The preference goes first, so if deleting the file then fails, "FirstSession" is already
// forgotten although the command returns 1.
int DeleteSave(const std::string& profileName) {
  if (engine::PlayerPrefs::HasKey("FirstSession")) engine::PlayerPrefs::DeleteKey("FirstSession");
  auto storage = kelvano::ProfileStorage::ForProfile(profileName);
  if (!storage.Delete()) return 1;
  std::cout << "Deleted " << storage.Path() << " and \"FirstSession\"\n";
  return 0;
}

// Loads the default profile, fills it from its catalogue and writes it back over the same asset.
// The catalogue and count are checked before anything is changed, so a bad value leaves the file
// as it was.
int AddAllObject(std::optional<int> count) {
  auto profile = kelvano::DefaultProfile::Load();
  if (!profile) return 1;
  // A count from the command line takes precedence over the one stored in the asset.
  if (count) profile->CountObjEditor = *count;
  if (!profile->_ObjectConfigEditor) {
    std::cerr << kelvano::DefaultProfile::kAssetName << " names no usable catalogue in _ObjectConfigEditor\n";
    return 1;
  }
  if (profile->CountObjEditor < 0) {
    std::cerr << "CountObjEditor is " << profile->CountObjEditor << "; it must be 0 or more\n";
    return 1;
  }
  profile->AddAllObject();
  const std::string path = engine::Assets::PathOf(kelvano::DefaultProfile::kAssetName);
  if (!engine::AtomicFile::Write(path, profile->ToJson().dump(2) + "\n")) return 1;
  std::cout << "The default profile now owns " << profile->profileData.PlayerData->ObjectPlayer.size()
            << " objects, " << profile->CountObjEditor << " of each (" << path << ")\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Reads, writes and prepares Kelvano player profiles"};
  // Exactly one command must be given, so the options below can share variables without two
  // commands competing for them.
  app.require_subcommand(1);

  // The parser keeps references to these variables and fills them during parsing, so they have to
  // outlive it. file serves both decode and encode.
  std::string file, out, dataDir, profileName = "MainProfile";
  // The authoring commands edit the assets in the source tree, not the build copy.
  std::string assetsDir = KELVANO_SOURCE_ASSETS;
  bool raw = false;
  std::optional<int> count;

  auto* decode = app.add_subcommand("decode", "Print a profile file as readable JSON");
  decode->add_option("FILE", file, "Profile file (Base64)")->required();

  auto* encode = app.add_subcommand("encode", "Turn a JSON profile into a profile file");
  encode->add_option("JSON_FILE", file, "Profile as JSON")->required();
  encode->add_option("-o,--output", out, "Write here instead of standard output");
  encode->add_flag("--raw", raw, "Encode the JSON as it is, without checking or reordering it");

  auto* save = app.add_subcommand("save", "Write the default profile as the player's profile");
  auto* deleteSave = app.add_subcommand("delete-save", "Delete the \"FirstSession\" preference and the profile file");
  // Both commands work on the player's file and need the same folder and name options. Only save
  // also takes an assets folder, since deleting reads no default profile.
  for (auto* sub : {save, deleteSave}) {
    sub->add_option("--data-dir", dataDir, "Persistent data folder (default: the game's)");
    sub->add_option("--profile-name", profileName, "Profile file name without \".json\"")->capture_default_str();
  }
  save->add_option("--assets", assetsDir, "Assets folder")->capture_default_str();

  auto* addAll = app.add_subcommand("add-all-object", "Give DefaultProfile.json one entry per catalogue object");
  // Without this option count stays empty, which differs from an explicit 0 and leaves the asset's
  // own number in force.
  addAll->add_option("--count", count, "Count of each object (default: the asset's CountObjEditor)");
  addAll->add_option("--assets", assetsDir, "Assets folder to edit")->capture_default_str();

  // On a parse error or a help request this macro returns from main, so nothing below it runs.
  CLI11_PARSE(app, argc, argv);
  // The root must be set before a command runs, because save and add-all-object load the default
  // profile from it.
  engine::Assets::SetRoot(assetsDir);

  // A subcommand tests true when it was named on the command line.
  if (*decode) return Decode(file);
  if (*encode) return Encode(file, out, raw);
  if (*save) {
    UseDataDir(dataDir);
    return Save(profileName);
  }
  if (*deleteSave) {
    UseDataDir(dataDir);
    return DeleteSave(profileName);
  }
  if (*addAll) return AddAllObject(count);
  return 1;
}
