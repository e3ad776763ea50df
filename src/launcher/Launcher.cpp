#include "launcher/Launcher.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <filesystem>
#include <thread>
#include <iostream>
#include <memory>

#include "app/Autoplay.h"
#include "app/ScreenShots.h"
#include "app/scenes/Scenes.h"
#include "game/DailyPuzzle.h"
#include "game/PlayerLevelCode.h"
#include "localization/DLocalizationManager.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/sdl/SdlAudioService.h"
#include "platform/sdl/SdlShare.h"
#include "platform/services/DesktopAdsSdk.h"
#include "platform/services/DesktopAnalyticsSdk.h"
#include "platform/services/DesktopAppEventsSdk.h"
#include "platform/services/DesktopHaptics.h"
#include "platform/services/DesktopNotificationService.h"
#include "platform/services/DesktopUrlOpener.h"
#include "platform/services/Services.h"
#include "platform/ui/UiLayerImpl.h"
#include "profile/GameOptions.h"

namespace kelvano {
namespace {

std::string Readable(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// CLI11's own range checks let NaN through and print a bound of the double's
// range with all its 309 digits; this one takes only plain decimal numbers.
CLI::Validator NumberFrom(double min, double max) {
  const std::string range = "a number from " + Readable(min) + " to " + Readable(max);
  return CLI::Validator(
      [min, max, range](std::string& text) -> std::string {
        double v = 0;
        const char* end = text.data() + text.size();
        auto [stop, ec] = std::from_chars(text.data(), end, v);
        if (text.empty() || ec != std::errc() || stop != end || !(v >= min && v <= max))
          return "must be " + range + ", not " + text;
        return {};
      },
      range);
}

// Every seed gives its own run: a value that does not fit is refused, not
// brought to the nearest one that does.
CLI::Validator Seed() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::uint64_t v = 0;
        const char* end = text.data() + text.size();
        auto [stop, ec] = std::from_chars(text.data(), end, v);
        if (text.empty() || ec != std::errc() || stop != end)
          return "must be a whole number from 0 to " + std::to_string(std::numeric_limits<std::uint64_t>::max()) +
                 ", not " + text;
        return {};
      },
      "0 to 2^64-1");
}

// WIDTHxHEIGHT, each side a plain decimal number from 1 to kMaxSide.
bool ParseSize(const std::string& text, int& width, int& height) {
  const char* end = text.data() + text.size();
  int w = 0, h = 0;
  auto [mid, ec] = std::from_chars(text.data(), end, w);
  if (ec != std::errc() || mid == end || (*mid != 'x' && *mid != 'X')) return false;
  auto [stop, ec2] = std::from_chars(mid + 1, end, h);
  if (ec2 != std::errc() || stop != end) return false;
  if (w < 1 || h < 1 || w > LaunchOptions::kMaxSide || h > LaunchOptions::kMaxSide) return false;
  width = w;
  height = h;
  return true;
}

// A side that does not fit a number is refused, not wrapped round; a huge
// picture costs gigabytes a frame and keeps the process from answering a signal.
CLI::Validator Size() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        int w = 0, h = 0;
        if (!ParseSize(text, w, h))
          return "must be WIDTHxHEIGHT, each side 1 to " + std::to_string(LaunchOptions::kMaxSide) + ", not " + text;
        return {};
      },
      "WIDTHxHEIGHT");
}

// A calendar day written exactly as YYYY-MM-DD; it also comes from a page's address.
CLI::Validator Date() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (!ParseDate(text)) return "must be a day of the calendar written YYYY-MM-DD, from 1970 on";
        return {};
      },
      "YYYY-MM-DD");
}

CLI::Validator Folder() {
  return CLI::Validator([](std::string& text) { return text.empty() ? std::string("must name a folder") : std::string(); },
                        "DIR");
}

}  // namespace

