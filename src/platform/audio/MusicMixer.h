#pragma once
// The music half of the audio service, free of any audio library: voices read
// from streaming sources, fade in and out by the sample, cross-fade when one
// piece replaces another, and follow the global music gain without zipper
// noise. Not thread-safe: the audio service calls it under its own lock.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/Synth.h"
#include "platform/services/AudioService.h"

namespace engine {

class IMusicSource {
 public:
  virtual ~IMusicSource() = default;
  // Writes up to `frames` stereo frames; fewer (and silence after them) once a
  // piece that does not loop has ended.
  virtual std::size_t Read(std::int16_t* out, std::size_t frames) = 0;
  // Work ahead of the playing: up to `frames` frames of it, where the source
  // has any to do. The mixer's caller spreads it over frames of the game.
  virtual void Prepare(std::size_t /*frames*/) {}
};

// The procedural theme, rendered as it is played.
class ThemeSource final : public IMusicSource {
 public:
  ThemeSource(std::string_view clip, int sampleRate, bool loop) : stream_(clip, sampleRate, loop) {}
  std::size_t Read(std::int16_t* out, std::size_t frames) override { return stream_.Render(out, frames); }

 private:
  MusicStream stream_;
};

// The procedural theme looping, made once: one round as it sounds inside the
// loop (the tails of the round before included) is rendered ahead, a slice at
// a time through Prepare, and kept; until it is whole the theme plays as it
// is rendered, and from then on it is copied from what was kept. Where the
// sound is mixed on the page's main thread (a browser), that thread then makes
// the music once, in its first seconds, not all the time, for four bytes a
// frame of one round (some 3 MB at 48 kHz).
class KeptThemeSource final : public IMusicSource {
 public:
  KeptThemeSource(std::string_view clip, int sampleRate);
  std::size_t Read(std::int16_t* out, std::size_t frames) override;
  void Prepare(std::size_t frames) override;
  bool Kept() const { return made_ >= round_; }  // the round is whole: no more rendering

 private:
  MusicStream stream_;
  std::uint64_t round_ = 0;   // frames of one round
  std::uint64_t steady_ = 0;  // from here on every round sounds the same
  std::uint64_t position_ = 0;
  std::uint64_t made_ = 0;  // frames of the kept round rendered, from steady_ on
  std::vector<std::int16_t> pcm_;
};

// An effect played as music, read from the effects' cache rather than copied.
class PcmSource final : public IMusicSource {
 public:
  PcmSource(std::shared_ptr<const PcmBuffer> pcm, bool loop) : pcm_(std::move(pcm)), loop_(loop) {}
  std::size_t Read(std::int16_t* out, std::size_t frames) override;

 private:
  std::shared_ptr<const PcmBuffer> pcm_;
  bool loop_;
  std::size_t position_ = 0;
};

class MusicMixer {
 public:
  explicit MusicMixer(int sampleRate);

  // The current voice fades out with its own fade-out while this one fades in.
  void Start(int id, std::unique_ptr<IMusicSource> source, float volume, float fadeInSeconds, float fadeOutSeconds);
  void Stop(int id);          // That voice fades out; unknown ids are ignored
  void StopCurrent();         // The current voice fades out
  void SetGain(float gain);   // Global music volume times master volume, 0..1
  float Gain() const { return gain_; }

  // Adds the music onto `out` (interleaved stereo), saturating.
  void Mix(std::int16_t* out, std::size_t frames);
  // Lets the current voice work ahead of its playing (IMusicSource::Prepare).
  void Prepare(std::size_t frames);

  int CurrentId() const;                     // The voice not fading out, or kNoSound
  bool IsPlaying(int id) const;              // Still audible, fading out included
  float Level(int id) const;                 // Gain of that voice at the last mixed frame; 0 when absent
  std::uint64_t FramesMixed() const { return framesMixed_; }
  int SampleRate() const { return sampleRate_; }

 private:
  struct Voice {
    int id = kNoSound;
    std::unique_ptr<IMusicSource> source;
    float volume = 1;
    float fade = 0;
    float fadeInStep = 1;
    float fadeOutStep = 1;
    bool stopping = false;
    bool ended = false;
    float level = 0;
  };

  float StepFor(float seconds) const;

  int sampleRate_;
  std::vector<Voice> voices_;
  float gain_ = 1;
  float appliedGain_ = 1;
  std::uint64_t framesMixed_ = 0;
  std::vector<std::int16_t> scratch_;
};

}  // namespace engine
