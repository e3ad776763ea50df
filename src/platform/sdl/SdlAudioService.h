#pragma once
// The desktop audio service on SDL2's audio device, mixing its own voices:
// SDL2_mixer would bring a dozen codec libraries (some 2 MiB resident) for
// sounds that are all synthesised here. Effects are synthesised on their
// first play and kept; once the game has run a second, a worker
// thread makes the ones not played yet, so no later first play stalls a frame.
// The music is synthesised as the device asks for it, so start-up does no sound
// work and no piece is held whole.
//
// Without an audio device (SDL's dummy driver, or a device that fails to open)
// it writes one warning and goes on silently, keeping ids, volumes and the
// duplicate rule exactly as the built-in silent service does. This header stays
// free of SDL so the launcher can include it.
#include <cstddef>
#include <memory>

#include "platform/services/AudioService.h"

namespace engine {

struct SdlAudioOptions {
  int sampleRate = 22050;      // Plenty for toy sounds, and half the memory of every cached effect
  int mixChannels = 16;       // Effects that can sound at once
  int bufferFrames = 512;     // Device buffer; about 23 ms at 22.05 kHz
  bool acceptDummyDriver = false;  // Tests: mix for real on the dummy driver, which plays to nowhere
  // Mix at the rate the device plays at, not sampleRate: nothing is resampled
  // on the way out. A browser page resamples on its main thread, where it cost
  // a fifth of that thread during play.
  bool deviceRate = false;
  // Keep the looping theme once a round of it has played and copy it from
  // then on (KeptThemeSource): no synthesis after that, for some 3 MB.
  bool keepMusic = false;
  // Open the device on a thread of its own: a sound server that is slow to
  // answer (or absent) would otherwise hold back the first frame. Until it is
  // open, sounds and music asked for wait and start once it is.
  bool openInBackground = false;
};

class SdlAudioService final : public IAudioService {
 public:
  explicit SdlAudioService(const SdlAudioOptions& options = {});
  ~SdlAudioService() override;
  SdlAudioService(const SdlAudioService&) = delete;
  SdlAudioService& operator=(const SdlAudioService&) = delete;

  int Play(const AudioClip& clip) override;
  int PlayLoop(const AudioClip& clip) override;
  void Stop(int id) override;
  int PlayMusic(const AudioClip& clip, const MusicSettings& settings) override;
  void StopMusic() override;
  float SoundVolume() const override;
  void SetSoundVolume(float volume) override;
  float MusicVolume() const override;
  void SetMusicVolume(float volume) override;
  float MasterVolume() const override;
  void SetMasterVolume(float volume) override;
  bool IgnoreDuplicateSounds() const override;
  void SetIgnoreDuplicateSounds(bool on) override;
  void Update(float realDeltaSeconds) override;
  void OnSceneChanged() override;
  void SetPaused(bool paused) override;
  bool Paused() const override;

  bool HasDevice() const;              // False: silent bookkeeping only
  bool Opening() const;                // The device is still being opened in the background
  bool IsPlaying(int id) const;        // A sound still on its channel, or music still audible (fading out included)
  int CurrentMusic() const;            // Id of the music playing now, or kNoSound
  float SoundGain(int id) const;       // Mixer volume of a playing sound, 0..1; 0 when it is not playing
  float MusicGain() const;             // Global music gain the mixer follows (music volume x master volume)
  float MusicLevel(int id) const;      // That music's gain at the last mixed frame, fades included
  std::size_t CachedClips() const;     // Effects played so far, kept as mixer chunks
  std::size_t ReadyClips() const;      // Those and the ones the warm-up made in the background
  unsigned long long MusicFramesMixed() const;
  // Samples the device was given at full scale (clipped) since the start.
  unsigned long long ClippedSamples() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Whether a PulseAudio (or PipeWire) server can be reached: one named in
// PULSE_SERVER, or a socket where the session's ($XDG_RUNTIME_DIR) or the
// system's server listens. Where none is, the device is opened with ALSA only.
bool SoundServerListed();

}  // namespace engine
