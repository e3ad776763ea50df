#include "platform/sdl/SdlAudioService.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/stat.h>
#endif

#include "platform/Log.h"
#include "platform/audio/MusicMixer.h"
#include "platform/audio/Synth.h"
#include "platform/services/DuplicateSoundFilter.h"

namespace engine {
namespace {
// One device per process: a second service would play every effect twice.
bool deviceTaken = false;
// Once the game is up, the effects not played yet are made on a worker thread,
// so the first win or fireworks does not stall a frame while it is synthesised.
constexpr float kWarmUpAfterSeconds = 1.0f;

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
bool IsSocket(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// SDL tries the sound server's driver first, and its client library, once
// loaded, can never be unloaded: with the D-Bus, journal and codec libraries
// it brings, some 2.4 MiB stay resident for the whole run on a machine where
// no server answers. There ALSA is asked alone; where a server is set up some
// other way, ALSA's own plugin for it still plays the sound. A driver named in
// SDL_AUDIODRIVER is SDL's to honour as ever.
void LeaveOutAbsentSoundServer() {
  if (const char* named = std::getenv("SDL_AUDIODRIVER"); named && *named) return;
  if (!SoundServerListed()) SDL_SetHint(SDL_HINT_AUDIODRIVER, "alsa");
}
#else
void LeaveOutAbsentSoundServer() {}
#endif
}  // namespace

bool SoundServerListed() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    if (IsSocket(std::string(runtime) + "/pulse/native")) return true;
  return IsSocket("/run/pulse/native");
#else
  return false;
#endif
}

struct SdlAudioService::Impl {
  struct Cached {
    std::shared_ptr<PcmBuffer> pcm;
  };
  // An effect sounding on the device: the device thread mixes it over the
  // music. Changed by the game only with the device locked.
  struct Voice {
    // Shares ownership, so the samples live as long as the voice needs them.
    std::shared_ptr<const PcmBuffer> pcm;
    std::size_t position = 0;  // Next sample
    bool loop = false;
    bool active = false;
    int volume = SDL_MIX_MAXVOLUME;
  };
  // The game's record of the voice at the same index. It is not cleared when a sound plays out, so
  // an id here counts as playing only while its voice is active.
  struct Channel {
    int id = kNoSound;
    bool loop = false;
    // Start number; the lowest is the oldest.
    unsigned long long order = 0;
  };

  SdlAudioOptions options;
  bool device = false;
  bool paused = false;  // the app is hidden: the device plays nothing
  SDL_AudioDeviceID deviceId = 0;
  std::vector<Voice> voices;
  bool sdlAudioStarted = false;
  int rate = kSynthSampleRate;
  Synth synth;
  std::unordered_map<std::string, Cached> cache;
  std::vector<Channel> channels;
  unsigned long long order = 0;
  // Effects and music draw from the same counter, so an id never means both.
  int nextId = 1;
  int musicId = kNoSound;
  bool musicPersists = false;
  // Ids of loops started without a device, kept so that IsPlaying and scene changes treat them as
  // running.
  std::set<int> silentLoops;
  float sound = 1, music = 1, master = 1;
  bool ignoreDuplicates = false;
  DuplicateSoundFilter filter;

  float runSeconds = 0;
  std::thread warmer;
  std::atomic<bool> stopWarming{false};
  mutable std::mutex warmMutex;
  // Effects the worker has finished and nobody has used yet. ClipFor moves them into the cache,
  // which only the game thread touches.
  std::unordered_map<std::string, std::shared_ptr<PcmBuffer>> warmed;
  std::set<std::string> madeHere;  // Played before the worker got to them: it skips them

  // The device thread reads the music while the game changes it.
  mutable std::mutex musicMutex;
  MusicMixer mixer{kSynthSampleRate};
  std::atomic<unsigned long long> clippedSamples{0};
  std::vector<int> sum;  // the device thread's wide mix, kept between calls
  bool deviceFloats = false;        // the device plays 32-bit floats (a browser's does)
  std::vector<std::int16_t> pcm16;  // the device thread's mix before it becomes floats

