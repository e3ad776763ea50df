#include "support/TestWorld.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <unistd.h>

#include "platform/Scene.h"

namespace testing_support {

TestWorld::TestWorld(float step, glm::vec2 screen) : step_(step) {
  log_ = std::make_unique<engine::LogCapture>();
  engine::EngineOptions options;
  options.headless = true;
  options.step = step;
  options.render = false;
  engine_ = std::make_unique<engine::Engine>(options);
  engine_->SetInputSource(&input_);
  engine_->SetScreenSize(screen);
  // Tests read the log through the capture; the switch is this run's.
  engine::Log::SetEcho(false);
}

// Everything the test changed through the static facades (data folder, scene
// list, templates, preferences, seed, time scale, log switches) was this
// engine's and goes with it.
TestWorld::~TestWorld() { engine_.reset(); }

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Step(step_);
}

void TestWorld::StepSeconds(float seconds) {
  int frames = static_cast<int>(seconds / step_ + 0.5f);
  Step(std::max(frames, 1));
}

bool TestWorld::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    engine_->Step(step_);
    if (done()) return true;
  }
  return false;
}

void TestWorld::LoadScene(const std::string& name, engine::SceneManager::Builder builder) {
  engine::SceneManager::AddToBuild(name, std::move(builder));
  engine::SceneManager::LoadScene(name);
  Step(1);
}

void TestWorld::Tap(glm::vec2 pos) {
  PointerDown(pos);
  Step(1);
  PointerUp();
  Step(1);
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path() /
              ("kelvano-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  path_ = base.string();
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace testing_support
