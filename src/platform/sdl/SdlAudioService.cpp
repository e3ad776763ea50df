#include "platform/sdl/SdlAudioService.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/MusicMixer.h"
#include "platform/audio/Synth.h"
#include "platform/services/DuplicateSoundFilter.h"

namespace engine {
namespace {
// SDL_mixer drives one device per process.
bool deviceTaken = false;
// Once the game is up, the effects not played yet are made on a worker thread,
// so the first win or fireworks does not stall a frame while it is synthesised.
constexpr float kWarmUpAfterSeconds = 1.0f;
}  // namespace

struct SdlAudioService::Impl {
  struct Cached {
    std::shared_ptr<PcmBuffer> pcm;
    Mix_Chunk* chunk = nullptr;
  };
  struct Channel {
    int id = kNoSound;
    bool loop = false;
    unsigned long long order = 0;
  };

  SdlAudioOptions options;
  bool device = false;
  bool sdlAudioStarted = false;
  int rate = kSynthSampleRate;
  Synth synth;
  std::unordered_map<std::string, Cached> cache;
  std::vector<Channel> channels;
  unsigned long long order = 0;
  int nextId = 1;
  int musicId = kNoSound;
  bool musicPersists = false;
  std::set<int> silentLoops;
  float sound = 1, music = 1, master = 1;
  bool ignoreDuplicates = false;
  DuplicateSoundFilter filter;

  float runSeconds = 0;
  std::thread warmer;
  std::atomic<bool> stopWarming{false};
  mutable std::mutex warmMutex;
  std::unordered_map<std::string, std::shared_ptr<PcmBuffer>> warmed;
  std::set<std::string> madeHere;  // Played before the worker got to them: it skips them

  // The device thread reads the music while the game changes it.
  mutable std::mutex musicMutex;
  MusicMixer mixer{kSynthSampleRate};

  static void Hook(void* self, Uint8* stream, int bytes) {
    auto* impl = static_cast<Impl*>(self);
    std::lock_guard lock(impl->musicMutex);
    impl->mixer.Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 4);
  }

  void Open() {
    if (deviceTaken) {
      Log::Warning("No audio device (another audio service holds it); sound is off");
      return;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Warning(std::string("No audio device (") + SDL_GetError() + "); sound is off");
      return;
    }
    sdlAudioStarted = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!options.acceptDummyDriver && driver && std::strcmp(driver, "dummy") == 0) {
      Log::Warning("No audio device (audio driver dummy); sound is off");
      Close();
      return;
    }
    // No format changes allowed: SDL converts for the hardware, so the synthesised
    // 16-bit stereo chunks are always in the format the mixer expects.
    if (Mix_OpenAudioDevice(options.sampleRate, AUDIO_S16SYS, 2, options.bufferFrames, nullptr, 0) != 0) {
      Log::Warning(std::string("No audio device (") + Mix_GetError() + "); sound is off");
      Close();
      return;
    }
    int frequency = 0, channelsOut = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channelsOut);
    rate = frequency > 0 ? frequency : options.sampleRate;
    synth = Synth(rate);
    mixer = MusicMixer(rate);
    mixer.SetGain(music * master);
    device = true;
    deviceTaken = true;
    channels.assign(static_cast<std::size_t>(Mix_AllocateChannels(std::max(1, options.mixChannels))), Channel{});
    Mix_HookMusic(&Impl::Hook, this);
  }

  void StartWarmUp() {
#ifdef __EMSCRIPTEN__
    // A browser page has no threads: each sound is made on its first use.
    return;
#endif
    std::vector<std::string> names;
    for (const std::string& name : Synth::EffectNames())
      if (!cache.contains(name)) names.push_back(name);
    warmer = std::thread([this, names = std::move(names), synth = synth] {
      for (const std::string& name : names) {
        if (stopWarming) return;
        {
          std::lock_guard lock(warmMutex);
          if (madeHere.contains(name)) continue;
        }
        auto pcm = std::make_shared<PcmBuffer>(synth.Render(name));
        std::lock_guard lock(warmMutex);
        if (!madeHere.contains(name)) warmed.emplace(name, std::move(pcm));
      }
    });
  }

  void Close() {
    stopWarming = true;
    if (warmer.joinable()) warmer.join();
    if (device) {
      Mix_HookMusic(nullptr, nullptr);
      Mix_HaltChannel(-1);
      for (auto& [name, c] : cache)
        if (c.chunk) Mix_FreeChunk(c.chunk);
      cache.clear();
      Mix_CloseAudio();
      device = false;
      deviceTaken = false;
    }
    if (sdlAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudioStarted = false;
  }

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
      madeHere.insert(name);
    }
    if (!c.pcm) c.pcm = std::make_shared<PcmBuffer>(synth.Render(name));
    // The chunk only points at the samples; the cache keeps them alive.
    c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm->samples.data()),
                                static_cast<Uint32>(c.pcm->samples.size() * sizeof(std::int16_t)));
    if (!c.chunk) Log::Warning("Sound \"" + name + "\" not loaded: " + Mix_GetError());
    return cache.emplace(name, std::move(c)).first->second;
  }

  int ChannelVolume() const { return static_cast<int>(std::lround(sound * master * MIX_MAX_VOLUME)); }

  int ChannelOf(int id) const {
    for (std::size_t c = 0; c < channels.size(); ++c)
      if (channels[c].id == id && Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
    return -1;
  }

  void PlayOnChannel(const std::string& clip, bool loop, int id) {
    Mix_Chunk* chunk = ClipFor(clip).chunk;
    if (!chunk) return;
    int loops = loop ? -1 : 0;
    int ch = Mix_PlayChannel(-1, chunk, loops);
    if (ch < 0 && !channels.empty()) {
      // Every channel busy: the oldest one-shot gives way, or else the oldest loop.
      auto oldest = [&](bool loops) {
        int pick = -1;
        for (std::size_t c = 0; c < channels.size(); ++c)
          if (channels[c].loop == loops && (pick < 0 || channels[c].order < channels[static_cast<std::size_t>(pick)].order))
            pick = static_cast<int>(c);
        return pick;
      };
      int victim = oldest(false);
      if (victim < 0) victim = oldest(true);
      Mix_HaltChannel(victim);
      ch = Mix_PlayChannel(victim, chunk, loops);
    }
    if (ch < 0 || static_cast<std::size_t>(ch) >= channels.size()) return;
    Mix_Volume(ch, ChannelVolume());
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
    else if (loop)
      silentLoops.insert(id);
    return id;
  }

  void HaltSound(int id) {
    for (std::size_t c = 0; c < channels.size(); ++c) {
      if (channels[c].id != id) continue;
      Mix_HaltChannel(static_cast<int>(c));
      channels[c].id = kNoSound;
    }
    silentLoops.erase(id);
  }

  void StopMusic() {
    musicId = kNoSound;
    if (!device) return;
    std::lock_guard lock(musicMutex);
    mixer.StopCurrent();
  }

  void ApplyVolumes() {
    if (!device) return;
    for (std::size_t c = 0; c < channels.size(); ++c) Mix_Volume(static_cast<int>(c), ChannelVolume());
    std::lock_guard lock(musicMutex);
    mixer.SetGain(music * master);
  }
};

