/*
 * Keeps a list of the sounds started since the last NextFrame, so a caller can ask Find before a
 * start and call Remember after it.
 */
#include "platform/services/DuplicateSoundFilter.h"

#include <algorithm>

namespace engine {

int DuplicateSoundFilter::Find(const AudioClip& clip, bool loop) const {
  // A looped and a one-shot start of the same clip count as different sounds.
  for (const Entry& e : started_)
    if (e.loop == loop && e.clip == clip.name) return e.id;
  return kNoSound;
}

void DuplicateSoundFilter::Remember(const AudioClip& clip, bool loop, int id) {
  if (clip.Empty() || id == kNoSound) return;
  started_.push_back({clip.name, loop, id});
}

void DuplicateSoundFilter::Forget(int id) {
  std::erase_if(started_, [id](const Entry& e) { return e.id == id; });
}

void DuplicateSoundFilter::NextFrame() { started_.clear(); }

}  // namespace engine
