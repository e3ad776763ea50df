#pragma once
// An audio service for tests: behaves like a real one (ids, the duplicate rule,
// music replaced or cut by scene changes) and records every call.
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AudioService.h"
#include "platform/services/DuplicateSoundFilter.h"

namespace engine {

struct FakeSound {
  std::string clip;   // As asked for; "" when the caller passed an empty clip
  int id;             // What the call returned
  bool loop;          // PlayLoop rather than Play
  bool started;       // False for an empty clip or a filtered duplicate
};

struct FakeMusic {
  std::string clip;
  int id;
  MusicSettings settings;
};

class FakeAudioService final : public IAudioService {
 public:
  int Play(const AudioClip& clip) override { return Start(clip, false); }
  int PlayLoop(const AudioClip& clip) override { return Start(clip, true); }
  void Stop(int id) override;
  int PlayMusic(const AudioClip& clip, const MusicSettings& settings) override;
  void StopMusic() override;
  float SoundVolume() const override { return soundVolume_; }
  void SetSoundVolume(float volume) override;
  float MusicVolume() const override { return musicVolume_; }
  void SetMusicVolume(float volume) override;
  float MasterVolume() const override { return masterVolume_; }
  void SetMasterVolume(float volume) override;
  bool IgnoreDuplicateSounds() const override { return ignoreDuplicates_; }
  void SetIgnoreDuplicateSounds(bool on) override;
  void Update(float realDeltaSeconds) override;
  void OnSceneChanged() override;
  void SetPaused(bool paused) override { paused_ = paused; }
  bool Paused() const override { return paused_; }

  const std::vector<FakeSound>& Sounds() const { return sounds_; }         // Every Play and PlayLoop, in call order
  std::vector<std::string> StartedClips() const;                            // Clips of the sounds really started, in order
  int CountStarted(std::string_view clip) const;                            // How often that clip really started
  const std::vector<int>& Stopped() const { return stopped_; }              // Ids passed to Stop, in order
  const std::vector<FakeMusic>& Music() const { return music_; }            // Every PlayMusic with a clip, in order
  int CurrentMusic() const { return musicId_; }                             // Id of the music playing now, or kNoSound
  int StopMusicCalls() const { return stopMusicCalls_; }
  bool IsPlaying(int id) const;                                             // Loops and music until stopped or cut by a scene change
  const std::vector<float>& SoundVolumeSets() const { return soundVolumeSets_; }
  const std::vector<float>& MusicVolumeSets() const { return musicVolumeSets_; }
  const std::vector<float>& MasterVolumeSets() const { return masterVolumeSets_; }
  const std::vector<bool>& IgnoreDuplicateSets() const { return ignoreDuplicateSets_; }
  int Updates() const { return updates_; }
  int SceneChanges() const { return sceneChanges_; }
  void ClearRecords();                                                      // Forgets the records; keeps volumes, switch and what plays

 private:
  int Start(const AudioClip& clip, bool loop);

  int nextId_ = 1;
  int musicId_ = kNoSound;
  bool musicPersists_ = false;
  std::vector<int> loops_;
  float soundVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
  float masterVolume_ = 1.0f;
  bool ignoreDuplicates_ = false;
  DuplicateSoundFilter filter_;

  std::vector<FakeSound> sounds_;
  std::vector<int> stopped_;
  std::vector<FakeMusic> music_;
  int stopMusicCalls_ = 0;
  std::vector<float> soundVolumeSets_, musicVolumeSets_, masterVolumeSets_;
  std::vector<bool> ignoreDuplicateSets_;
  int updates_ = 0;
  int sceneChanges_ = 0;
  bool paused_ = false;
};

}  // namespace engine
