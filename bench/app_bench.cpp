// Process-level figures of the desktop game: start-up to the first drawn frame,
// one drawn frame of the real play scene with the software renderer at 450 x 800,
// the CPU used while the menu idles at 60 fps, and the peak resident memory of
// a windowed session. Without a display the "window" is the offscreen surface the
// backend falls back to, drawn every frame all the same.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/Scenes.h"
#include "core/GameManager.h"
#include "game/KelvanoGame.h"
#include "game/ScreenLevelMap.h"
#include "game/ScreenMenu.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Time.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/DataManager.h"
#include "ui/GUIController.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path GameBinary() { return fs::read_symlink("/proc/self/exe").parent_path() / "kelvano"; }

fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Runs the game with `args` and waits; its resource use lands in `usage`.
bool RunGame(const std::vector<std::string>& args, rusage& usage) {
  std::vector<std::string> all = {GameBinary().string()};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Process start to the first presented frame, and out again: an upper bound of
// the start-up a player waits through.
void BM_StartupToFirstFrame(benchmark::State& state) {
  const fs::path data = FreshDir("kelvano-bench-startup");
  for (auto _ : state) {
    rusage usage{};
    const auto start = std::chrono::steady_clock::now();
    if (!RunGame({"--frames", "1", "--data-dir", data.string()}, usage)) {
      state.SkipWithError("the game did not run");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  fs::remove_all(data);
}
BENCHMARK(BM_StartupToFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The peak resident memory of a windowed session: the policy, the first level
// in play for ten seconds of the game's own pacing.
void BM_WindowedSessionPeakMemory(benchmark::State& state) {
  const fs::path data = FreshDir("kelvano-bench-memory");
  long peak = 0;
  for (auto _ : state) {
    rusage usage{};
    if (!RunGame({"--frames", "600", "--autoplay", "3", "--data-dir", data.string()}, usage) && usage.ru_maxrss == 0) {
      state.SkipWithError("the game did not run");
      break;
    }
    peak = std::max(peak, usage.ru_maxrss);
  }
  state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
  fs::remove_all(data);
}
BENCHMARK(BM_WindowedSessionPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

struct GameWorld {
  explicit GameWorld(const fs::path& data, bool headless, glm::ivec2 size) {
    engine::Log::SetEcho(false);
    engine::Application::SetPersistentDataPath(data.string());
    engine::PlayerPrefs::Reload();
    engine::SdlBackendOptions b;
    b.offscreen = true;
    b.offscreenSize = size;
    backend = std::make_unique<engine::SdlBackend>(b);
    engine::EngineOptions eo;
    eo.headless = headless;
    eo.render = !headless;
    engine = std::make_unique<engine::Engine>(eo);
    engine->SetBackend(backend.get());
    engine::InstallUi();
    kelvano::RegisterScenes();
  }
  ~GameWorld() {
    engine.reset();
    backend.reset();
    engine::Log::SetEcho(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Step(1.0f / 60.0f);
  }
  // Straight into play of a level, past the menu, as the first frames of a session do.
  void EnterLevel(int level) {
    engine::SceneManager::LoadScene(kelvano::kGameScene);
    Frames(3);
    kelvano::DataManager::Instance().SetIdLevel(level);
    kelvano::GameManager::Instance().NeedSkipMenu = true;
    kelvano::GameManager::Instance().LoadSimpleGame();
    for (int i = 0; i < 600 && !(kelvano::KelvanoGame::IsAwake() &&
                                 kelvano::GameManager::Instance().CurrentStateGame() == kelvano::StateGameEnum::Game);
         ++i)
      Frames(1);
  }
  std::unique_ptr<engine::SdlBackend> backend;
  std::unique_ptr<engine::Engine> engine;
};

void BM_DrawPlaySceneFrame(benchmark::State& state) {
  const fs::path data = FreshDir("kelvano-bench-draw");
  {
    GameWorld w(data, true, {450, 800});
    w.EnterLevel(static_cast<int>(state.range(0)));
    // Copies in the air, ghosts on the board, the play screen over it.
    w.Frames(120);
    engine::RenderList list;
    w.engine->BuildFrame(list);
    w.backend->Present(list);
    for (auto _ : state) {
      w.engine->BuildFrame(list);
      w.backend->Present(list);
    }
    state.counters["items"] = static_cast<double>(list.world.size() + list.ui.size());
  }
  fs::remove_all(data);
}
BENCHMARK(BM_DrawPlaySceneFrame)
    ->ArgName("level")
    ->Arg(1)
    ->Arg(21)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The render list of the real play scene made, not drawn: the world walked and
// projected, sorted by depth, and the interface laid over it, on a phone's
// screen (390 x 844 at pixel ratio 3). A browser pays this in every frame it
// draws, on a CPU several times slower than this one.
void BM_BuildPlaySceneFrame(benchmark::State& state) {
  const fs::path data = FreshDir("kelvano-bench-build");
  {
    GameWorld w(data, true, {1170, 2532});
    w.EnterLevel(static_cast<int>(state.range(0)));
    w.Frames(120);
    engine::RenderList list;
    w.engine->BuildFrame(list);
    for (auto _ : state) {
      w.engine->BuildFrame(list);
      benchmark::DoNotOptimize(list.world.data());
    }
    state.counters["world"] = static_cast<double>(list.world.size());
    state.counters["ui"] = static_cast<double>(list.ui.size());
  }
  fs::remove_all(data);
}
BENCHMARK(BM_BuildPlaySceneFrame)
    ->ArgName("level")
    ->Arg(0)
    ->Arg(21)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The menu left alone, with the real clock and the loop's own 60 fps pacing,
// drawn every frame: the share of one core it keeps busy.
void BM_MenuIdleCpu(benchmark::State& state) {
  const fs::path data = FreshDir("kelvano-bench-idle");
  double share = 0;
  for (auto _ : state) {
    GameWorld w(data, false, {450, 800});
    engine::SceneManager::LoadScene(kelvano::kGameScene);
    w.Frames(3);
    // A player who has passed the first level lands on the menu, not in play.
    kelvano::DataManager::Instance().SetIdLevel(1);
    kelvano::DataManager::Instance().DisableAds();
    kelvano::GameManager::Instance().NeedSkipMenu = false;
    kelvano::GameManager::Instance().LoadMenu();
    const double idleFor = 3.0;
    double start = -1, cpuStart = 0, wallStart = 0;
    long long frames = 0;
    w.engine->Run([&] {
      const bool menu = kelvano::GUIController::IsAwake() && [] {
        auto* m = kelvano::GUIController::Instance().FoundScreen<kelvano::ScreenMenu>();
        return m && m->IsShowed();
      }();
      const double now = w.backend->Now();
      if (start < 0) {
        // A second after the menu appears its show effects are over.
        if (menu) start = now + 1.0;
        return true;
      }
      if (now < start) return true;
      if (cpuStart == 0) {
        cpuStart = CpuSeconds();
        wallStart = now;
      }
      ++frames;
      if (now - wallStart < idleFor) return true;
      share = (CpuSeconds() - cpuStart) / (now - wallStart);
      state.counters["fps"] = static_cast<double>(frames) / (now - wallStart);
      return false;
    });
  }
  state.counters["cpu_percent_of_core"] = share * 100.0;
  fs::remove_all(data);
}
BENCHMARK(BM_MenuIdleCpu)->Unit(benchmark::kMillisecond)->Iterations(1);

// One frame of the level map moving a whole stop up its path: the stops in
// view laid out and bound afresh, and the render list made. The map keeps a
// few stops and moves them along, so a frame near the start of a long list
// and one at its end cost the same.
void BM_LevelMapScrollFrame(benchmark::State& state) {
  const fs::path data = FreshDir("kelvano-bench-map");
  {
    GameWorld w(data, true, {450, 800});
    engine::SceneManager::LoadScene(kelvano::kGameScene);
    w.Frames(3);
    kelvano::DataManager::Instance().SetIdLevel(static_cast<int>(state.range(0)));
    kelvano::GameManager::Instance().NeedSkipMenu = false;
    kelvano::GameManager::Instance().LoadMenu();
    for (int i = 0; i < 600 && !kelvano::ShownScreen<kelvano::ScreenMenu>(); ++i) w.Frames(1);
    w.Frames(60);
    auto* map = kelvano::GUIController::Instance().FoundScreen<kelvano::ScreenLevelMap>();
    if (!map) {
      state.SkipWithError("no level map");
      return;
    }
    kelvano::GUIController::Instance().ShowScreen(map, false);
    w.Frames(30);
    engine::RenderList list;
    const int entries = map->Entries();
    int level = std::max(0, static_cast<int>(state.range(0)) - 20);
    for (auto _ : state) {
      level = level + 1 < entries ? level + 1 : 0;
      map->ScrollTo(level);
      w.engine->Step(1.0f / 60.0f);
      w.engine->BuildFrame(list);
      benchmark::DoNotOptimize(list.ui.data());
    }
    state.counters["stops"] = static_cast<double>(entries);
  }
  fs::remove_all(data);
}
BENCHMARK(BM_LevelMapScrollFrame)
    ->ArgName("counter")
    ->Arg(1)
    ->Arg(60)
    ->Arg(220)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
