// Cost of the synthesised sound. Effects are made on their first play, inside a
// frame, so each one must take well under a frame; the music is made on the
// device thread, one buffer at a time, so a buffer must cost a small fraction
// of the time it plays for (23 ms). realtime_x: seconds of music made per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/audio/MusicMixer.h"
#include "platform/audio/Synth.h"

namespace {

void BM_SynthAllEffects(benchmark::State& state) {
  engine::Synth synth(static_cast<int>(state.range(0)));
  std::size_t frames = 0;
  for (auto _ : state) {
    frames = 0;
    for (const std::string& clip : engine::Synth::EffectNames()) {
      engine::PcmBuffer pcm = synth.Render(clip);
      frames += pcm.Frames();
      benchmark::DoNotOptimize(pcm.samples.data());
    }
  }
  state.counters["audio_s"] = static_cast<double>(frames) / static_cast<double>(state.range(0));
}
BENCHMARK(BM_SynthAllEffects)->Arg(44100)->Arg(22050)->Unit(benchmark::kMillisecond);

// The slowest single effect decides the worst first-play hitch.
void BM_SynthOneEffect(benchmark::State& state, const std::string& clip) {
  engine::Synth synth;
  for (auto _ : state) {
    engine::PcmBuffer pcm = synth.Render(clip);
    benchmark::DoNotOptimize(pcm.samples.data());
  }
}
BENCHMARK_CAPTURE(BM_SynthOneEffect, fireworks, std::string("fireworks"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SynthOneEffect, win_effects, std::string("win_effects"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SynthOneEffect, bubble_pop_1, std::string("bubble_pop_1"))->Unit(benchmark::kMicrosecond);

// What PlayMusic costs the frame that calls it: the note schedule of the theme.
void BM_MusicStreamCreate(benchmark::State& state) {
  for (auto _ : state) {
    engine::MusicStream stream("music_theme", engine::kSynthSampleRate, true);
    benchmark::DoNotOptimize(stream.LoopFrames());
  }
}
BENCHMARK(BM_MusicStreamCreate)->Unit(benchmark::kMicrosecond);

// One device buffer of music, mixed as the audio callback does it.
void BM_MusicChunk(benchmark::State& state) {
  const auto frames = static_cast<std::size_t>(state.range(0));
  const auto rate = static_cast<int>(state.range(1));
  engine::MusicMixer mixer(rate);
  mixer.Start(1, std::make_unique<engine::ThemeSource>("music_theme", rate, true), 1.0f, 0, 0);
  std::vector<std::int16_t> out(frames * 2);
  for (auto _ : state) {
    std::fill(out.begin(), out.end(), std::int16_t{0});
    mixer.Mix(out.data(), frames);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["realtime_x"] = benchmark::Counter(
      static_cast<double>(frames) / rate, benchmark::Counter::kIsIterationInvariantRate);
}
// The desktop service's buffer (512 frames at 22.05 kHz), and the same 23 ms at 44.1 kHz.
BENCHMARK(BM_MusicChunk)->Args({512, 22050})->Args({1024, 44100})->Unit(benchmark::kMicrosecond);

}  // namespace