int ParseCommandLine(int argc, char** argv, LaunchOptions& o) {
  CLI::App app{"Kelvano: drop the figures onto their ghosts, then pop the toy."};
  app.set_version_flag("--version", "kelvano " + engine::Application::Version());
  app.add_flag("--headless", o.headless, "No window: draw nothing, simulated clock, frames as fast as the CPU allows");
  app.add_option("--step", o.step, "Seconds per frame of the simulated clock (default 1/60)")
      ->check(NumberFrom(0.0001, 1));
  app.add_option("--data-dir", o.dataDir, "Folder for the profile and preferences (default: the user's data folder)")
      ->check(Folder());
  app.add_option("--lang", o.lang, "Device language as a two-letter code (EN, RU, DE, JP, ...)");
  auto* seed = app.add_option("--seed", o.seed, "Seed of the random generator, to replay a run")->check(Seed());
  app.add_option("--capture", o.capture, "Write one PNG frame a second into this folder")->check(Folder());
  auto* full = app.add_flag("--fullscreen", o.fullscreen, "Start in fullscreen");
  app.add_flag("--windowed", o.windowed, "Start in a window (the default)")->excludes(full);
  app.add_option("--frames", o.maxFrames, "Quit after this many frames (0: never)")->check(CLI::NonNegativeNumber);
  app.add_flag("--verbose", o.verbose, "Also print debug lines (haptic pulses and the like)");
  auto* noAds = app.add_flag("--no-ads", o.noAds, "No advertisements: every ad fails to load");
  app.add_option("--ad-fill", o.adFill, "Share of ad loads that get an ad, 0..1 (default: AdsConfig.json)")
      ->check(NumberFrom(0, 1))
      ->excludes(noAds);
  app.add_option("--ad-delay", o.adDelay, "Seconds an ad takes to load (default: AdsConfig.json)")
      ->check(NumberFrom(0, engine::DesktopAdsConfig::kMaxSeconds))
      ->excludes(noAds);
  app.add_option("--autoplay", o.autoplay,
                 "The player bot plays N levels through touch input, prints one line per level and a summary; "
                 "exit status 0 only when every level was won")
      ->check(CLI::PositiveNumber);
  app.add_option("--replay", o.replay,
                 "With --autoplay: once level L is passed, the bot opens the level map from the menu and plays "
                 "level L again (the replay is one of the levels played)")
      ->check(CLI::PositiveNumber)
      ->needs("--autoplay");
  app.add_flag("--daily", o.daily, "Open today's daily puzzle at start (with --autoplay, the bot plays it first)");
  app.add_option("--date", o.date, "The day the daily puzzle takes as today, YYYY-MM-DD (default: the device's)")
      ->check(Date());
  app.add_option("--level", o.level,
                 "Play the player level of this share code at start (with --autoplay, the bot plays it)")
      ->check(CLI::Validator(
          [](std::string& code) {
            return code.size() <= 4 * kMaxCodeChars ? std::string() : std::string("the code is too long");
          },
          "CODE"));
  app.add_option("--screens", o.screens, "Draw every screen once, offscreen, into DIR/<ScreenClass>.png, then quit")
      ->check(Folder())
      ->excludes("--autoplay");
  std::string size;
  app.add_option("--size", size, "Window size, or the size of the offscreen pictures, as WIDTHxHEIGHT (e.g. 900x500)")
      ->check(Size());
  std::string insets;
  app.add_option("--safe-area", insets,
                 "Safe-area insets in pixels as TOP,RIGHT,BOTTOM,LEFT (a phone's status bar and home indicator)")
      ->check([](const std::string& v) -> std::string {
        float e[4];
        char rest = 0;
        if (std::sscanf(v.c_str(), "%f,%f,%f,%f%c", &e[0], &e[1], &e[2], &e[3], &rest) != 4)
          return "expected TOP,RIGHT,BOTTOM,LEFT";
        for (float x : e)
          if (!(x >= 0 && x <= 4096)) return "each inset 0..4096";
        return {};
      });
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForVersion& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr
        << "Usage: kelvano [--headless] [--step S] [--data-dir DIR] [--lang CODE] [--seed N] [--capture DIR] "
           "[--fullscreen|--windowed] [--size WxH] [--safe-area T,R,B,L] [--frames N] [--verbose] [--no-ads] "
           "[--ad-fill RATE] [--ad-delay SECONDS] [--autoplay N] [--replay L] [--daily] [--date YYYY-MM-DD] "
           "[--level CODE] [--screens DIR] [--help] [--version]\n"
        << e.what() << "\n";
    return 2;
  }
  o.hasSeed = seed->count() > 0;
  if (!size.empty()) ParseSize(size, o.width, o.height);
  if (!insets.empty())
    std::sscanf(insets.c_str(), "%f,%f,%f,%f", &o.insets[0], &o.insets[1], &o.insets[2], &o.insets[3]);
  return -1;
}

