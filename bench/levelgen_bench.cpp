// The level generator and the checker: a daily puzzle makes its level on the
// phone from an 8 x 16 picture (target: median 50 ms), a player's drawing
// becomes its level the same way, and the test command proves every shipped
// level (target: 10 s for the whole list).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game/DailyPuzzle.h"
#include "game/LevelCheck.h"
#include "game/LevelGen.h"
#include "platform/Engine.h"
#include "game/PlayerLevelCode.h"
#include "platform/Log.h"

namespace {

using namespace kelvano;

const std::string kGenAssetsDir = KELVANO_SOURCE_ASSETS;

// A full board in blocks of four colours with an accent in four of them, the
// largest picture there is.
const char* const kFullBoardPicture =
    "name Full board\ncolour r E23B4E\ncolour b 3D7BFF\ncolour g 34C759\ncolour y FFD23F\n"
    "rrrrbbbb\nrrrrbbbb\nrrgrbbbb\nrrrrbbbb\nggggyyyy\nggggyyyy\nggggyyry\nggggyyyy\n"
    "rrrrbbbb\nrrrrbybb\nrrrrbbbb\nrrrrbbbb\nggggyyyy\ngbggyyyy\nggggyyyy\nggggyyyy\n";

struct GenContent {
  FigureSet figures;
  PlaySceneData scene;
};

const GenContent& LoadGenContent() {
  static const GenContent content = [] {
    engine::Log::SetEcho(false);
    GenContent c;
    c.figures = LoadFigureSet(kGenAssetsDir + "/" + kFiguresAsset, FileTextSource()).value_or(FigureSet{});
    c.scene = LoadPlayScene(kGenAssetsDir + "/" + kPlaySceneAsset, FileTextSource()).value_or(PlaySceneData{});
    return c;
  }();
  return content;
}

void BM_LevelgenFullBoard(benchmark::State& state) {
  const GenContent& content = LoadGenContent();
  std::string error;
  const auto picture = ParsePicture(kFullBoardPicture, &error);
  if (!picture) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::uint64_t seed = 1;
  for (auto _ : state) {
    // A new seed each time: another tiling and order, as each day's puzzle.
    const LevelGenResult made = MakeLevel(*picture, seed++, content.figures, content.scene);
    if (!made.Made()) {
      state.SkipWithError(made._error.c_str());
      return;
    }
    benchmark::DoNotOptimize(made._json.data());
  }
}
BENCHMARK(BM_LevelgenFullBoard)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

// The daily puzzle as the menu makes it: the day's picture read from the
// assets, re-coloured, tiled, ordered and proven. Each iteration is another
// day, so every picture of the pool takes its turn (target: 50 ms a day, the
// slowest day included: worst_day_ms; --benchmark_min_time=4 walks five years).
void BM_DailyPuzzleMake(benchmark::State& state) {
  engine::Log::SetEcho(false);
  std::int64_t day = DaysFromCivil({2027, 1, 1});
  double worst = 0;  // the slowest single day, ms
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto made = MakeDailyLevel(FormatDate(CivilFromDays(day++)));
    worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (!made) {
      state.SkipWithError("a day makes no level");
      return;
    }
    benchmark::DoNotOptimize(made->level._modelLevel._baseFigures.data());
  }
  state.counters["worst_day_ms"] = worst;
  state.counters["days"] = static_cast<double>(day - DaysFromCivil({2027, 1, 1}));
}
BENCHMARK(BM_DailyPuzzleMake)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

// The first daily of a run, as the first menu makes it: the figure kinds, the
// play scene and the level list are read too. A run of its own each time.
void BM_DailyPuzzleFirstOfARun(benchmark::State& state) {
  std::int64_t day = DaysFromCivil({2027, 1, 1});
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<engine::Engine>(engine::EngineOptions{});
    engine::Log::SetEcho(false);
    state.ResumeTiming();
    const auto made = MakeDailyLevel(FormatDate(CivilFromDays(day++)));
    if (!made) {
      state.SkipWithError("a day makes no level");
      return;
    }
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DailyPuzzleFirstOfARun)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

// What a player waits for after Make, or a shared link before its level
// plays: the code read and the level made and proven, for a full editor grid.
void BM_PlayerLevelFromCode(benchmark::State& state) {
  const GenContent& content = LoadGenContent();
  Drawing drawing;
  drawing._name = "Full grid";
  for (int r = 0; r < kDrawRows; ++r)
    for (int c = 0; c < kDrawColumns; ++c)
      drawing._cells[r][c] = static_cast<std::uint8_t>(1 + (r / 4) * 2 + c / 4);
  drawing._cells[2][1] = drawing._cells[9][6] = 9;
  const std::string code = EncodeLevelCode(drawing);
  for (auto _ : state) {
    const auto read = DecodeLevelCode(code);
    const LevelGenResult made =
        read ? MakeLevel(DrawingPicture(*read), kPlayerLevelSeed, content.figures, content.scene) : LevelGenResult{};
    if (!made.Made()) {
      state.SkipWithError(("the full grid makes no level: " + made._error).c_str());
      return;
    }
    benchmark::DoNotOptimize(made._json.data());
  }
}
BENCHMARK(BM_PlayerLevelFromCode)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });

void BM_LevelcheckShippedList(benchmark::State& state) {
  engine::Log::SetEcho(false);
  ContentSources sources;
  sources._source = FileTextSource();
  sources._figures = kGenAssetsDir + "/" + kFiguresAsset;
  sources._playScene = kGenAssetsDir + "/" + kPlaySceneAsset;
  sources._levelList = kGenAssetsDir + "/" + kLevelListAsset;
  std::size_t levels = 0;
  for (auto _ : state) {
    const ContentCheck check = CheckContent(sources);
    if (!check.Passed()) {
      state.SkipWithError("a shipped level fails the check");
      return;
    }
    levels = check._levels.size();
  }
  state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_LevelcheckShippedList)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
