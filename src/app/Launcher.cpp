/*
 * Turns the command line into LaunchOptions, then sets up and runs the engine with them.
 * ParseCommandLine decides whether the process goes on at all. RunGame applies the process-wide
 * settings first, so that the data path, language and seed are in place before the first scene is
 * loaded. The callback given to the engine's loop counts frames, saves captures and says when to
 * stop.
 */
#include "app/Launcher.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "app/scenes/Scenes.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/UiLayerImpl.h"

namespace kelvano {

int ParseCommandLine(int argc, char** argv, LaunchOptions& o) {
  CLI::App app{"Kelvano: drop the figures onto their ghosts, then pop the toy."};
  app.set_version_flag("--version", "kelvano " + engine::Application::Version());
  app.add_flag("--headless", o.headless, "No window: draw nothing, simulated clock, frames as fast as the CPU allows");
  app.add_option("--step", o.step, "Seconds per frame of the simulated clock (default 1/60)")->check(CLI::PositiveNumber);
  app.add_option("--data-dir", o.dataDir, "Folder for the profile and preferences (default: the user's data folder)");
  app.add_option("--lang", o.lang, "Device language as a two-letter code (EN, RU, DE, JP, ...)");
  auto* seed = app.add_option("--seed", o.seed, "Seed of the random generator, to replay a run");
  app.add_option("--capture", o.capture, "Write one PNG frame a second into this folder");
  auto* full = app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
  app.add_flag("--windowed", o.windowed, "Start in a window (the default)")->excludes(full);
  app.add_option("--frames", o.maxFrames, "Quit after this many frames (0: never)")->check(CLI::NonNegativeNumber);
  app.add_flag("--verbose", o.verbose, "Also print debug lines (haptic pulses and the like)");
  // Help and version requests are ParseErrors as well, so their handlers must stand before the
  // general one; otherwise asking for help would print the usage error and return 2. For these
  // two, app.exit prints the text and returns 0.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "Usage: kelvano [--headless] [--step S] [--data-dir DIR] [--lang CODE] [--seed N] [--capture DIR] "
                 "[--fullscreen|--windowed] [--frames N] [--help] [--version]\n"
              << e.what() << "\n";
    return 2;
  }
  // Counting the flag's uses keeps an explicit "--seed 0" apart from no seed at all.
  o.hasSeed = seed->count() > 0;
  return -1;
}

int RunGame(const LaunchOptions& o, engine::IBackend* backend) {
  engine::Log::SetVerbose(o.verbose);
  if (!o.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    // The path is made absolute so that a later change of working directory does not move the
    // profile.
    engine::Application::SetPersistentDataPath(std::filesystem::absolute(o.dataDir).string());
  }
  if (!o.lang.empty()) engine::Application::SetSystemLanguage(engine::ParseSystemLanguage(o.lang));
  if (o.hasSeed) engine::Random::Seed(o.seed);

  engine::EngineOptions eo;
  eo.headless = o.headless;
  eo.step = o.step;
  // A headless run draws only the frames it captures.
  eo.render = backend && !o.headless;
  engine::Engine engine(eo);
  if (backend) engine.SetBackend(backend);
  engine::InstallUi();
  RegisterScenes();
  engine::SceneManager::LoadScene(0);

  if (!o.capture.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.capture, ec);
  }
  long long frames = 0;
  int shots = 0;
  double nextShot = 0;
  engine::RenderList shot;
  engine.Run([&] {
    ++frames;
    if (!o.capture.empty() && backend && engine::Time::unscaledTime() >= nextShot) {
      // Adding a second to the schedule, not to the current time, keeps captures from drifting.
      // After a stall they catch up one per frame: due at 1.0 with the clock at 3.5, three frames
      // in a row are saved before the next is due at 4.0.
      nextShot += 1.0;
      engine.BuildFrame(shot);
      char name[32];
      std::snprintf(name, sizeof name, "frame_%05d.png", shots++);
      backend->SavePng(shot, (std::filesystem::path(o.capture) / name).string());
    }
    // With a limit of 3 this is true after frames 1 and 2 and false after frame 3.
    return o.maxFrames == 0 || frames < o.maxFrames;
  });
  return 0;
}

}  // namespace kelvano