  // Pops come in handfuls under a sliding finger, over the music: their sum
  // runs past full scale. Up to kKnee it passes untouched; above, it bends
  // smoothly towards kCeiling, which it never reaches, so nothing clips.
  static constexpr float kKnee = 24000.0f;
  static constexpr float kCeiling = 32000.0f;
  static std::int16_t Limit(int sum) {
    const float x = static_cast<float>(sum);
    const float m = std::abs(x);
    if (m <= kKnee) return static_cast<std::int16_t>(sum);
    const float bent = kKnee + (kCeiling - kKnee) * std::tanh((m - kKnee) / (kCeiling - kKnee));
    return static_cast<std::int16_t>(std::lround(std::copysign(bent, x)));
  }

  // The device thread, with the device locked: the music, then every voice on
  // top at its volume, summed wide and limited into 16 bits; for a device that
  // plays floats, turned into those last.
  static void Fill(void* self, Uint8* stream, int bytes) {
    auto* impl = static_cast<Impl*>(self);
    if (!impl->deviceFloats) {
      impl->Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
      return;
    }
    const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(float);
    impl->pcm16.resize(count);
    impl->Mix(impl->pcm16.data(), count);
    auto* out = reinterpret_cast<float*>(stream);
    for (std::size_t i = 0; i < count; ++i) out[i] = static_cast<float>(impl->pcm16[i]) * (1.0f / 32768.0f);
  }

  void Mix(std::int16_t* out, std::size_t count) {
    std::memset(out, 0, count * sizeof(std::int16_t));
    {
      std::lock_guard lock(musicMutex);
      mixer.Mix(out, count / 2);
    }
    sum.assign(out, out + count);
    for (Voice& v : voices) {
      std::size_t done = 0;
      while (v.active && done < count) {
        const std::vector<std::int16_t>& samples = v.pcm->samples;
        if (v.position >= samples.size()) {
          if (v.loop && !samples.empty()) {
            v.position = 0;
            continue;
          }
          v.active = false;
          break;
        }
        const std::size_t n = std::min(samples.size() - v.position, count - done);
        for (std::size_t i = 0; i < n; ++i) sum[done + i] += samples[v.position + i] * v.volume / SDL_MIX_MAXVOLUME;
        v.position += n;
        done += n;
      }
    }
    unsigned long long clipped = 0;
    for (std::size_t i = 0; i < count; ++i) {
      out[i] = Limit(sum[i]);
      clipped += out[i] >= 32767 || out[i] <= -32767;
    }
    clippedSamples += clipped;
  }

  // Holds the device thread off the voices for one scope.
  struct DeviceLock {
    SDL_AudioDeviceID id;
    explicit DeviceLock(SDL_AudioDeviceID device) : id(device) {
      if (id) SDL_LockAudioDevice(id);
    }
    ~DeviceLock() {
      if (id) SDL_UnlockAudioDevice(id);
    }
  };

  // What the opening thread found, handed to the game thread once done is set.
  struct Opened {
    SDL_AudioDeviceID id = 0;
    int rate = 0;
    bool floats = false;
    bool started = false;  // The audio subsystem is up and has to be quit
    std::string warning;   // Why there is no device
  };
  // A sound asked for while the device is being opened, started once it is.
  struct Pending {
    int id = kNoSound;
    std::string name;
    bool loop = false;
  };
  // An SDL thread, not a std::thread: SDL frees its per-thread state (the error
  // text set while drivers are tried) only for threads it started.
  SDL_Thread* opener = nullptr;
  std::atomic<bool> openDone{false};
  Opened opened;  // Written by the opener before openDone, read by the game after joining it
  bool opening = false;
  std::vector<Pending> pending;
  std::string pendingMusic;  // The music asked for while opening, with its settings
  MusicSettings pendingMusicSettings;

