#pragma once
// A list of handlers that may connect and disconnect at any time, also while it
// is being raised. A Connection disconnects itself when it goes out of scope.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Connection {
 public:
  Connection() = default;
  explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
  Connection(Connection&& o) noexcept : disconnect_(std::move(o.disconnect_)) { o.disconnect_ = nullptr; }
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      Disconnect();
      disconnect_ = std::move(o.disconnect_);
      o.disconnect_ = nullptr;
    }
    return *this;
  }
  ~Connection() { Disconnect(); }
  void Disconnect() {
    if (disconnect_) {
      auto d = std::move(disconnect_);
      disconnect_ = nullptr;
      d();
    }
  }
  // Keeps the handler connected for the life of the signal.
  void Release() { disconnect_ = nullptr; }
  bool Connected() const { return static_cast<bool>(disconnect_); }

 private:
  std::function<void()> disconnect_;
};

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  Signal() : slots_(std::make_shared<std::vector<Slot>>()) {}

  [[nodiscard]] Connection Connect(Handler handler) {
    int id = nextId_++;
    slots_->push_back({id, std::move(handler)});
    std::weak_ptr<std::vector<Slot>> weak = slots_;
    return Connection([weak, id] {
      if (auto slots = weak.lock())
        for (auto& s : *slots)
          if (s.id == id) s.handler = nullptr;
    });
  }

  void Emit(Args... args) {
    // Handlers added during the emit wait for the next one.
    auto keep = slots_;
    size_t count = keep->size();
    ++depth_;
    for (size_t i = 0; i < count && i < keep->size(); ++i) {
      Handler h = (*keep)[i].handler;
      if (h) h(args...);
    }
    if (--depth_ == 0) std::erase_if(*keep, [](const Slot& s) { return !s.handler; });
  }

  bool Empty() const {
    for (auto& s : *slots_)
      if (s.handler) return false;
    return true;
  }
  void Clear() { slots_->clear(); }

 private:
  struct Slot {
    int id;
    Handler handler;
  };
  std::shared_ptr<std::vector<Slot>> slots_;
  int nextId_ = 1;
  int depth_ = 0;
};

}  // namespace engine
