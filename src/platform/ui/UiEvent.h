#pragma once
// The listener list behind a button's click and a switch's change. Listeners
// run in the order they were added; a listener added or removed while the list
// is being invoked takes effect from the next Invoke.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener. An empty function is not added (id 0).
  int AddListener(Listener listener) {
    if (!listener) return 0;
    int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int ListenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) {
    if (listeners_.empty()) return;
    // A copy: a click handler commonly rebinds its own button.
    std::vector<Entry> snapshot = listeners_;
    for (auto& e : snapshot) e.listener(args...);
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