int ParsePageCommandLine(std::vector<std::string> args, LaunchOptions& o) {
  std::vector<char*> argv{const_cast<char*>("kelvano")};
  for (std::string& a : args) argv.push_back(a.data());
  if (int rc = ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o); rc >= 0) return rc;
  struct PathFlag {
    const char* name;
    std::string LaunchOptions::*value;
  };
  static constexpr PathFlag kPathFlags[] = {{"--data-dir", &LaunchOptions::dataDir},
                                            {"--capture", &LaunchOptions::capture},
                                            {"--screens", &LaunchOptions::screens}};
  std::string refused;
  for (const PathFlag& flag : kPathFlags) {
    if ((o.*flag.value).empty()) continue;
    (o.*flag.value).clear();
    refused += (refused.empty() ? "" : ", ") + std::string(flag.name);
  }
  if (!refused.empty())
    std::cerr << "Flags that name files or folders are not taken from the page's address; ignored: " << refused << "\n";
  return -1;
}

bool PrepareCapture(const LaunchOptions& o) {
  if (o.capture.empty()) return true;
  std::error_code ec;
  std::filesystem::create_directories(o.capture, ec);
  if (std::filesystem::is_directory(o.capture)) return true;
  engine::Log::Error("Cannot capture frames into \"" + o.capture +
                     "\": " + (ec ? ec.message() : std::string("not a folder")));
  return false;
}

// Everything a running game needs, in the order it is made and the reverse of
// the order it goes. A browser's loop outlives main(), so this lives on the
// heap there; the desktop keeps it for the length of RunGame.
struct GameSession::Parts {
  // The desktop ad SDK outlives the engine, so the game's ads are gone first.
  std::unique_ptr<engine::InstalledDesktopAds> ads;
  // The audio service outlives the engine, so the scenes' last Stop calls still
  // reach it, and leaves the slot before it goes.
  std::unique_ptr<engine::SdlAudioService> audio;
  struct AudioSlot {
    ~AudioSlot() { engine::Services::SetAudio(nullptr); }
  } audioSlot;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<Autoplay> autoplay;
  long long frames = 0;
  int shots = 0;
  double nextShot = 0;
  engine::RenderList shot;
};

GameSession::GameSession(const LaunchOptions& o, engine::IBackend* backend)
    : options_(o), backend_(backend), parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  engine::EngineOptions eo;
  eo.headless = o.headless;
  eo.step = o.step;
  // A headless run draws only the frames it captures.
  eo.render = backend && !o.headless;
  // First: the switches below are this run's, kept by its engine.
  p.engine = std::make_unique<engine::Engine>(eo);
  if (backend) p.engine->SetBackend(backend);
  engine::Log::SetVerbose(o.verbose);
  if (!o.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    engine::Application::SetPersistentDataPath(std::filesystem::absolute(o.dataDir).string());
  }
  if (!o.lang.empty()) engine::Application::SetSystemLanguage(engine::ParseSystemLanguage(o.lang));
  if (o.hasSeed) engine::Random::Seed(o.seed);
  engine::Application::SetSafeArea({o.insets[0], o.insets[1], o.insets[2], o.insets[3]});
  if (!o.date.empty()) SetDailyClock([date = o.date] { return date; });
  if (o.daily) RequestDailyAtStart();

  // A run nobody watches (headless, autoplay, screens) gets ads only when a
  // flag asks for them: a full-screen ad waits for a person to close it.
  const bool adsAskedFor = o.adFill >= 0 || o.adDelay >= 0;
  const bool unattended = o.headless || o.autoplay > 0 || !o.screens.empty();
  if (!o.noAds && (adsAskedFor || !unattended)) {
    engine::DesktopAdsConfig adsConfig = engine::DesktopAdsConfig::Load();
    // An asked-for fill rate is the whole share of loads that get an ad.
    if (o.adFill >= 0) {
      adsConfig.fillRate = o.adFill;
      adsConfig.failureRate = 0;
    }
    if (o.adDelay >= 0) adsConfig.loadDelaySeconds = o.adDelay;
    adsConfig.localText = [](const std::string& key) { return DLocalizationManager::Instance().GetLocalText(key); };
    p.ads = std::make_unique<engine::InstalledDesktopAds>(adsConfig);
  }
  // Sound only for a run someone listens to.
  if (backend && !o.headless) {
    // The sound server may take a while to answer: the first frame does not wait for it.
    engine::SdlAudioOptions audioOptions;
    audioOptions.openInBackground = true;
#ifdef __EMSCRIPTEN__
    // The page mixes on its main thread: no resampling, and the music made
    // once. Each of the page's sound callbacks costs the thread about as much
    // in the browser's own glue as in the mix, so they come four times fewer,
    // each of some 45 ms; that also rides out a slow frame without a gap.
    audioOptions.deviceRate = true;
    audioOptions.keepMusic = true;
    audioOptions.bufferFrames = 2048;
#endif
    p.audio = std::make_unique<engine::SdlAudioService>(audioOptions);
    engine::Services::SetAudio(p.audio.get());
  }
  static engine::DesktopHaptics haptics;
  engine::Services::SetHaptics(&haptics);
  engine::InstallUi();
