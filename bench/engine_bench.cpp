// Engine overhead per frame: the frame loop with many idle components and no
// drawing (the headless cost of a scene's plumbing).
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Object.h"

namespace {

class Idle : public engine::Component {
 public:
  void Update() override {}
};

void BM_FrameWith1000IdleComponents(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::EngineOptions options;
  options.headless = true;
  options.render = false;
  engine::Engine e(options);
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count / 10; ++i) {
    engine::GameObject& o = engine::GameObject::Create("o" + std::to_string(i));
    for (int j = 0; j < 10; ++j) o.AddComponent<Idle>();
  }
  e.Step(1.0f / 60);  // Start runs once
  for (auto _ : state) e.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWith1000IdleComponents)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