  // Touches nothing of the service but the options (fixed before) and its own
  // result: it may run on the opening thread while the game plays on.
  Opened OpenDevice() const {
    Opened r;
    LeaveOutAbsentSoundServer();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      r.warning = std::string("No audio device (") + SDL_GetError() + "); sound is off";
      return r;
    }
    r.started = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!options.acceptDummyDriver && driver && std::strcmp(driver, "dummy") == 0) {
      r.warning = "No audio device (audio driver dummy); sound is off";
      return r;
    }
    // No format changes allowed: SDL converts for the hardware, so the synthesised
    // 16-bit stereo effects are always in the format the voices are mixed in.
    // The rate may follow the device's where the options say so; the effects
    // and the music are then synthesised at that rate.
    SDL_AudioSpec want{};
    want.freq = options.sampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(std::clamp(options.bufferFrames, 64, 8192));
    want.callback = &Impl::Fill;
    want.userdata = const_cast<Impl*>(this);
    SDL_AudioSpec have{};
    // Opened paused: the device thread calls Fill only once Adopt has set the voices up.
    // At the device's rate its own format of floats is taken too: SDL would
    // otherwise convert every buffer once more on its way out.
    const int changes = options.deviceRate ? SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_FORMAT_CHANGE : 0;
    r.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
    if (r.id != 0 && (changes & SDL_AUDIO_ALLOW_FORMAT_CHANGE) && have.format != AUDIO_S16SYS &&
        have.format != AUDIO_F32SYS) {
      // A format the mix is not written for: SDL converts for it after all.
      SDL_CloseAudioDevice(r.id);
      r.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    }
    if (r.id == 0) {
      r.warning = std::string("No audio device (") + SDL_GetError() + "); sound is off";
      return r;
    }
    r.rate = have.freq > 0 ? have.freq : options.sampleRate;
    r.floats = (changes & SDL_AUDIO_ALLOW_FORMAT_CHANGE) && have.format == AUDIO_F32SYS;
    return r;
  }

  void Open() {
    if (deviceTaken) {
      Log::Warning("No audio device (another audio service holds it); sound is off");
      return;
    }
    // Claimed at once, so a second service made meanwhile stays silent.
    deviceTaken = true;
    if (!options.openInBackground) {
      opened = OpenDevice();
      Adopt();
      return;
    }
    opener = SDL_CreateThread(&Impl::OpenOnThread, "audio open", this);
    if (opener) {
      opening = true;
      return;
    }
    opened = OpenDevice();
    Adopt();
  }

  static int OpenOnThread(void* self) {
    auto* impl = static_cast<Impl*>(self);
    impl->opened = impl->OpenDevice();
    impl->openDone.store(true, std::memory_order_release);
    return 0;
  }

  // The game thread takes the opened device over: voices, mixer, then the
  // sounds and music asked for meanwhile, and only then lets the device play.
  void Adopt() {
    if (opener) SDL_WaitThread(opener, nullptr);
    opener = nullptr;
    opening = false;
    sdlAudioStarted = opened.started;
    std::vector<Pending> waiting = std::move(pending);
    pending.clear();
    std::string waitingMusic = std::move(pendingMusic);
    pendingMusic.clear();
    if (opened.id == 0) {
      deviceTaken = false;
      Log::Warning(opened.warning);
      Close();
      return;
    }
    deviceId = opened.id;
    rate = opened.rate;
    deviceFloats = opened.floats;
    synth = Synth(rate);
    mixer = MusicMixer(rate);
    mixer.SetGain(music * master);
    device = true;
    const std::size_t count = static_cast<std::size_t>(std::max(1, options.mixChannels));
    voices.assign(count, Voice{});
    channels.assign(count, Channel{});
    for (const Pending& p : waiting) {
      if (p.loop && !silentLoops.erase(p.id)) continue;  // Stopped, or its scene is gone
      PlayOnChannel(p.name, p.loop, p.id);
    }
    if (musicId != kNoSound && !waitingMusic.empty()) StartMusic(musicId, waitingMusic, pendingMusicSettings);
    if (!paused) SDL_PauseAudioDevice(deviceId, 0);
  }

  void StartMusic(int id, const std::string& name, const MusicSettings& settings) {
    std::unique_ptr<IMusicSource> source;
    if (Synth::IsMusic(name) && settings.loop && options.keepMusic)
      source = std::make_unique<KeptThemeSource>(name, rate);
    else if (Synth::IsMusic(name))
      source = std::make_unique<ThemeSource>(name, rate, settings.loop);
    else
      source = std::make_unique<PcmSource>(ClipFor(name).pcm, settings.loop);
    std::lock_guard lock(musicMutex);
    mixer.Start(id, std::move(source), settings.volume, settings.fadeInSeconds, settings.fadeOutSeconds);
  }

  void StartWarmUp() {
#ifdef __EMSCRIPTEN__
    // A browser page has no threads: each sound is made on its first use.
    return;
#endif
    // The list is made on the game thread because the cache has no lock. The worker gets its own
    // copies of the names and the synth.
    std::vector<std::string> names;
    for (const std::string& name : Synth::EffectNames())
      if (!cache.contains(name)) names.push_back(name);
    warmer = std::thread([this, names = std::move(names), synth = synth] {
      for (const std::string& name : names) {
        // Checked between effects, so Close waits for at most one render.
        if (stopWarming) return;
        {
          std::lock_guard lock(warmMutex);
          if (madeHere.contains(name)) continue;
        }
        // Rendered without the lock, so ClipFor does not have to wait for it.
        auto pcm = std::make_shared<PcmBuffer>(synth.Render(name));
        std::lock_guard lock(warmMutex);
        // Checked again, because the game may have asked for this effect while it was being
        // rendered.
        if (!madeHere.contains(name)) warmed.emplace(name, std::move(pcm));
      }
    });
  }

  void Close() {
    // Closes what the opener got (Adopt comes back here when it got nothing).
    if (opening) Adopt();
    stopWarming = true;
    if (warmer.joinable()) warmer.join();
    if (device) {
      SDL_CloseAudioDevice(deviceId);  // Returns once the device thread is done with the voices
      deviceId = 0;
      voices.clear();
      cache.clear();
      device = false;
      deviceTaken = false;
    }
    if (sdlAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioStarted = false;
  }

  // Returns the cached clip, takes it from the worker's results, or renders it on the spot. The
  // reference stays valid as the map grows, until Close clears it.
  Cached& ClipFor(const std::string& name) {
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    Cached c;
    {
      std::lock_guard lock(warmMutex);
      if (auto w = warmed.find(name); w != warmed.end()) {
        c.pcm = std::move(w->second);
        warmed.erase(w);
      }
      // Noted before rendering, so the worker neither starts this effect nor stores a second copy.
      madeHere.insert(name);
    }
    if (!c.pcm) c.pcm = std::make_shared<PcmBuffer>(synth.Render(name));
    return cache.emplace(name, std::move(c)).first->second;
  }

  // Effect and master volume multiply on SDL's scale of 0 to 128: 0.5 and 0.5 give 32.
  int ChannelVolume() const { return static_cast<int>(std::lround(sound * master * SDL_MIX_MAXVOLUME)); }

  // Returns -1 once the sound has ended, was stopped or lost its channel to a newer one.
  int ChannelOf(int id) const {
    DeviceLock lock(deviceId);
    for (std::size_t c = 0; c < channels.size(); ++c)
      if (channels[c].id == id && voices[c].active) return static_cast<int>(c);
    return -1;
  }

  void PlayOnChannel(const std::string& clip, bool loop, int id) {
    // Fetched before the device is locked: a first use may render the whole effect, and the device
    // thread would have to wait for it.
    std::shared_ptr<const PcmBuffer> pcm = ClipFor(clip).pcm;
    if (!pcm) return;
    DeviceLock lock(deviceId);
    int ch = -1;
    for (std::size_t c = 0; c < voices.size() && ch < 0; ++c)
      if (!voices[c].active) ch = static_cast<int>(c);
    if (ch < 0 && !channels.empty()) {
      // Every channel busy: the oldest one-shot gives way, or else the oldest loop.
      auto oldest = [&](bool loops) {
        int pick = -1;
        for (std::size_t c = 0; c < channels.size(); ++c)
          if (channels[c].loop == loops && (pick < 0 || channels[c].order < channels[static_cast<std::size_t>(pick)].order))
            pick = static_cast<int>(c);
        return pick;
      };
      ch = oldest(false);
      if (ch < 0) ch = oldest(true);
    }
    if (ch < 0 || static_cast<std::size_t>(ch) >= channels.size()) return;
    // Overwrites whatever the channel was playing. The volume is worked out now, and ApplyVolumes
    // updates it later.
    voices[static_cast<std::size_t>(ch)] = Voice{std::move(pcm), 0, loop, true, ChannelVolume()};
    channels[static_cast<std::size_t>(ch)] = {id, loop, ++order};
  }

  int Start(const AudioClip& clip, bool loop) {
    if (clip.Empty()) return kNoSound;
    if (ignoreDuplicates)
      if (int id = filter.Find(clip, loop); id != kNoSound) return id;
    int id = nextId++;
    filter.Remember(clip, loop, id);
    if (device)
      PlayOnChannel(clip.name, loop, id);
    else if (opening)
      pending.push_back({id, clip.name, loop});
    if (!device && loop) silentLoops.insert(id);
    return id;
  }

  void HaltSound(int id) {
    DeviceLock lock(deviceId);
    for (std::size_t c = 0; c < channels.size(); ++c) {
      if (channels[c].id != id) continue;
      voices[c].active = false;
      channels[c].id = kNoSound;
    }
    silentLoops.erase(id);
    std::erase_if(pending, [id](const Pending& p) { return p.id == id; });
  }

  // The id is cleared even without a device, since it alone then says that music is playing.
  void StopMusic() {
    musicId = kNoSound;
    if (!device) return;
    std::lock_guard lock(musicMutex);
    mixer.StopCurrent();
  }

  // The two locks are taken one after the other, never nested. Sounds already playing change
  // volume too.
  void ApplyVolumes() {
    if (!device) return;
    {
      DeviceLock lock(deviceId);
      for (Voice& v : voices) v.volume = ChannelVolume();
    }
    std::lock_guard lock(musicMutex);
    mixer.SetGain(music * master);
  }
};

