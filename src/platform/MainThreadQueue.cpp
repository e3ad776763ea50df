#include "platform/MainThreadQueue.h"

#include <deque>
#include <mutex>

namespace engine {
namespace {
struct QueueState {
  std::mutex mutex;
  std::deque<std::function<void()>> tasks;
  bool draining = false;
};
QueueState& TaskQueue() {
  static QueueState state;
  return state;
}
}  // namespace

void MainThreadQueue::Post(std::function<void()> task) {
  if (!task) return;
  QueueState& s = TaskQueue();
  std::lock_guard lock(s.mutex);
  s.tasks.push_back(std::move(task));
}

int MainThreadQueue::Drain() {
  QueueState& s = TaskQueue();
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(s.mutex);
    // A task that drains again would run newer tasks before the older ones still
    // waiting in this batch.
    if (s.draining) return 0;
    s.draining = true;
    batch.swap(s.tasks);
  }
  int ran = 0;
  try {
    while (!batch.empty()) {
      std::function<void()> task = std::move(batch.front());
      batch.pop_front();
      ++ran;
      task();
    }
  } catch (...) {
    // The tasks behind the one that threw keep their turn, ahead of anything
    // posted meanwhile.
    std::lock_guard lock(s.mutex);
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) s.tasks.push_front(std::move(*it));
    s.draining = false;
    throw;
  }
  std::lock_guard lock(s.mutex);
  s.draining = false;
  return ran;
}

std::size_t MainThreadQueue::Pending() {
  QueueState& s = TaskQueue();
  std::lock_guard lock(s.mutex);
  return s.tasks.size();
}

void MainThreadQueue::Clear() {
  QueueState& s = TaskQueue();
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(s.mutex);
    dropped.swap(s.tasks);
  }
  // Destroyed outside the lock: a task's captures may post from their destructors.
}

}  // namespace engine
