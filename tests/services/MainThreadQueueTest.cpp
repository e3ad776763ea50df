/*
 * Exercises the process-wide queue that carries work from any thread to the one that drains it.
 * Post adds a task, Drain runs the tasks that were waiting when it began and returns how many ran,
 * and Wrap turns a handler into one that posts itself with its arguments. The tests pin down the
 * order across threads, nested posts, nested drains and exceptions. The queue is static, so the
 * fixture empties it around each test.
 */
#include "platform/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::MainThreadQueue;

class MainThreadQueueTest : public ::testing::Test {
 protected:
  // Clearing on both sides keeps out tasks left by earlier tests and drops tasks whose captured
  // locals died with the test body.
  void SetUp() override { MainThreadQueue::Clear(); }
  void TearDown() override { MainThreadQueue::Clear(); }
};

TEST_F(MainThreadQueueTest, TasksFromManyThreadsAllRunOnTheDrainingThreadInEachPostersOrder) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 2000;
  const auto mainThread = std::this_thread::get_id();
  std::map<int, std::vector<int>> seen;  // Touched only on the main thread: no lock.
  std::atomic<int> wrongThread{0};
  // Holds the posters back until all eight exist, so that their posts really overlap.
  std::atomic<bool> go{false};

  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      while (!go) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i)
        MainThreadQueue::Post([&, t, i] {
          if (std::this_thread::get_id() != mainThread) ++wrongThread;
          seen[t].push_back(i);
        });
    });
  }
  go = true;
  // Drain while the posters are still busy, as the frame loop would.
  int ran = 0;
  // Ends only once 8 * 2000 = 16000 tasks have run, so a lost task shows up as a hang here and not
  // as a failed check.
  while (ran < kThreads * kPerThread) {
    ran += MainThreadQueue::Drain();
    std::this_thread::yield();
  }
  for (auto& p : posters) p.join();
  // Nobody can post after the joins. Anything this drain still finds would push the total past
  // 16000.
  ran += MainThreadQueue::Drain();

  EXPECT_EQ(ran, kThreads * kPerThread);
  EXPECT_EQ(wrongThread, 0);
  ASSERT_EQ(seen.size(), static_cast<size_t>(kThreads));
  for (auto& [t, order] : seen) {
    ASSERT_EQ(order.size(), static_cast<size_t>(kPerThread)) << "thread " << t;
    // Order is promised per poster only; how the threads interleave is left open.
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(order[i], i) << "thread " << t;
  }
  EXPECT_EQ(MainThreadQueue::Pending(), 0u);
}

TEST_F(MainThreadQueueTest, ATaskPostedWhileDrainingWaitsForTheNextFrame) {
  std::vector<std::string> log;
  MainThreadQueue::Post([&] {
    log.push_back("first");
    MainThreadQueue::Post([&] { log.push_back("posted by first"); });
  });
  MainThreadQueue::Post([&] { log.push_back("second"); });

  // Two tasks were waiting at the start. The one posted by the first stays behind for the next
  // call, so a task that reposts itself cannot trap the drain.
  EXPECT_EQ(MainThreadQueue::Drain(), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(MainThreadQueue::Drain(), 1);
  EXPECT_EQ(log.back(), "posted by first");
}

TEST_F(MainThreadQueueTest, DrainingFromInsideATaskDoesNotJumpTheQueue) {
  std::vector<std::string> log;
  MainThreadQueue::Post([&] {
    log.push_back("a");
    MainThreadQueue::Post([&] { log.push_back("newer"); });
    // The inner call runs nothing although two tasks are waiting: running "newer" here would put
    // it ahead of "b".
    EXPECT_EQ(MainThreadQueue::Drain(), 0);
  });
  MainThreadQueue::Post([&] { log.push_back("b"); });

  MainThreadQueue::Drain();
  MainThreadQueue::Drain();
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "newer"}));
}

TEST_F(MainThreadQueueTest, AThrowingTaskKeepsTheTasksBehindItAheadOfNewerOnes) {
  std::vector<std::string> log;
  MainThreadQueue::Post([&] { log.push_back("a"); });
  MainThreadQueue::Post([] { throw std::runtime_error("boom"); });
  MainThreadQueue::Post([&] { log.push_back("b"); });

  EXPECT_THROW(MainThreadQueue::Drain(), std::runtime_error);
  MainThreadQueue::Post([&] { log.push_back("newer"); });
  // The throwing task is used up and not retried, which leaves "b" and then "newer": two tasks.
  EXPECT_EQ(MainThreadQueue::Drain(), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "newer"}));
}

TEST_F(MainThreadQueueTest, WrapDefersTheCallWithCopiesOfItsArguments) {
  std::vector<std::string> got;
  auto handler = MainThreadQueue::Wrap([&](const std::string& text, int n) { got.push_back(text + std::to_string(n)); });
  std::thread sdk([&] {
    // This string is changed and then destroyed before the drain, so only a copy taken during the
    // call can still give "closed1".
    std::string text = "closed";
    handler(text, 1);
    text = "changed after the call";
  });
  sdk.join();

  EXPECT_TRUE(got.empty());
  MainThreadQueue::Drain();
  EXPECT_EQ(got, (std::vector<std::string>{"closed1"}));
}

TEST_F(MainThreadQueueTest, ClearDropsWaitingTasks) {
  bool ran = false;
  MainThreadQueue::Post([&] { ran = true; });
  MainThreadQueue::Clear();
  EXPECT_EQ(MainThreadQueue::Drain(), 0);
  EXPECT_FALSE(ran);
}

}  // namespace
