#pragma once
// The listener list behind a button's click and a switch's change. Listeners
// run in the order they were added; a listener added or removed while the list
// is being invoked takes effect from the next Invoke.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Signal.h"

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  // A copy has listeners of its own; connections made on the original stay there.
  UiEvent(const UiEvent& o) : list_(std::make_shared<std::vector<Entry>>(*o.list_)), nextId_(o.nextId_) {}
  UiEvent& operator=(const UiEvent& o) {
    if (this != &o) {
      list_ = std::make_shared<std::vector<Entry>>(*o.list_);
      nextId_ = o.nextId_;
    }
    return *this;
  }

  // For the life of the event (or until RemoveAllListeners): how the screens
  // bind their buttons. Returns the listener's number, 0 when `listener` is
  // empty and nothing was added.
  int AddListener(Listener listener) {
    if (!listener) return 0;
    int id = nextId_++;
    list_->push_back({id, std::move(listener)});
    return id;
  }
  // A listener that can be taken off again: it stays until the connection is
  // dropped or disconnected (an event already gone is no error).
  [[nodiscard]] Connection Connect(Listener listener) {
    int id = AddListener(std::move(listener));
    if (id == 0) return {};
    std::weak_ptr<std::vector<Entry>> list = list_;
    return Connection([list, id] {
      if (auto l = list.lock()) std::erase_if(*l, [id](const Entry& e) { return e.id == id; });
    });
  }
  void RemoveAllListeners() { list_->clear(); }
  int ListenerCount() const { return static_cast<int>(list_->size()); }

  void Invoke(Args... args) {
    if (list_->empty()) return;
    // A copy: a click handler commonly rebinds its own button.
    std::vector<Entry> snapshot = *list_;
    for (auto& e : snapshot) e.listener(args...);
  }

 private:
  struct Entry {
    int id;
    Listener listener;
  };
  std::shared_ptr<std::vector<Entry>> list_ = std::make_shared<std::vector<Entry>>();
  int nextId_ = 1;
};

}  // namespace engine
