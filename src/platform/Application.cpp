/*
 * Answers questions about the device and the process, mostly by reading and writing the AppState
 * of the current RunContext. The data folder falls back to a path built from environment variables
 * when nothing has set one, and language codes are parsed here too. Quitting has two sources: a
 * flag in the run's state and a process-wide atomic that the signal handler sets. QuitRequested
 * joins the two and ResetQuit clears both.
 */
#include "platform/Application.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "platform/RunContext.h"

namespace engine {
namespace {
// A variable that is set but empty counts as unset. With only HOME=/home/u the base is
// /home/u/.local/share; with neither variable it is /tmp.
std::string DefaultDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string base = xdg && *xdg ? xdg : (home && *home ? std::string(home) + "/.local/share" : "/tmp");
  return base + "/LanternFoxPlay/Kelvano";
}

// Looked up on each call instead of being cached, so the settings follow whichever context is
// current.
AppState& RunApp() { return RunContext::Current().app; }
}  // namespace

// Only the leading letters count, in lower case: "ru_RU.UTF-8" stops at the underscore and gives
// "ru". The whole code must match, so "eng" is Unknown. The country codes cn, jp and kr are taken
// as well as the language codes.
SystemLanguage ParseSystemLanguage(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    // The cast matters: passing a negative char to isalpha or tolower is undefined.
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (code == "en") return SystemLanguage::English;
  if (code == "ru") return SystemLanguage::Russian;
  if (code == "zh" || code == "cn") return SystemLanguage::ChineseSimplified;
  if (code == "ja" || code == "jp") return SystemLanguage::Japanese;
  if (code == "de") return SystemLanguage::German;
  if (code == "pt") return SystemLanguage::Portuguese;
  if (code == "fr") return SystemLanguage::French;
  if (code == "ko" || code == "kr") return SystemLanguage::Korean;
  if (code == "es") return SystemLanguage::Spanish;
  if (code == "it") return SystemLanguage::Italian;
  return SystemLanguage::Unknown;
}

// The first variable with a usable value decides alone. If its language is not in the list the
// result is Unknown, and the later variables are not asked.
SystemLanguage LanguageFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v && std::string(v) != "C" && std::string(v) != "POSIX") return ParseSystemLanguage(v);
  }
  return SystemLanguage::English;
}

const std::string& Application::PersistentDataPath() {
  AppState& s = RunApp();
  if (!s.dataPathSet) {
    s.dataPath = DefaultDataPath();
    s.dataPathSet = true;
  }
  std::error_code ec;
  // Runs on each call, so a folder deleted during the run is made again. The error_code overload
  // keeps a failure from throwing here.
  std::filesystem::create_directories(s.dataPath, ec);
  return s.dataPath;
}
void Application::SetPersistentDataPath(std::string path) {
  RunApp().dataPath = std::move(path);
  RunApp().dataPathSet = true;
}

SystemLanguage Application::GetSystemLanguage() { return RunApp().language; }
void Application::SetSystemLanguage(SystemLanguage language) { RunApp().language = language; }
std::string Application::Version() { return KELVANO_VERSION; }
std::string Application::ProductName() { return "Kelvano"; }
bool Application::IsDevelopmentBuild() { return RunApp().development; }
void Application::SetDevelopmentBuild(bool on) { RunApp().development = on; }
int Application::TargetFrameRate() { return RunApp().targetFps; }
void Application::SetTargetFrameRate(int fps) { RunApp().targetFps = fps; }
bool Application::NeverSleep() { return RunApp().neverSleep; }
void Application::SetNeverSleep(bool never) { RunApp().neverSleep = never; }
float Application::ScreenDpi() { return RunApp().dpi; }
void Application::SetScreenDpi(float dpi) { RunApp().dpi = dpi; }
SafeAreaInsets Application::SafeArea() { return RunApp().safeArea; }
void Application::SetSafeArea(SafeAreaInsets insets) {
  // The parameter is a copy, so its edges can be corrected in place: a top of -5 or NaN is stored
  // as 0.
  for (float* edge : {&insets.top, &insets.right, &insets.bottom, &insets.left})
    if (!std::isfinite(*edge) || *edge < 0) *edge = 0;
  RunApp().safeArea = insets;
}
namespace {
// Written from a signal handler: only a lock-free atomic may be touched there.
std::atomic<bool> terminationRequested{false};
// Stops the build where the atomic would need a lock, since a handler that interrupts the lock's
// holder would wait forever.
static_assert(std::atomic<bool>::is_always_lock_free);

// Relaxed order is enough because the flag publishes no other data.
extern "C" void OnTerminationSignal(int) { terminationRequested.store(true, std::memory_order_relaxed); }
}  // namespace

void Application::Quit() { RunApp().quit = true; }
bool Application::QuitRequested() { return RunApp().quit || terminationRequested.load(std::memory_order_relaxed); }
// Both flags must be cleared, or a signal from before the reset would still end the next loop.
void Application::ResetQuit() {
  RunApp().quit = false;
  terminationRequested.store(false, std::memory_order_relaxed);
}

void Application::QuitOnTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted reads and writes go on; the loop sees the request at the end of its frame.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

void Application::IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
  // With the signal ignored, such a write returns EFBIG, which WriteFileSynced reports like other
  // write errors.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace engine
