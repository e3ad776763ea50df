// Cost of one tween pass with 1,000 tweens running: the frame budget allows
// 100 µs for it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/Tween.h"

namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;
// Long enough that no tween finishes while the benchmark runs.
constexpr float kForever = 1.0e7f;

// Gives the fade tweens a plain float to write to, so their cost is the tween and its setter, with
// no drawing behind it.
class Opacity : public engine::Component {
 public:
  float alpha = 0;
};

struct TweenWorld {
  TweenWorld() {
    engine::EngineOptions options;
    options.headless = true;
    options.render = false;
    engine = std::make_unique<engine::Engine>(options);
  }
  // The tween service is static and outlives this object. The destructor body runs before the
  // members are destroyed, so the tweens go while the engine still exists, and none is left for
  // the next repetition.
  ~TweenWorld() { engine::TweenService::Clear(); }
  std::unique_ptr<engine::Engine> engine;
};

void BM_TweenUpdate_1000Moves(benchmark::State& state) {
  TweenWorld w;
  for (int i = 0; i < kTweens; ++i) {
    engine::GameObject& o = engine::GameObject::Create("mover" + std::to_string(i));
    o.transform().SetPosition({static_cast<float>(i % 8), static_cast<float>(i / 8), 0});
    engine::Tweens::Move(o, {0, 6, 0}, kForever);
  }
  engine::TweenService::Update(kFrame, kFrame);  // start values read
  // The service is called directly, without an engine step, so only the tween pass is timed. At
  // 1/60 s a pass, a tween of 10,000,000 s would need 600 million passes to finish.
  for (auto _ : state) engine::TweenService::Update(kFrame, kFrame);
  state.counters["tweens"] = static_cast<double>(engine::Tweens::ActiveCount());
}
BENCHMARK(BM_TweenUpdate_1000Moves)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The game's mix: moves under a parent, rotations, scales, fades through a
// setter, and sequences.
void BM_TweenUpdate_1000Mixed(benchmark::State& state) {
  TweenWorld w;
  engine::GameObject& root = engine::GameObject::Create("root");
  // With the parent turned, a child's world position and its local one differ, which the
  // unparented moves of the other benchmark do not cover.
  root.transform().SetLocalEulerAngles({0, 30, 0});
  for (int i = 0; i < kTweens; ++i) {
    engine::GameObject& o = engine::GameObject::Create("o" + std::to_string(i), &root);
    // Five kinds in turn, 200 objects of each.
    switch (i % 5) {
      case 0:
        engine::Tweens::Move(o, {1, 2, 3}, kForever);
        break;
      case 1:
        engine::Tweens::Rotate(o, {0, 180, 0}, kForever);
        break;
      case 2:
        engine::Tweens::Scale(o, {1, 0.37f, 1}, kForever).SetEase(engine::Ease::OutExpo);
        break;
      case 3: {
        Opacity& group = o.AddComponent<Opacity>();
        // The setter holds a reference to the component, not to the loop's variable, so the
        // component must live until the tweens are cleared.
        engine::Tweens::Float(group, 0, 1, kForever, [&group](float a) { group.alpha = a; }).SetUpdate(true);
        break;
      }
      case 4: {
        // Steps of a sequence run one after another, and the first lasts kForever, so the interval
        // and the callback are carried along but not reached.
        engine::Sequence s = engine::Tweens::MakeSequence(&o);
        s.Append(engine::Tweens::LocalMove(o, {0, 1, 0}, kForever));
        s.AppendInterval(1.0f);
        s.AppendCallback([] {});
        break;
      }
    }
  }
  engine::TweenService::Update(kFrame, kFrame);
  for (auto _ : state) engine::TweenService::Update(kFrame, kFrame);
}
BENCHMARK(BM_TweenUpdate_1000Mixed)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
