// Every loader of outside or authored JSON meets the same hostile values: a
// number too large for a double, nesting far deeper than any of our files,
// and an integer beyond the signed 64-bit range. Each must take its own
// malformed-file path with one line naming the file, and never throw, crash
// or wrap the number into a small one.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "ads/AdsSettings.h"
#include "core/RuntimeConsoleConfig.h"
#include "game/LevelAssets.h"
#include "platform/PlayerPrefs.h"
#include "platform/services/DesktopAdsSdk.h"
#include "platform/services/DesktopNotificationService.h"
#include "profile/DefaultProfile.h"
#include "profile/ObjectConfig.h"
#include "profile/ProfileCodec.h"
#include "profile/ProfileStorage.h"
#include "profile/ProfileTestSupport.h"
#include "shop/ShopConfig.h"
#include "util/Base64.h"

namespace {

using kelvano::testing::ReadBytes;
using kelvano::testing::TempDir;
using kelvano::testing::WriteBytes;

const std::string kAssets = KELVANO_SOURCE_DIR "/assets/";

// What a loader made of a text: whether it took it as good.
using Run = std::function<bool(const std::string& text, const std::string& name)>;

struct Loader {
  const char* what;
  std::function<std::string()> good;  // a document the loader takes
  const char* pointer;                // the field that gets the bad value
  Run run;
  bool bounded = true;                // refuses a whole number far beyond any sane value
};

kelvano::TextSource OneFile(const std::string& name, const std::string& text) {
  return [name, text](const std::string& asked) -> std::optional<std::string> {
    if (asked == name) return text;
    return std::nullopt;
  };
}

const kelvano::FigureSet& Figures() {
  static const kelvano::FigureSet figures = *kelvano::LoadFigureSet(kAssets + "figures.json", kelvano::FileTextSource());
  return figures;
}

std::string Shipped(const std::string& file) { return ReadBytes(kAssets + file); }

std::string GoodProfile() {
  kelvano::GameData data;
  data.PlayerData.emplace();
  return kelvano::ProfileCodec::ToJsonText(data);
}

std::string GoodNotifications() {
  return R"({"channels": [{"id": "lanternfoxplay", "name": "Default Channel", "description": "", "importance": 4,
             "showBadge": true}],
             "scheduled": [{"id": 1, "channel": "lanternfoxplay", "title": "t", "text": "x", "smallIcon": "",
             "largeIcon": "", "number": 1, "autoCancel": true, "fireTime": "2030-01-02T03:04:05Z",
             "repeatSeconds": 0}]})";
}

// Files the loader reads from the data folder, in a fresh folder per run.
bool ProfileRun(const std::string& text, const std::string&) {
  TempDir dir;
  kelvano::ProfileStorage storage(dir.File("MainProfile.json"));
  WriteBytes(storage.Path(), kelvano::Base64::Encode(text));
  return storage.Load().data.has_value();
}

bool PrefsRun(const std::string& text, const std::string&) {
  TempDir dir;
  testing_support::TestWorld world;
  engine::Application::SetPersistentDataPath(dir.Path());
  WriteBytes(engine::PlayerPrefs::FilePath(), text);
  return engine::PlayerPrefs::HasKey("language");
}

bool NotificationsRun(const std::string& text, const std::string&) {
  TempDir dir;
  WriteBytes(dir.File(engine::DesktopNotificationService::kFileName), text);
  engine::DesktopNotificationService service(dir.Path());
  return !service.Planned().empty();
}

// The good document with `bad` written verbatim at `pointer`.
std::string WithValue(const std::string& good, const char* pointer, const std::string& bad) {
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(good);
  const std::string marker = "@@bad-value@@";
  doc[nlohmann::ordered_json::json_pointer(pointer)] = marker;
  std::string text = doc.dump();
  text.replace(text.find('"' + marker + '"'), marker.size() + 2, bad);
  return text;
}

// Files of the data folder, written by the game; the rest are authored assets.
const std::set<std::string> kDataFiles = {"profile", "stored preferences", "notification records"};

