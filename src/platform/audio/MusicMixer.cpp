/*
 * Mixes music voices into a 16-bit stereo buffer, adding to what is already there. Starting a
 * piece sets every earlier voice fading out while the new one comes in, so they overlap until Mix
 * drops the old ones. Mix pulls each voice's frames from its source, and a read shorter than asked
 * ends the voice. Prepare does work ahead of those reads: a theme source renders one repeating
 * round piece by piece, then plays copies of it.
 */
#include "platform/audio/MusicMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Even a cut with no fade ramps down this fast, or the speaker clicks.
constexpr float kShortestFadeSeconds = 0.01f;
// Volume changes glide over this long instead of stepping.
constexpr float kGainGlideSeconds = 0.02f;
constexpr std::size_t kScratchFrames = 2048;
}  // namespace

// Wraps only when more frames are needed, and pads with silence. A non-looping clip of 1000
// frames, at 900 and asked for 256, gives 100 frames and 156 silent ones; the returned 100 tells
// Mix it has ended.
std::size_t PcmSource::Read(std::int16_t* out, std::size_t frames) {
  const std::size_t total = pcm_ ? pcm_->Frames() : 0;
  std::size_t written = 0;
  while (written < frames && total > 0) {
    if (position_ >= total) {
      if (!loop_) break;
      position_ = 0;
    }
    std::size_t n = std::min(frames - written, total - position_);
    std::copy_n(pcm_->samples.data() + position_ * 2, n * 2, out + written * 2);
    written += n;
    position_ += n;
  }
  std::fill(out + written * 2, out + frames * 2, std::int16_t{0});
  return written;
}

KeptThemeSource::KeptThemeSource(std::string_view clip, int sampleRate)
    : stream_(clip, sampleRate, true), round_(std::max<std::uint64_t>(1, stream_.LoopFrames())) {
  // Notes that ring past the end of a round sound over the start of the next:
  // only the rounds after those tails are all alike.
  const std::uint64_t end = stream_.EndFrame();
  // With a round of 1000 frames and the last tail ending at 1300, steady_ is 300.
  steady_ = end > round_ ? end - round_ : 0;
  pcm_.resize(static_cast<std::size_t>(round_) * 2);
}

// position_ counts from the music's start in both branches, so the change from rendering to
// copying can fall between any two reads past steady_ without a jump.
std::size_t KeptThemeSource::Read(std::int16_t* out, std::size_t frames) {
  if (!Kept() || position_ < steady_) {
    stream_.Render(out, frames);
    position_ += frames;
    return frames;
  }
  for (std::size_t done = 0; done < frames;) {
    const std::size_t at = static_cast<std::size_t>(position_ % round_);
    const std::size_t n = std::min<std::size_t>(frames - done, static_cast<std::size_t>(round_) - at);
    std::copy_n(pcm_.data() + at * 2, n * 2, out + done * 2);
    done += n;
    position_ += n;
  }
  return frames;
}

void KeptThemeSource::Prepare(std::size_t frames) {
  if (Kept()) return;
  // Frame steady_ + k of the music sits at (steady_ + k) % round_ in the round.
  const std::uint64_t from = steady_ + made_;
  const std::uint64_t n = std::min<std::uint64_t>(frames, round_ - made_);
  const std::uint64_t at = from % round_;
  // A piece may run over the buffer's end and go on at its start. With round_ 1000, steady_ 300,
  // made_ 600 and 400 frames asked, from is 900: 100 frames go to index 900, the other 300 to
  // index 0.
  const std::uint64_t first = std::min(n, round_ - at);
  stream_.RenderAt(from, pcm_.data() + at * 2, static_cast<std::size_t>(first));
  if (first < n) stream_.RenderAt(from + first, pcm_.data(), static_cast<std::size_t>(n - first));
  made_ += n;
}

MusicMixer::MusicMixer(int sampleRate) : sampleRate_(std::max(1, sampleRate)), scratch_(kScratchFrames * 2) {}

