#pragma once
// Sound effects and music.
//
// Ids are positive and unique within a run; kNoSound (-1) is what the game stores
// when nothing plays. Sounds and music share one id space, so Stop takes either.
//
// Ignore-duplicate-sounds rule: while the switch is on, Play (or PlayLoop) of a
// clip that Play (or PlayLoop) already started since the last Update starts
// nothing and returns the id of the sound already started. So ten bubbles popped
// by one finger slide in one frame give one pop sound, and a tap in the next
// frame plays again. Music is never filtered. The switch is off at start.
//
// Scene changes: one-shot sounds play out; looping sounds stop; music stops
// unless it was started with `persist`.
#include <string>

namespace engine {

inline constexpr int kNoSound = -1;

// A named sound asset ("click", "music/menu"); an empty name is no clip at all.
struct AudioClip {
  std::string name;

  bool Empty() const { return name.empty(); }
  explicit operator bool() const { return !name.empty(); }
  bool operator==(const AudioClip&) const = default;
};

struct MusicSettings {
  float volume = 1.0f;          // 0..1, scaled by MusicVolume() and MasterVolume()
  bool loop = true;             // Starts again at its end
  bool persist = false;         // Keeps playing across scene changes
  float fadeInSeconds = 0.0f;   // Rise from silence to `volume` (real time)
  float fadeOutSeconds = 0.0f;  // Fall to silence when stopped or replaced
};

class IAudioService {
 public:
  virtual ~IAudioService() = default;

  virtual int Play(const AudioClip& clip) = 0;                                      // Plays once; kNoSound for an empty clip
  virtual int PlayLoop(const AudioClip& clip) = 0;                                  // Loops until Stop or a scene change; kNoSound for an empty clip
  virtual void Stop(int id) = 0;                                                    // Stops a sound or the music; unknown ids and kNoSound are ignored
  virtual int PlayMusic(const AudioClip& clip, const MusicSettings& settings) = 0;  // Replaces the current music (which fades out); kNoSound and no change for an empty clip
  virtual void StopMusic() = 0;                                                     // Stops the current music with its fade-out

  virtual float SoundVolume() const = 0;             // Global sound-effect volume, 0..1 (1 at start)
  virtual void SetSoundVolume(float volume) = 0;     // Applies to playing sounds too
  virtual float MusicVolume() const = 0;             // Global music volume, 0..1 (1 at start)
  virtual void SetMusicVolume(float volume) = 0;     // Applies to the playing music too
  virtual float MasterVolume() const = 0;            // The whole output, 0..1 (1 at start); full-screen ads mute it
  virtual void SetMasterVolume(float volume) = 0;    // Scales sounds and music alike

  virtual bool IgnoreDuplicateSounds() const = 0;    // The duplicate rule above
  virtual void SetIgnoreDuplicateSounds(bool on) = 0;

  virtual void Update(float realDeltaSeconds) = 0;   // Frame loop, once per frame: advances fades, ends the duplicate window
  virtual void SetPaused(bool /*paused*/) {
  }  // The app is hidden: not a sound until it is shown; what plays waits where it is
  virtual bool Paused() const { return false; }
  virtual void OnSceneChanged() = 0;                 // Scene manager, after a scene replaced the active one
};

}  // namespace engine
