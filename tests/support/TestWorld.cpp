#include "support/TestWorld.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <unistd.h>

#include "platform/Scene.h"
#include "platform/Time.h"

namespace testing_support {

void ScriptedInput::Poll(engine::InputSnapshot& out) {
  out = engine::InputSnapshot{};
  out.pointer = pos_;
  if (pendingDown_) {
    out.pointerDown = true;
    pendingDown_ = false;
  } else if (pendingUp_) {
    out.pointerUp = true;
    pendingUp_ = false;
  }
  out.pointerHeld = down_ || out.pointerDown;
  if (out.pointerUp) out.pointerHeld = false;
  out.keysDown = pressed_;
  for (auto k : held_) out.keysHeld.push_back(k);
  for (auto k : once_)
    if (std::find(out.keysHeld.begin(), out.keysHeld.end(), k) == out.keysHeld.end()) out.keysHeld.push_back(k);
  pressed_.clear();
  once_.clear();
  out.quit = quit_;
  out.background = background_;
  out.foreground = foreground_;
  background_ = foreground_ = false;
}

void ScriptedInput::Down(glm::vec2 pos) {
  pos_ = pos;
  down_ = true;
  pendingDown_ = true;
  pendingUp_ = false;
}
void ScriptedInput::Move(glm::vec2 pos) { pos_ = pos; }
void ScriptedInput::Up() {
  if (!down_) return;
  down_ = false;
  // A down that was never polled still shows as a one-frame press first.
  if (!pendingDown_) pendingUp_ = true;
}
void ScriptedInput::PressKey(engine::Key key) {
  pressed_.push_back(key);
  once_.push_back(key);
}
void ScriptedInput::HoldKey(engine::Key key) {
  if (!held_.count(key)) pressed_.push_back(key);
  held_.insert(key);
}
void ScriptedInput::ReleaseKey(engine::Key key) { held_.erase(key); }
void ScriptedInput::Background(bool toBackground) {
  if (toBackground)
    background_ = true;
  else
    foreground_ = true;
}

TestWorld::TestWorld(float step, glm::vec2 screen) : step_(step) {
  engine::Log::SetEcho(false);
  engine::Log::SetEnabled(true);
  log_ = std::make_unique<engine::LogCapture>();
  engine::EngineOptions options;
  options.headless = true;
  options.step = step;
  options.render = false;
  engine_ = std::make_unique<engine::Engine>(options);
  engine_->SetInputSource(&input_);
  engine_->SetScreenSize(screen);
}

TestWorld::~TestWorld() {
  engine_.reset();
  engine::SceneManager::ClearBuildList();
  engine::Time::SetTimeScale(1);
}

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
