#pragma once
// The listener lists of the app-wide stores and of the game manager (money,
// language, ads disabled, game state): non-owning, no duplicates, removal of an
// absent entry is fine, notified in registration order.
//
// A listener that is also an engine object (a scene component) is held with a
// weak handle, so one destroyed without unregistering is skipped and dropped
// instead of called through a dangling pointer. A listener removed by an
// earlier one during a notification is not called either.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/Object.h"

namespace kelvano {

template <class T>
class ListenerList {
 public:
  // False when it was registered already.
  bool Add(T* listener) {
    if (!listener) return false;
    Prune();
    if (Contains(listener)) return false;
    Entry entry{listener, {}, false};
    if (auto* object = dynamic_cast<engine::Object*>(listener)) {
      entry.life = engine::Ref<engine::Object>(object);
      entry.tracked = true;
    }
    entries_.push_back(entry);
    return true;
  }

  // False when it was not registered.
  bool Remove(T* listener) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [listener](const Entry& e) { return e.listener == listener; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
  }

  bool Contains(const T* listener) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [listener](const Entry& e) { return e.listener == listener && e.Alive(); });
  }

  std::size_t Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.Alive(); }));
  }
  bool Empty() const { return Count() == 0; }
  void Clear() { entries_.clear(); }

  template <class Call>
  void Notify(Call&& call) {
    Prune();
    const std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot)
      if (Contains(e.listener)) call(*e.listener);
  }

 private:
  struct Entry {
    T* listener;
    engine::Ref<engine::Object> life;
    bool tracked;
    bool Alive() const { return !tracked || life.IsAlive(); }
  };

  void Prune() {
    std::erase_if(entries_, [](const Entry& e) { return !e.Alive(); });
  }

  std::vector<Entry> entries_;
};

}  // namespace kelvano