SdlAudioService::SdlAudioService(const SdlAudioOptions& options) : impl_(std::make_unique<Impl>()) {
  // Open reads the options, so they have to be set first.
  impl_->options = options;
  impl_->Open();
}

// Needed before the members go: the device thread still holds a pointer to them, and destroying a
// running std::thread ends the program.
SdlAudioService::~SdlAudioService() { impl_->Close(); }

int SdlAudioService::Play(const AudioClip& clip) { return impl_->Start(clip, false); }
int SdlAudioService::PlayLoop(const AudioClip& clip) { return impl_->Start(clip, true); }

// The id may belong to an effect, the current music or a replaced piece; the last two cases differ
// in whether musicId must be cleared.
void SdlAudioService::Stop(int id) {
  if (id == kNoSound) return;
  Impl& s = *impl_;
  s.filter.Forget(id);
  if (id == s.musicId) {
    s.StopMusic();
    return;
  }
  s.HaltSound(id);
  if (s.device) {
    std::lock_guard lock(s.musicMutex);
    s.mixer.Stop(id);  // A piece that is still fading out after being replaced
  }
}

int SdlAudioService::PlayMusic(const AudioClip& clip, const MusicSettings& settings) {
  if (clip.Empty()) return kNoSound;
  Impl& s = *impl_;
  int id = s.nextId++;
  s.musicId = id;
  s.musicPersists = settings.persist;
  if (!s.device) {
    if (s.opening) {
      s.pendingMusic = clip.name;
      s.pendingMusicSettings = settings;
    }
    return id;
  }
  s.StartMusic(id, clip.name, settings);
  return id;
}

