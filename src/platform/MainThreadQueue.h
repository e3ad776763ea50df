#pragma once
// Work handed to the main thread from anywhere else. The advertising and
// analytics SDKs report on threads of their own; their handlers post here, and
// the frame loop drains the queue once per frame, so game code only ever runs on
// the main thread and takes no lock.
//
//   ad->OnClosed.Connect(engine::MainThreadQueue::Wrap([self] { ... }));
//
// A posted task may run after the object that posted it was destroyed: capture
// an engine::Ref and check it, never a raw pointer.
#include <cstddef>
#include <functional>
#include <utility>

namespace engine {

class MainThreadQueue {
 public:
  static void Post(std::function<void()> task);  // Any thread; runs at the next Drain, in posting order
  static int Drain();                            // Main thread, once per frame; runs what was posted before the call, returns how many ran
  static std::size_t Pending();                  // Tasks waiting for the next Drain
  static void Clear();                           // Drops every waiting task (end of a run, test teardown)

  // A callable that, called on any thread, posts `fn` with copies of its arguments.
  template <class F>
  static auto Wrap(F fn) {
    return [fn = std::move(fn)](auto... args) {
      Post([fn, ... args = std::move(args)]() mutable { fn(args...); });
    };
  }
};

}  // namespace engine