float MusicMixer::StepFor(float seconds) const {
  // Change per frame of a full 0 to 1 ramp: 0.02 s at 48000 Hz gives 1/960. The floor of one frame
  // turns a zero time into a step of 1 instead of a division by zero.
  return 1.0f / std::max(1.0f, seconds * static_cast<float>(sampleRate_));
}

void MusicMixer::Start(int id, std::unique_ptr<IMusicSource> source, float volume, float fadeInSeconds,
                       float fadeOutSeconds) {
  // Must come before the new voice is added, or that voice would be stopped too.
  StopCurrent();
  Voice v;
  v.id = id;
  v.source = std::move(source);
  v.volume = std::clamp(volume, 0.0f, 1.0f);
  v.fade = fadeInSeconds > 0 ? 0.0f : 1.0f;
  v.fadeInStep = StepFor(fadeInSeconds);
  v.fadeOutStep = StepFor(std::max(fadeOutSeconds, kShortestFadeSeconds));
  voices_.push_back(std::move(v));
}

void MusicMixer::Stop(int id) {
  for (Voice& v : voices_)
    if (v.id == id) v.stopping = true;
}

void MusicMixer::StopCurrent() {
  for (Voice& v : voices_) v.stopping = true;
}

void MusicMixer::SetGain(float gain) { gain_ = std::clamp(gain, 0.0f, 1.0f); }

void MusicMixer::Prepare(std::size_t frames) {
  for (Voice& v : voices_)
    if (!v.stopping && !v.ended && v.source) v.source->Prepare(frames);
}

int MusicMixer::CurrentId() const {
  for (const Voice& v : voices_)
    if (!v.stopping && !v.ended) return v.id;
  return kNoSound;
}

bool MusicMixer::IsPlaying(int id) const {
  if (id == kNoSound) return false;
  return std::any_of(voices_.begin(), voices_.end(), [id](const Voice& v) { return v.id == id && !v.ended; });
}

float MusicMixer::Level(int id) const {
  for (const Voice& v : voices_)
    if (v.id == id && !v.ended) return v.level;
  return 0.0f;
}

void MusicMixer::Mix(std::int16_t* out, std::size_t frames) {
  const float glide = StepFor(kGainGlideSeconds);
  for (std::size_t done = 0; done < frames;) {
    const std::size_t count = std::min(kScratchFrames, frames - done);
    const float gainFrom = appliedGain_;
    float gainTo = gainFrom;
    for (Voice& v : voices_) {
      if (v.ended) continue;
      std::size_t got = v.source ? v.source->Read(scratch_.data(), count) : 0;
      // Each voice repeats the glide from the same starting gain, so all get equal gain at the
      // same frame; appliedGain_ moves on only after the last voice.
      float g = gainFrom;
      for (std::size_t i = 0; i < count; ++i) {
        g = g < gain_ ? std::min(gain_, g + glide) : std::max(gain_, g - glide);
        // A stop halfway through a fade-in falls from 0.5, so it takes half the fade-out time.
        if (v.stopping)
          v.fade = std::max(0.0f, v.fade - v.fadeOutStep);
        else if (v.fade < 1.0f)
          v.fade = std::min(1.0f, v.fade + v.fadeInStep);
        v.level = v.fade * v.volume * g;
        std::int16_t* o = out + (done + i) * 2;
        for (int c = 0; c < 2; ++c) {
          float s = static_cast<float>(o[c]) + static_cast<float>(scratch_[i * 2 + static_cast<std::size_t>(c)]) * v.level;
          o[c] = static_cast<std::int16_t>(std::lrint(std::clamp(s, -32768.0f, 32767.0f)));
        }
      }
      gainTo = g;
      if ((v.stopping && v.fade <= 0.0f) || got < count) v.ended = true;
    }
    if (voices_.empty() || gainTo == gainFrom) {
      // No voice carried the glide along: move it on by itself.
      float g = gainFrom;
      for (std::size_t i = 0; i < count; ++i) g = g < gain_ ? std::min(gain_, g + glide) : std::max(gain_, g - glide);
      gainTo = g;
    }
    appliedGain_ = gainTo;
    std::erase_if(voices_, [](const Voice& v) { return v.ended; });
    done += count;
    framesMixed_ += count;
  }
}

}  // namespace engine