void SdlAudioService::StopMusic() { impl_->StopMusic(); }

float SdlAudioService::SoundVolume() const { return impl_->sound; }
float SdlAudioService::MusicVolume() const { return impl_->music; }
float SdlAudioService::MasterVolume() const { return impl_->master; }

// Volumes are held between 0 and 1, which keeps the product with the master volume within SDL's
// range.
void SdlAudioService::SetSoundVolume(float volume) {
  impl_->sound = std::clamp(volume, 0.0f, 1.0f);
  impl_->ApplyVolumes();
}
void SdlAudioService::SetMusicVolume(float volume) {
  impl_->music = std::clamp(volume, 0.0f, 1.0f);
  impl_->ApplyVolumes();
}
void SdlAudioService::SetMasterVolume(float volume) {
  impl_->master = std::clamp(volume, 0.0f, 1.0f);
  impl_->ApplyVolumes();
}

bool SdlAudioService::IgnoreDuplicateSounds() const { return impl_->ignoreDuplicates; }
void SdlAudioService::SetIgnoreDuplicateSounds(bool on) { impl_->ignoreDuplicates = on; }

void SdlAudioService::Update(float realDeltaSeconds) {
  Impl& s = *impl_;
  s.filter.NextFrame();
  if (s.opening && s.openDone.load(std::memory_order_acquire)) s.Adopt();
  if (s.device && !s.warmer.joinable()) {
    s.runSeconds += std::max(0.0f, realDeltaSeconds);
    if (s.runSeconds >= kWarmUpAfterSeconds) s.StartWarmUp();
  }
  if (s.device && s.musicId != kNoSound) {
    // A piece that does not loop has played out.
    std::lock_guard lock(s.musicMutex);
    if (!s.mixer.IsPlaying(s.musicId)) s.musicId = kNoSound;
    // The kept theme is made three seconds of music per second, so a round
    // is whole some five seconds in, also at a resting screen's few frames a
    // second; at 60 frames a second a slice costs a desktop's frame about a
    // fifth of a millisecond.
    if (s.options.keepMusic) {
      const float seconds = std::clamp(realDeltaSeconds, 1.0f / 60.0f, 0.25f);
      s.mixer.Prepare(static_cast<std::size_t>(static_cast<float>(s.rate) * 3.0f * seconds));
    }
  }
}