const Loader kLoaders[] = {
    {"profile", GoodProfile, "/PlayerData/Money", ProfileRun},
    {"stored preferences", [] { return std::string(R"({"language": 1, "FirstSession": 1})"); }, "/language", PrefsRun},
    {"notification records", GoodNotifications, "/scheduled/0/id", NotificationsRun},
    {"level", [] { return Shipped("levels/hand_ice_cream.json"); }, "/_reward",
     [](const std::string& text, const std::string& name) {
       return kelvano::LoadLevelData(name, 0, Figures(), OneFile(name, text)).has_value();
     }},
    {"figures", [] { return Shipped("figures.json"); }, "/_figures/0/_default/0/PositionsList/0/0",
     [](const std::string& text, const std::string& name) {
       return kelvano::LoadFigureSet(name, OneFile(name, text)).has_value();
     }},
    {"play scene", [] { return Shipped("play_scene.json"); }, "/_row",
     [](const std::string& text, const std::string& name) {
       return kelvano::LoadPlayScene(name, OneFile(name, text)).has_value();
     }},
    {"level list", [] { return Shipped("levels/levels.json"); }, "/_minRandom",
     [](const std::string& text, const std::string& name) {
       return kelvano::LoadLevelList(name, OneFile(name, text)).has_value();
     }},
    {"catalogue", [] { return Shipped("ObjectConfig.json"); }, "/_objectData/0/_costMoney",
     [](const std::string& text, const std::string& name) {
       return kelvano::ObjectConfig::Parse(text, name).has_value();
     }},
    {"catalogue identity", [] { return Shipped("ObjectConfig.json"); }, "/_objectData/0/_typeObject",
     [](const std::string& text, const std::string& name) {
       return kelvano::ObjectConfig::Parse(text, name).has_value();
     }},
    {"default profile", [] { return Shipped("DefaultProfile.json"); }, "/CountObjEditor",
     [](const std::string& text, const std::string& name) {
       return kelvano::DefaultProfile::Parse(text, name).has_value();
     }},
    {"shop config", [] { return Shipped("ShopConfig.json"); }, "/_costUnlock",
     [](const std::string& text, const std::string& name) {
       return kelvano::ShopConfig::Parse(text, name).has_value();
     }},
    {"runtime config", [] { return Shipped("RuntimeConsoleConfig.json"); }, "/DisableAds",
     [](const std::string& text, const std::string& name) {
       return kelvano::RuntimeConsoleConfig::Parse(text, name).has_value();
     }},
    // These two fall back to their defaults; a default is what "refused" looks like.
    {"ads settings", [] { return WithValue(Shipped("AdsConfig.json"), "/timeBetweenAds", "45"); }, "/timeBetweenAds",
     [](const std::string& text, const std::string& name) {
       return kelvano::AdsSettings::Parse(text, name).timeBetweenAds == 45.0f;
     },
     false},
    {"desktop ads", [] { return std::string(R"({"desktop": {"loadDelaySeconds": 0.25}})"); },
     "/desktop/loadDelaySeconds",
     [](const std::string& text, const std::string& name) {
       return engine::DesktopAdsConfig::Parse(text, name).loadDelaySeconds == 0.25f;
     }},
};

struct BadValue {
  const char* what;
  std::string text;
  bool outOfAnyRange;  // only a loader with bounds refuses it
};

const BadValue kBadValues[] = {
    {"a number too large for a double", "1e400", false},
    {"a negative number too large for a double", "-1e400", false},
    {"nesting a hundred thousand deep", std::string(100000, '[') + std::string(100000, ']'), false},
    {"an integer beyond the signed 64-bit range", "18446744073709551615", true},
};

TEST(LoaderInputs, EveryLoaderTakesTheGoodDocument) {
  for (const Loader& loader : kLoaders) {
    SCOPED_TRACE(loader.what);
    engine::LogCapture log;
    EXPECT_TRUE(loader.run(loader.good(), "good.json"));
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
  }
}

TEST(LoaderInputs, EveryLoaderRefusesHostileValuesWithOneLine) {
  for (const Loader& loader : kLoaders) {
    for (const BadValue& bad : kBadValues) {
      if (bad.outOfAnyRange && !loader.bounded) continue;
      SCOPED_TRACE(std::string(loader.what) + " with " + bad.what);
      const std::string text = WithValue(loader.good(), loader.pointer, bad.text);
      engine::LogCapture log;
      bool took = true;
      EXPECT_NO_THROW(took = loader.run(text, "bad.json"));
      EXPECT_FALSE(took);
      EXPECT_EQ(log.Lines().size(), 1u);
      if (log.Lines().empty()) continue;
      const std::string& line = log.Lines()[0].text;
      EXPECT_LT(line.size(), 400u) << line.substr(0, 400);
      // The line names the file: the name given, or the path in the data folder.
      EXPECT_TRUE(line.find("bad.json") != std::string::npos || line.find(".json\"") != std::string::npos) << line;
      // Every authored asset is reported in the one form a log is searched for.
      if (!kDataFiles.contains(loader.what)) {
        EXPECT_TRUE(line.starts_with("Malformed asset \"bad.json\": ")) << line;
      }
    }
  }
}

}  // namespace
