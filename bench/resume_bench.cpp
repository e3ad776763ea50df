// The level in play kept for a resume: the record's text both ways, and one
// durable write as a landing or a pop batch makes it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "game/SavedLevel.h"
#include "platform/Application.h"

namespace {

using kelvano::SavedLevel;

// As large as a play of the shipped levels gets: 16 copies of 4 bubbles, half popped.
SavedLevel LargePlay() {
  SavedLevel s;
  s.level = 41;
  s.slot = 18;
  s.print = "0123456789abcdef";
  s.attempts = 2;
  s.attemptCounted = true;
  for (int i = 0; i < 16; ++i)
    s.landed.push_back({{kelvano::AngelTypeEnum::Angel90, {static_cast<float>(i % 8), static_cast<float>(i / 8), 0},
                         {1, 0, 0}},
                        {1, 1, 0, 2}});
  return s;
}

void BM_EncodeSavedLevel(benchmark::State& state) {
  const SavedLevel play = LargePlay();
  for (auto _ : state) benchmark::DoNotOptimize(kelvano::EncodeSavedLevel(play));
  state.SetLabel(std::to_string(kelvano::EncodeSavedLevel(play).size()) + " bytes");
}
BENCHMARK(BM_EncodeSavedLevel)->Unit(benchmark::kMicrosecond);

void BM_DecodeSavedLevel(benchmark::State& state) {
  const std::string text = kelvano::EncodeSavedLevel(LargePlay());
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(kelvano::DecodeSavedLevel(text, error));
}
BENCHMARK(BM_DecodeSavedLevel)->Unit(benchmark::kMicrosecond);

// Temporary file, write, fsync, rename, folder fsync.
void BM_DurableSavedLevelWrite(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("kelvano-bench-resume-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  engine::Application::SetPersistentDataPath(dir.string());
  SavedLevel play = LargePlay();
  for (auto _ : state) {
    ++play.attempts;
    if (!kelvano::SavedLevelFile::Write(play)) state.SkipWithError("write failed");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DurableSavedLevelWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
