#pragma once
// The ignore-duplicate-sounds rule of IAudioService, shared by every
// implementation so they all filter alike.
#include <string>
#include <vector>

#include "platform/services/AudioService.h"

namespace engine {

class DuplicateSoundFilter {
 public:
  int Find(const AudioClip& clip, bool loop) const;        // Id of the same kind of sound started this frame, or kNoSound
  void Remember(const AudioClip& clip, bool loop, int id); // A sound was started
  void Forget(int id);                                     // It was stopped: the clip may start again this frame
  void NextFrame();                                        // The duplicate window closes

 private:
  struct Entry {
    std::string clip;
    bool loop;
    int id;
  };
  std::vector<Entry> started_;
};

}  // namespace engine
