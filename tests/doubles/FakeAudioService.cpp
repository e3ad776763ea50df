/*
 * Mimics sound playback by bookkeeping alone. Play and PlayLoop meet in Start, which rejects empty
 * clips, consults the duplicate filter and hands out ids from a counter shared with music. Only
 * loops and the current music count as playing; one-shot sounds are merely recorded. Update must
 * be called once per frame to move the filter on. Nothing is locked, so use it from one thread.
 */
#include "doubles/FakeAudioService.h"

#include <algorithm>

namespace engine {

int FakeAudioService::Start(const AudioClip& clip, bool loop) {
  if (clip.Empty()) {
    sounds_.push_back({"", kNoSound, loop, false});
    return kNoSound;
  }
  if (ignoreDuplicates_) {
    // A duplicate gets the earlier sound's id and uses up no new one: if the first call returned
    // 1, the repeat also returns 1 and is recorded with started false.
    if (int id = filter_.Find(clip, loop); id != kNoSound) {
      sounds_.push_back({clip.name, id, loop, false});
      return id;
    }
  }
  int id = nextId_++;
  // Remembered even while the duplicate switch is off, so the filter already knows these sounds
  // when it is turned on.
  filter_.Remember(clip, loop, id);
  if (loop) loops_.push_back(id);
  sounds_.push_back({clip.name, id, loop, true});
  return id;
}

// Records every id, kNoSound included. Music shares the id sequence, so its id can be stopped here
// too.
void FakeAudioService::Stop(int id) {
  stopped_.push_back(id);
  if (id == kNoSound) return;
  filter_.Forget(id);
  std::erase(loops_, id);
  if (id == musicId_) musicId_ = kNoSound;
}

int FakeAudioService::PlayMusic(const AudioClip& clip, const MusicSettings& settings) {
  // An empty clip is not recorded and leaves the current music playing.
  if (clip.Empty()) return kNoSound;
  musicId_ = nextId_++;
  musicPersists_ = settings.persist;
  music_.push_back({clip.name, musicId_, settings});
  return musicId_;
}

void FakeAudioService::StopMusic() {
  ++stopMusicCalls_;
  musicId_ = kNoSound;
}

void FakeAudioService::SetSoundVolume(float volume) {
  soundVolume_ = volume;
  soundVolumeSets_.push_back(volume);
}
void FakeAudioService::SetMusicVolume(float volume) {
  musicVolume_ = volume;
  musicVolumeSets_.push_back(volume);
}
void FakeAudioService::SetMasterVolume(float volume) {
  masterVolume_ = volume;
  masterVolumeSets_.push_back(volume);
}
void FakeAudioService::SetIgnoreDuplicateSounds(bool on) {
  ignoreDuplicates_ = on;
  ignoreDuplicateSets_.push_back(on);
}

void FakeAudioService::Update(float) {
  ++updates_;
  filter_.NextFrame();
}

// Loops always end with the scene; music survives only if its settings asked to persist.
void FakeAudioService::OnSceneChanged() {
  ++sceneChanges_;
  loops_.clear();
  if (!musicPersists_) musicId_ = kNoSound;
}

std::vector<std::string> FakeAudioService::StartedClips() const {
  std::vector<std::string> out;
  for (const FakeSound& s : sounds_)
    if (s.started) out.push_back(s.clip);
  return out;
}

int FakeAudioService::CountStarted(std::string_view clip) const {
  return static_cast<int>(
      std::count_if(sounds_.begin(), sounds_.end(), [&](const FakeSound& s) { return s.started && s.clip == clip; }));
}

bool FakeAudioService::IsPlaying(int id) const {
  if (id == kNoSound) return false;
  return id == musicId_ || std::find(loops_.begin(), loops_.end(), id) != loops_.end();
}

// nextId_ is kept, so ids handed out later never repeat those from before the clear.
void FakeAudioService::ClearRecords() {
  sounds_.clear();
  stopped_.clear();
  music_.clear();
  stopMusicCalls_ = 0;
  soundVolumeSets_.clear();
  musicVolumeSets_.clear();
  masterVolumeSets_.clear();
  ignoreDuplicateSets_.clear();
  updates_ = 0;
  sceneChanges_ = 0;
}

}  // namespace engine
