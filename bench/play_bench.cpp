// A whole level played by the bot at 60 frames per second of game time,
// headless: the puzzle's per-frame cost with its board tests.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

#include "app/PlayerBot.h"
#include "app/scenes/Scenes.h"
#include "core/GameManager.h"
#include "game/KelvanoGame.h"
#include "game/LevelController.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ScriptedInput.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/DataManager.h"

namespace {

// CPU time of the whole process, all threads together, so time asleep or waiting for a core is not
// counted. The zero point is arbitrary for this purpose and only the difference of two readings is
// used: 2 s and 500,000 ns give 2,000,500.
double CpuMicros() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

void BM_PlayLevelWithBot(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const auto dir = std::filesystem::temp_directory_path() / "kelvano-bench-play";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  engine::Application::SetPersistentDataPath(dir.string());
  const int levelIndex = static_cast<int>(state.range(0));

  std::vector<double> frameCosts;
  long long boardTests = 0;
  int levels = 0;
  int won = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::EngineOptions options;
    options.headless = true;
    options.render = false;
    auto e = std::make_unique<engine::Engine>(options);
    engine::ScriptedInput finger;
    e->SetInputSource(&finger);
    engine::InstallUi();
    kelvano::RegisterScenes();
    engine::SceneManager::LoadScene(kelvano::kGameScene);
    for (int i = 0; i < 3; ++i) e->Step(1.0f / 60);
    // The level is reached as the game reaches it: through "loading", menu skipped.
    kelvano::DataManager::Instance().SetIdLevel(levelIndex);
    kelvano::GameManager::Instance().NeedSkipMenu = true;
    kelvano::GameManager::Instance().LoadSimpleGame();
    // At most ten seconds of game time for loading, left on the first frame that reports play. The
    // state is asked only once the game object is awake.
    for (int i = 0; i < 600; ++i) {
      e->Step(1.0f / 60);
      if (kelvano::KelvanoGame::IsAwake() &&
          kelvano::GameManager::Instance().CurrentStateGame() == kelvano::StateGameEnum::Game)
        break;
    }
    kelvano::PlayerBot bot(finger);
    // The counter is a running total, so the reading taken here keeps the loading frames and the
    // earlier iterations out of this level's figure.
    const long long testsBefore = kelvano::LevelController::BoardTests();
    state.ResumeTiming();
    // The cap of 10,800 frames, three minutes of game time, ends a level the bot cannot finish.
    // The bot moves the finger before the step, so the engine reads that input in the same frame.
    for (int frame = 0; frame < 60 * 180 && !kelvano::KelvanoGame::Instance().IsEndGame(); ++frame) {
      const double start = CpuMicros();
      bot.Tick();
      e->Step(1.0f / 60);
      frameCosts.push_back(CpuMicros() - start);
    }
    state.PauseTiming();
    boardTests += kelvano::LevelController::BoardTests() - testsBefore;
    ++levels;
    // Reaching the cap is not a win: all pops must be done, and a level with none is left out,
    // since 0 >= 0 would pass. The level must be read before the engine goes.
    if (auto* level = kelvano::KelvanoGame::Instance().LevelController())
      if (level->CountPopKill() >= level->CountPop() && level->CountPop() > 0) ++won;
    // The engine was given a pointer to `finger`, which is declared later and would be destroyed
    // first, so the engine is ended here by hand.
    e.reset();
    state.ResumeTiming();
  }
  // Frames of all iterations are pooled, and sorting turns a percentile into an index: with 250
  // samples the median is element 125 and p99 is element 247.
  std::sort(frameCosts.begin(), frameCosts.end());
  state.counters["median_frame_us"] = frameCosts.empty() ? 0 : frameCosts[frameCosts.size() / 2];
  state.counters["p99_frame_us"] = frameCosts.empty() ? 0 : frameCosts[frameCosts.size() * 99 / 100];
  state.counters["frames_per_level"] = levels ? static_cast<double>(frameCosts.size()) / levels : 0;
  state.counters["board_tests_per_level"] = levels ? static_cast<double>(boardTests) / levels : 0;
  state.counters["won"] = won;
  std::filesystem::remove_all(dir);
}
// The tutorial level, a middle one and the largest toy.
BENCHMARK(BM_PlayLevelWithBot)->Arg(0)->Arg(1)->Arg(10)->Arg(21)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
