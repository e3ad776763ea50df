// The profile file: encoding (JSON then Base64, no disk) and one whole durable
// save with its flushes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Log.h"
#include "profile/DefaultProfile.h"
#include "profile/ProfileCodec.h"
#include "profile/ProfileStorage.h"

namespace {

using kelvano::DefaultProfile;
using kelvano::GameData;
using kelvano::ProfileCodec;

GameData ShippedDefault(bool everyObject) {
  engine::Log::SetEcho(false);
  auto profile = DefaultProfile::Load();
  engine::Log::SetEcho(true);
  if (!profile) return GameData::WithNewPlayer();
  if (everyObject) profile->AddAllObject();
  return profile->profileData;
}

// arg 0: the shipped default profile; 1: the same owning every catalogue object.
void BM_EncodeDefaultProfile(benchmark::State& state) {
  const GameData data = ShippedDefault(state.range(0) == 1);
  for (auto _ : state) benchmark::DoNotOptimize(ProfileCodec::Encode(data));
  state.SetLabel(std::to_string(ProfileCodec::Encode(data).size()) + " bytes");
}
BENCHMARK(BM_EncodeDefaultProfile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DecodeProfile(benchmark::State& state) {
  const std::string file = ProfileCodec::Encode(ShippedDefault(state.range(0) == 1));
  for (auto _ : state) benchmark::DoNotOptimize(ProfileCodec::Decode(file));
}
BENCHMARK(BM_DecodeProfile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Temporary file, write, fsync, backup link, rename, folder fsync; plus the
// check that the file being replaced is good enough to become the backup.
void BM_DurableSave(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("kelvano-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  kelvano::ProfileStorage storage((dir / "MainProfile.json").string());
  GameData data = ShippedDefault(false);
  for (auto _ : state) {
    ++data.PlayerData->Money;
    if (!storage.Save(data)) state.SkipWithError("save failed");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DurableSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