#ifndef __EMSCRIPTEN__
  // A headless run never hands a link to the desktop's browser. (In a browser
  // the page opens links itself.)
  static engine::DesktopUrlOpener urlOpener;
  if (!o.headless) engine::Services::SetUrlOpener(&urlOpener);
  // A shared level's code goes to the clipboard. (A browser has its own share.)
  static engine::SdlShareService share;
  engine::Services::SetShare(&share);
#endif
  // Headless runs keep their records too: the analytics and notification files
  // are how a scripted run is checked.
  static engine::DesktopAnalyticsSdk analytics;
  static engine::DesktopAppEventsSdk appEvents;
  static engine::DesktopNotificationService notifications;
  engine::Services::SetAnalytics(&analytics);
  engine::Services::SetAppEvents(&appEvents);
  engine::Services::SetNotifications(&notifications);
  RegisterScenes();
}

GameSession::~GameSession() = default;

engine::Engine& GameSession::Engine() { return *parts_->engine; }

void GameSession::Begin() {
  Parts& p = *parts_;
  const LaunchOptions& o = options_;
  if (o.autoplay > 0) p.autoplay = std::make_unique<Autoplay>(o.autoplay, *p.engine, backend_, o.replay - 1);
  // The policy gate comes before the game scene's bootstrap: it reads at the player's text size too.
  GameOptions::ApplyTextScale();
  if (!o.level.empty()) OpenLevelCodeAtStart(o.level);
  engine::SceneManager::LoadScene(0);
}

bool GameSession::AfterFrame() {
  Parts& p = *parts_;
  const LaunchOptions& o = options_;
  ++p.frames;
  if (!o.capture.empty() && backend_ && engine::Time::unscaledTime() >= p.nextShot) {
    p.nextShot += 1.0;
    p.engine->BuildFrame(p.shot);
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.png", p.shots++);
    backend_->SavePng(p.shot, (std::filesystem::path(o.capture) / name).string());
  }
  if (p.autoplay && !p.autoplay->Frame()) return false;
  // A headless frame takes microseconds while the ad SDK keeps real time on
  // its own thread: leave it a moment, as the gap between real frames would.
  if (o.headless && p.ads) std::this_thread::sleep_for(std::chrono::microseconds(200));
  return o.maxFrames == 0 || p.frames < o.maxFrames;
}

int GameSession::Finish(std::ostream& out) {
  if (parts_->autoplay) return parts_->autoplay->Finish(out);
  return 0;
}

int RunGame(const LaunchOptions& o, engine::IBackend* backend) {
  engine::Log::SetVerbose(o.verbose);
  engine::Application::IgnoreFileSizeSignal();
  if (o.headless) engine::Application::QuitOnTerminationSignals();
  if (!PrepareCapture(o)) return 1;
  GameSession session(o, backend);
  if (!o.screens.empty()) return RenderScreens(o.screens, session.Engine(), backend, std::cout);
  session.Begin();
  session.Engine().Run([&] { return session.AfterFrame(); });
  return session.Finish(std::cout);
}

}  // namespace kelvano
