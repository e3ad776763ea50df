#pragma once
// Routines: C++20 coroutines that wait on the frame loop's own steps.
//
//   engine::Routine Blink(Ref<GameObject> o) {
//     co_await engine::Seconds{0.5f};   // game time: stops while time scale is 0
//     co_await engine::RealSeconds{2};  // real time
//     co_await engine::NextFrame{};
//     co_await engine::EndOfFrame{};    // after the frame was drawn
//     co_await engine::Until{[&] { return done; }};  // tested once per frame
//   }
//   component.StartCoroutine(Blink(...));
//
// A routine is owned by the component that started it and ends when that
// component's object is deactivated or destroyed, or when stopped by handle.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

#include "platform/Object.h"

namespace engine {

struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
  float seconds;
};
struct RealSeconds {
  float seconds;
};
struct Until {
  std::function<bool()> condition;
};

enum class WaitKind { None, NextFrame, EndOfFrame, GameTime, RealTime, Until };

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct Awaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;       // target time for GameTime / RealTime
    long long frame = 0;    // frame in which the wait began
    std::function<bool()> condition;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // Kept and rethrown by the scheduler, which logs it and ends the routine.
    void unhandled_exception() { error = std::current_exception(); }

    Awaiter await_transform(NextFrame);
    Awaiter await_transform(EndOfFrame);
    Awaiter await_transform(Seconds s);
    Awaiter await_transform(RealSeconds s);
    Awaiter await_transform(Until u);
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_{};
};

// The scheduler's record of one running routine; the handle that
// StartCoroutine returns.
struct RoutineState {
  Routine::Handle handle{};
  Ref<Component> owner;
  bool stopped = false;
  bool running = false;  // inside resume right now
  bool Finished() const { return stopped || !handle || handle.done(); }
  ~RoutineState() {
    if (handle) handle.destroy();
  }
};
using RoutineHandle = std::shared_ptr<RoutineState>;

}  // namespace engine