SdlAudioService::SdlAudioService(const SdlAudioOptions& options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  impl_->Open();
}

SdlAudioService::~SdlAudioService() { impl_->Close(); }

int SdlAudioService::Play(const AudioClip& clip) { return impl_->Start(clip, false); }
int SdlAudioService::PlayLoop(const AudioClip& clip) { return impl_->Start(clip, true); }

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
  if (!s.device) return id;
  std::unique_ptr<IMusicSource> source;
  if (Synth::IsMusic(clip.name))
    source = std::make_unique<ThemeSource>(clip.name, s.rate, settings.loop);
  else
    source = std::make_unique<PcmSource>(s.ClipFor(clip.name).pcm, settings.loop);
  std::lock_guard lock(s.musicMutex);
  s.mixer.Start(id, std::move(source), settings.volume, settings.fadeInSeconds, settings.fadeOutSeconds);
  return id;
}

void SdlAudioService::StopMusic() { impl_->StopMusic(); }

float SdlAudioService::SoundVolume() const { return impl_->sound; }
float SdlAudioService::MusicVolume() const { return impl_->music; }
float SdlAudioService::MasterVolume() const { return impl_->master; }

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
  if (s.device && !s.warmer.joinable()) {
    s.runSeconds += std::max(0.0f, realDeltaSeconds);
    if (s.runSeconds >= kWarmUpAfterSeconds) s.StartWarmUp();
  }
  if (s.device && s.musicId != kNoSound) {
    // A piece that does not loop has played out.
    std::lock_guard lock(s.musicMutex);
    if (!s.mixer.IsPlaying(s.musicId)) s.musicId = kNoSound;
  }
}

void SdlAudioService::OnSceneChanged() {
  Impl& s = *impl_;
  for (Impl::Channel& c : s.channels) {
    if (!c.loop || c.id == kNoSound) continue;
    s.filter.Forget(c.id);
    s.HaltSound(c.id);
  }
  for (int id : s.silentLoops) s.filter.Forget(id);
  s.silentLoops.clear();
  if (!s.musicPersists && s.musicId != kNoSound) s.StopMusic();
}

bool SdlAudioService::HasDevice() const { return impl_->device; }

bool SdlAudioService::IsPlaying(int id) const {
  const Impl& s = *impl_;
  if (id == kNoSound) return false;
  if (!s.device) return id == s.musicId || s.silentLoops.contains(id);
  if (s.ChannelOf(id) >= 0) return true;
  std::lock_guard lock(s.musicMutex);
  return s.mixer.IsPlaying(id);
}

int SdlAudioService::CurrentMusic() const { return impl_->musicId; }

float SdlAudioService::SoundGain(int id) const {
  int ch = impl_->ChannelOf(id);
  return ch < 0 ? 0.0f : static_cast<float>(Mix_Volume(ch, -1)) / MIX_MAX_VOLUME;
}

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

std::size_t SdlAudioService::ReadyClips() const {
  std::lock_guard lock(impl_->warmMutex);
  return impl_->cache.size() + impl_->warmed.size();
}

unsigned long long SdlAudioService::MusicFramesMixed() const {
  if (!impl_->device) return 0;
  std::lock_guard lock(impl_->musicMutex);
  return impl_->mixer.FramesMixed();
}

}  // namespace engine
