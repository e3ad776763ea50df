#pragma once
// Tween tests step the service by hand so that game and real deltas can differ;
// the world is there for the object model (and for the frame-loop cases).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Tween.h"
#include "support/TestWorld.h"

namespace tween_test {

// A stand-in for a group-opacity component: the usual target of a Float tween.
class Fader : public engine::Component {
 public:
  float alpha = 0;
  int writes = 0;
  void Set(float a) {
    alpha = a;
    ++writes;
  }
};

class TweenTest : public ::testing::Test {
 protected:
  void Tick(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::TweenService::Update(dt, dt);
  }
  void TickUnscaledOnly(float realDt) { engine::TweenService::Update(0.0f, realDt); }

  engine::GameObject& Make(const std::string& name, glm::vec3 at = {0, 0, 0}) {
    engine::GameObject& o = engine::GameObject::Create(name);
    o.transform().SetPosition(at);
    return o;
  }
  Fader& MakeFader(const std::string& name) { return Make(name).AddComponent<Fader>(); }
  static engine::TweenHandle Fade(Fader& f, float from, float to, float duration) {
    return engine::Tweens::Float(f, from, to, duration, [&f](float a) { f.Set(a); });
  }

  testing_support::TestWorld world;
  std::vector<std::string> events;
};

}  // namespace tween_test
