#pragma once
// A report of a platform SDK (ad loaded, ad closed, ...). The SDK emits on
// whatever thread it likes; connecting and disconnecting are safe from any
// thread at any time, also from inside a handler. Handlers run on the emitting
// thread: wrap them with MainThreadQueue::Wrap to get them onto the main thread.
//
// A handler disconnected on another thread while a report is being delivered
// may still receive that one report; one disconnected on the emitting thread
// (itself or another) is not called again, not even later in the same emit.
// A handler must not own the SDK object that holds the event (a shared_ptr
// cycle); capture an engine::Ref to the component that owns the ad instead.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/Signal.h"

namespace engine {

template <class... Args>
class SdkEvent {
 public:
  using Handler = std::function<void(Args...)>;

  SdkEvent() : state_(std::make_shared<State>()) {}
  SdkEvent(const SdkEvent&) = delete;
  SdkEvent& operator=(const SdkEvent&) = delete;

  // The handler stays connected while the returned Connection lives.
  [[nodiscard]] Connection Connect(Handler handler) {
    auto slot = std::make_shared<Slot>();
    slot->handler = std::move(handler);
    {
      std::lock_guard lock(state_->mutex);
      state_->slots.push_back(slot);
    }
    std::weak_ptr<State> weak = state_;
    std::weak_ptr<Slot> weakSlot = slot;
    return Connection([weak, weakSlot] {
      auto s = weakSlot.lock();
      if (!s) return;
      s->alive = false;
      if (auto state = weak.lock()) {
        std::lock_guard lock(state->mutex);
        std::erase(state->slots, s);
      }
    });
  }

  // Called by the SDK; handlers run in connection order.
  void Emit(Args... args) const {
    std::vector<std::shared_ptr<Slot>> slots;
    {
      std::lock_guard lock(state_->mutex);
      slots = state_->slots;
    }
    for (const auto& s : slots)
      if (s->alive && s->handler) s->handler(args...);
  }

  bool Empty() const {
    std::lock_guard lock(state_->mutex);
    return state_->slots.empty();
  }

  void Clear() {
    std::lock_guard lock(state_->mutex);
    for (auto& s : state_->slots) s->alive = false;
    state_->slots.clear();
  }

 private:
  struct Slot {
    Handler handler;
    std::atomic<bool> alive{true};
  };
  struct State {
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<Slot>> slots;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