void SdlAudioService::SetPaused(bool paused) {
  if (impl_->paused == paused) return;
  impl_->paused = paused;
  // A paused device stops asking for samples: every sound and the music wait
  // where they are.
  if (impl_->device) SDL_PauseAudioDevice(impl_->deviceId, paused ? 1 : 0);
}

bool SdlAudioService::Paused() const { return impl_->paused; }

// Ends the loops and lets one-shots ring out. Music goes on only if it was started with `persist`.
void SdlAudioService::OnSceneChanged() {
  Impl& s = *impl_;
  for (Impl::Channel& c : s.channels) {
    if (!c.loop || c.id == kNoSound) continue;
    s.filter.Forget(c.id);
    // HaltSound takes the id by value, which matters because it resets this same field.
    s.HaltSound(c.id);
  }
  // Only the filter is touched inside the loop; erasing from the set while walking it would break
  // the iteration.
  for (int id : s.silentLoops) s.filter.Forget(id);
  s.silentLoops.clear();
  if (!s.musicPersists && s.musicId != kNoSound) s.StopMusic();
}

bool SdlAudioService::HasDevice() const { return impl_->device; }
bool SdlAudioService::Opening() const { return impl_->opening; }

bool SdlAudioService::IsPlaying(int id) const {
  const Impl& s = *impl_;
  if (id == kNoSound) return false;
  if (!s.device)
    return id == s.musicId || s.silentLoops.contains(id) ||
           std::any_of(s.pending.begin(), s.pending.end(), [id](const Impl::Pending& p) { return p.id == id; });
  if (s.ChannelOf(id) >= 0) return true;
  std::lock_guard lock(s.musicMutex);
  return s.mixer.IsPlaying(id);
}

int SdlAudioService::CurrentMusic() const { return impl_->musicId; }

// The volume in use, in steps of 1/128, so it can differ slightly from the product of the
// settings. It is 0 when the id is not playing.
float SdlAudioService::SoundGain(int id) const {
  int ch = impl_->ChannelOf(id);
  if (ch < 0) return 0.0f;
  Impl::DeviceLock lock(impl_->deviceId);
  return static_cast<float>(impl_->voices[static_cast<std::size_t>(ch)].volume) / SDL_MIX_MAXVOLUME;
}

// Without a device this is the gain the mixer would have been given.
float SdlAudioService::MusicGain() const {
  if (!impl_->device) return impl_->music * impl_->master;
  std::lock_guard lock(impl_->musicMutex);
  return impl_->mixer.Gain();
}

float SdlAudioService::MusicLevel(int id) const {
  if (!impl_->device) return 0.0f;
  std::lock_guard lock(impl_->musicMutex);
  return impl_->mixer.Level(id);
}

std::size_t SdlAudioService::CachedClips() const { return impl_->cache.size(); }

// An effect is in the cache or among the worker's results, never both, so the sum counts none
// twice.
std::size_t SdlAudioService::ReadyClips() const {
  std::lock_guard lock(impl_->warmMutex);
  return impl_->cache.size() + impl_->warmed.size();
}

unsigned long long SdlAudioService::ClippedSamples() const { return impl_->clippedSamples.load(); }

unsigned long long SdlAudioService::MusicFramesMixed() const {
  if (!impl_->device) return 0;
  std::lock_guard lock(impl_->musicMutex);
  return impl_->mixer.FramesMixed();
}

}  // namespace engine
