#pragma once
// Device and application settings that the game reads or sets: the persistent
// data folder, screen sleep, frame rate, density, system language, version,
// product name and the development-build flag.
#include <string>

namespace engine {

enum class SystemLanguage {
  Unknown = 0,
  English,
  Russian,
  ChineseSimplified,
  Japanese,
  German,
  Portuguese,
  French,
  Korean,
  Spanish,
  Italian,
};

// Maps a locale or a two-letter code ("ru_RU.UTF-8", "de", "JP") to a language.
SystemLanguage ParseSystemLanguage(const std::string& locale);
// The language of the process's locale variables (LC_ALL, LC_MESSAGES, LANG);
// English when none names one.
SystemLanguage LanguageFromEnvironment();

// The edges of the screen that the device keeps for itself (a status bar, a
// camera notch, the home indicator), in screen pixels; the interface stays
// inside them.
struct SafeAreaInsets {
  float top = 0, right = 0, bottom = 0, left = 0;
  bool operator==(const SafeAreaInsets&) const = default;
};

class Application {
 public:
  // The folder for the profile, preferences and service records. Created on
  // first use. Set by the backend (SDL_GetPrefPath) or by --data-dir.
  static const std::string& PersistentDataPath();
  static void SetPersistentDataPath(std::string path);

  static SystemLanguage GetSystemLanguage();
  static void SetSystemLanguage(SystemLanguage language);

  static std::string Version();
  static std::string ProductName();
  static bool IsDevelopmentBuild();
  static void SetDevelopmentBuild(bool on);

  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  static bool NeverSleep();
  static void SetNeverSleep(bool never);
  static float ScreenDpi();
  static void SetScreenDpi(float dpi);
  // Set by the backend or the page as the device reports them; negative and
  // non-finite edges read as 0.
  static SafeAreaInsets SafeArea();
  static void SetSafeArea(SafeAreaInsets insets);

  // Asked by the game's quit paths (the exit dialog); the loop ends after the
  // current frame.
  static void Quit();
  static bool QuitRequested();
  static void ResetQuit();

  // A termination request (SIGTERM, SIGINT) becomes a Quit, so the run ends
  // as closing its window ends it: pending saves written, last lines printed.
  // A window gets this from its backend; a run without one asks for it here.
  static void QuitOnTerminationSignals();
  // A write past the process's file-size limit then fails with an error the
  // saving code reports, instead of the signal ending the process.
  static void IgnoreFileSizeSignal();
};

}  // namespace engine
