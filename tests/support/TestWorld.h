#pragma once
// A headless world for tests: an Engine with a simulated clock, scripted pointer
// and key input, and a captured log. Frames run through the real frame loop.
//
//   TestWorld w;
//   w.LoadScene("test", [](engine::Scene&) { ... build objects ... });
//   w.Tap({360, 640});
//   w.StepSeconds(1.5f);
//   EXPECT_TRUE(w.log().Contains("..."));
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/ScriptedInput.h"

namespace testing_support {

using engine::ScriptedInput;

class TestWorld {
 public:
  explicit TestWorld(float step = 1.0f / 60.0f, glm::vec2 screen = {720, 1280});
  ~TestWorld();

  engine::Engine& engine() { return *engine_; }
  ScriptedInput& input() { return input_; }
  engine::LogCapture& log() { return *log_; }
  float step() const { return step_; }
  void SetStep(float step) { step_ = step; }

  void Step(int frames = 1);
  void StepSeconds(float seconds);
  // Steps until `done` holds (checked after each frame); false when it never did.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 6000);

  // Adds a scene to the build list under `name` and loads it (one frame).
  void LoadScene(const std::string& name, engine::SceneManager::Builder builder);

  // Pointer in screen pixels, y up from the bottom-left corner.
  void PointerDown(glm::vec2 pos) { input_.Down(pos); }
  void PointerMove(glm::vec2 pos) { input_.Move(pos); }
  void PointerUp() { input_.Up(); }
  // Down this frame, up the next; two frames run.
  void Tap(glm::vec2 pos);
  void PressKey(engine::Key key) { input_.PressKey(key); }

  // Renders the current state offscreen and writes a PNG; false on failure.
  bool SavePng(const std::string& path, int width = 0, int height = 0);

 private:
  float step_;
  ScriptedInput input_;
  std::unique_ptr<engine::LogCapture> log_;
  std::unique_ptr<engine::IBackend> backend_;  // made on the first SavePng
  std::unique_ptr<engine::Engine> engine_;
};

// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace testing_support
