// The stored progress as a start finds it: the preferences and the profile
// together. The input is the preferences file, then a zero byte, then the JSON
// inside the profile's Base64 (without a zero byte, both get the whole input).
// Whatever they hold, a start must give stars of 0 to 3 and attempts of 0 or
// more, wear a skin the player owns, pay no owed reward twice, and a purchase
// and a win must reach the disk.
#include <algorithm>
#include <cstring>

#include "fuzz/FuzzSupport.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "profile/DataManager.h"
#include "profile/LevelCounter.h"
#include "profile/LevelProgress.h"
#include "profile/LevelStars.h"
#include "profile/ProfileCodec.h"
#include "shop/SkinCollection.h"
#include "util/Base64.h"

namespace {

const std::string kProfilePath = std::string(fuzzing::kDataFolder) + "/MainProfile.json";

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

// One run of the program on the data folder in memory, up to the store's first frame.
struct Run {
  Run() : engine(Options()) {
    engine::Log::SetEcho(false);
    engine::Log::SetEnabled(false);
    engine::Assets::SetRoot(KELVANO_SOURCE_ASSETS);
    engine::Application::SetPersistentDataPath(fuzzing::kDataFolder);
    static const kelvano::DefaultProfile shipped = *kelvano::DefaultProfile::Load();
    data = &kelvano::DataManager::Instance();
    data->Init("MainProfile", false, shipped, "EN");
    engine.Step(1.0f / 60.0f);
  }
  static engine::EngineOptions Options() {
    engine::EngineOptions options;
    options.headless = true;
    options.render = false;
    return options;
  }
  engine::Engine engine;
  kelvano::DataManager* data = nullptr;
};

kelvano::PlayerData OnDisk(const fuzzing::MemoryFileSystem& fs) {
  auto it = fs.files.find(kProfilePath);
  Check(it != fs.files.end());
  kelvano::ProfileReadResult read = kelvano::ProfileCodec::Decode(it->second);
  Check(read.data && read.data->PlayerData);
  return *read.data->PlayerData;
}

int StoredCount(const kelvano::PlayerData& player, kelvano::TypeObjectEnum type) {
  for (const kelvano::ObjectPlayer& o : player.ObjectPlayer)
    if (o.TypeObject == type) return o.count;
  return 0;
}

// Stars and attempts of the levels a stored profile can point at.
void CheckLevels(kelvano::DataManager& data) {
  const std::int64_t counter = data.LastLevel();
  const std::int64_t from = data.PlayerData().LevelStarsFrom;
  for (std::int64_t base : {std::int64_t{0}, counter - 3, from - 3, from + 3 * kelvano::LevelStars::kMaxLevels - 6})
    for (std::int64_t level = base; level < base + 8; ++level) {
      if (level < 0 || level > INT32_MAX) continue;
      const int stars = kelvano::LevelProgress::BestStars(static_cast<int>(level));
      Check(stars >= 0 && stars <= kelvano::LevelStars::kMaxStars);
      Check(kelvano::LevelProgress::Attempts(static_cast<int>(level)) >= 0);
    }
  Check(data.PlayerData().LevelStars.size() <= static_cast<std::size_t>(kelvano::LevelStars::kMaxChars));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  fuzzing::Init();
  const std::string input = fuzzing::Bytes(bytes, size);
  const std::size_t split = input.find('\0');
  fuzzing::MemoryFileSystem fs;
  fs.files[std::string(fuzzing::kDataFolder) + "/" + engine::PlayerPrefs::kFileName] = input.substr(0, split);
  fs.files[kProfilePath] = kelvano::Base64::Encode(split == std::string::npos ? input : input.substr(split + 1));

  const kelvano::PopitSkin* bought = nullptr;
  {
    Run run;
    kelvano::DataManager& data = *run.data;
    CheckLevels(data);
    Check(kelvano::SkinCollection::IsOwned(kelvano::SkinCollection::Selected()));
    Check(data.RewardOwed() == 0);
    Check(OnDisk(fs).RewardOwed == 0);
    Check(kelvano::LevelProgress::Instance().CountAttempt() >= 1);

    // A purchase of the first skin still locked, worn at once.
    std::vector<const kelvano::PopitSkin*> locked = kelvano::SkinCollection::Locked();
    if (!locked.empty()) {
      bought = locked.front();
      kelvano::SkinCollection::Own(*bought);
      Check(kelvano::SkinCollection::Select(*bought));
      Check(StoredCount(OnDisk(fs), bought->_typeObject) > 0);
    }

    // A win, written whole.
    const std::int32_t level = data.LastLevel();
    const int best = data.RecordWin(level, 2, true, 15);
    Check(best >= 2 && best <= kelvano::LevelStars::kMaxStars);
    const kelvano::PlayerData disk = OnDisk(fs);
    Check(disk.IdLastLevel == data.LastLevel());
    // The last playable counter is replayed (it has no next one), and a counter
    // stored above it is never lowered.
    Check(disk.IdLastLevel == std::max(level, kelvano::LevelCounter::Next(level)));
    Check(disk.RewardOwed == 15 || data.LastLevel() == level);
  }
  {
    // The next start: the purchase and the skin are there, the reward paid once.
    Run run;
    kelvano::DataManager& data = *run.data;
    CheckLevels(data);
    Check(data.RewardOwed() == 0);
    if (bought) {
      Check(kelvano::SkinCollection::IsOwned(*bought));
      Check(&kelvano::SkinCollection::Selected() == bought);
    }
    Check(kelvano::SkinCollection::IsOwned(kelvano::SkinCollection::Selected()));
  }
  return 0;
}
