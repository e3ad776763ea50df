#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/RunContext.h"
#include "platform/Scene.h"
#include "platform/Templates.h"
#include "platform/Time.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TempDir;

namespace {

EngineOptions Headless() {
  EngineOptions o;
  o.headless = true;
  o.render = false;
  return o;
}

// One piece of run state: what a run does to it, and how a fresh run sees it.
struct StateCase {
  const char* name;
  std::function<void(const TempDir&)> change;
  std::function<bool(const TempDir&)> fresh;
};

struct Kept {
  int value = 0;
};

const std::vector<StateCase>& Cases() {
  static const std::vector<StateCase> cases = {
      {"data folder", [](const TempDir& d) { Application::SetPersistentDataPath(d.path()); },
       [](const TempDir& d) { return Application::PersistentDataPath() != d.path(); }},
      {"system language",
       [](const TempDir&) {
         Application::SetSystemLanguage(Application::GetSystemLanguage() == SystemLanguage::Korean
                                            ? SystemLanguage::Italian
                                            : SystemLanguage::Korean);
       },
       [](const TempDir&) { return Application::GetSystemLanguage() == LanguageFromEnvironment(); }},
      {"development flag", [](const TempDir&) { Application::SetDevelopmentBuild(!Application::IsDevelopmentBuild()); },
       [](const TempDir&) {
#ifdef KELVANO_DEVELOPMENT_BUILD
         return Application::IsDevelopmentBuild();
#else
         return !Application::IsDevelopmentBuild();
#endif
       }},
      {"frame rate, sleep and density",
       [](const TempDir&) {
         Application::SetTargetFrameRate(24);
         Application::SetNeverSleep(true);
         Application::SetScreenDpi(480);
       },
       [](const TempDir&) {
         return Application::TargetFrameRate() == 60 && !Application::NeverSleep() && Application::ScreenDpi() == 160.0f;
       }},
      {"quit request", [](const TempDir&) { Application::Quit(); },
       [](const TempDir&) { return !Application::QuitRequested(); }},
      {"assets root", [](const TempDir& d) { Assets::SetRoot(d.path()); },
       [](const TempDir& d) { return Assets::Root() != d.path() && Assets::Exists("Localization.xml"); }},
      {"asset reader", [](const TempDir&) { Assets::SetReader([](const std::string&) { return std::nullopt; }); },
       [](const TempDir&) { return Assets::Exists("Localization.xml"); }},
      // The next launch reads the file as it finds it, not what the last one held.
      {"stored preferences",
       [](const TempDir& d) {
         Application::SetPersistentDataPath(d.path());
         PlayerPrefs::SetInt("FirstSession", 1);
         std::ofstream(PlayerPrefs::FilePath()) << R"({"FirstSession":2})";
       },
       [](const TempDir& d) {
         Application::SetPersistentDataPath(d.path());
         return PlayerPrefs::GetInt("FirstSession") == 2;
       }},
      {"scene list", [](const TempDir&) { SceneManager::AddToBuild("left-over", [](Scene&) {}); },
       [](const TempDir&) { return SceneManager::BuildIndexOf("left-over") < 0; }},
      {"scene-loaded handlers",
       [](const TempDir&) { SceneManager::sceneLoaded().Connect([](Scene&) {}).Release(); },
       [](const TempDir&) { return SceneManager::sceneLoaded().Empty(); }},
      {"templates",
       [](const TempDir&) {
         Templates::Register("left-over", [](GameObject* p) -> GameObject& { return GameObject::Create("x", p); });
       },
       [](const TempDir&) { return !Templates::Has("left-over"); }},
      {"log switches",
       [](const TempDir&) {
         Log::SetEnabled(false);
         Log::SetVerbose(true);
       },
       [](const TempDir&) {
         LogCapture capture;
         Log::SetEcho(false);
         Log::Info("a line");
         return Log::Enabled() && capture.Count("a line") == 1;
       }},
      {"time", [](const TempDir&) {
         Time::SetTimeScale(0.25f);
         Engine::Current()->Step(0.5f);
       },
       [](const TempDir&) {
         return Time::timeScale() == 1.0f && Time::frameCount() == 0 && Time::unscaledTime() == 0 && Time::time() == 0;
       }},
      {"state kept for the run", [](const TempDir&) { RunContext::Current().Keep<Kept>().value = 5; },
       [](const TempDir&) { return RunContext::Current().Keep<Kept>().value == 0; }},
      {"input", [](const TempDir&) {
         InputSnapshot held;
         held.pointerHeld = true;
         held.keysHeld = {Key::Space};
         Input::SetSnapshot(held);
       },
       [](const TempDir&) { return !Input::GetMouseButton(0) && !Input::GetKey(Key::Space); }},
  };
  return cases;
}

// What one test or one launch sets is gone when the next engine starts: a
// left-over data folder, seed or switched-off log would make the next run
// behave by the last one's settings.
TEST(RunContext, EachNewEngineStartsFromFreshState) {
  for (const StateCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    {
      Engine first(Headless());
      c.change(dir);
    }
    Engine second(Headless());
    EXPECT_TRUE(c.fresh(dir));
  }
}

// A run seeded for a replay does not hand its stream to the next run, which
// draws from a seed of its own.
TEST(RunContext, ASeedEndsWithItsRun) {
  auto draws = [](int n) {
    std::vector<float> v;
    for (int i = 0; i < n; ++i) v.push_back(Random::Value());
    return v;
  };
  std::vector<float> first, next, replayed;
  {
    Engine run(Headless());
    Random::Seed(1);
    first = draws(4);
  }
  {
    Engine run(Headless());
    next = draws(4);
  }
  {
    Engine run(Headless());
    Random::Seed(1);
    replayed = draws(8);
  }
  EXPECT_EQ(std::vector<float>(replayed.begin(), replayed.begin() + 4), first) << "a seed replays its run";
  EXPECT_NE(std::vector<float>(replayed.begin() + 4, replayed.end()), next)
      << "the unseeded run went on with the seeded run's stream";
}

// Settings made while no engine runs (a tool, the command line) do not leak
// into a run, and a run's settings do not outlive it there.
TEST(RunContext, StateOutsideAnyEngineIsKeptApartFromRuns) {
  TempDir outside, inside;
  const std::string before = Assets::Root();
  Assets::SetRoot(outside.path());
  {
    Engine run(Headless());
    EXPECT_EQ(Assets::Root(), before);
    Assets::SetRoot(inside.path());
  }
  EXPECT_EQ(Assets::Root(), outside.path());
  Assets::SetRoot(before);
}

// Teardown hooks still belong to the run: what they store goes to the run's
// data folder, not to the default one.
class StoresOnDestroy : public Component {
 public:
  void OnDestroy() override { PlayerPrefs::SetInt("IS_FIRST_MENU", 1); }
};

TEST(RunContext, AnEndingRunsLastWritesGoToItsOwnDataFolder) {
  TempDir dir;
  {
    Engine run(Headless());
    Application::SetPersistentDataPath(dir.path());
    GameObject::Create("keeper").AddComponent<StoresOnDestroy>();
  }
  EXPECT_TRUE(std::filesystem::exists(dir.File(PlayerPrefs::kFileName)));
  Engine next(Headless());
  Application::SetPersistentDataPath(dir.path());
  EXPECT_EQ(PlayerPrefs::GetInt("IS_FIRST_MENU"), 1);
}

}  // namespace
