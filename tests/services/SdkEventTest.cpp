/*
 * Checks how handlers join and leave an SdkEvent, and how an ad's reports travel through such
 * events to the game. A Connection owns its handler's place in the event: letting go of it, by
 * call or by scope, takes the handler out. The first tests stress that in the middle of an emit,
 * after the event is destroyed and against a second thread. The last one wraps its handlers with
 * MainThreadQueue, so reports sent from a worker wait there until Drain runs them on the calling
 * thread.
 */
#include "platform/services/SdkEvent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "doubles/FakeAdsSdk.h"
#include "platform/MainThreadQueue.h"

namespace {

using engine::Connection;
using engine::SdkEvent;

TEST(SdkEvent, AHandlerDisconnectedDuringAnEmitIsNotCalledLaterInThatEmit) {
  SdkEvent<> opening;
  std::vector<std::string> calls;
  // Declared ahead of the first handler, which captures it by reference, and filled in before the
  // first Emit.
  Connection second;
  Connection first = opening.Connect([&] {
    calls.push_back("first");
    first.Disconnect();   // One-shot, as the interstitial's opening handler.
    second.Disconnect();
  });
  second = opening.Connect([&] { calls.push_back("second"); });
  Connection third = opening.Connect([&] { calls.push_back("third"); });

  opening.Emit();
  opening.Emit();
  // The first Emit calls "first", which drops itself and "second", and then "third". The next Emit
  // finds only "third", hence three entries.
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "third"}));
}

TEST(SdkEvent, AConnectionGoingOutOfScopeDisconnectsAndMayOutliveTheEvent) {
  int calls = 0;
  auto event = std::make_unique<SdkEvent<int>>();
  {
    Connection c = event->Connect([&](int) { ++calls; });
    event->Emit(1);
  }
  event->Emit(2);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(event->Empty());

  Connection late = event->Connect([&](int) { ++calls; });
  event.reset();
  late.Disconnect();  // The event is gone; nothing to do, nothing to crash.
}

TEST(SdkEvent, ConnectingAndDisconnectingWhileAnotherThreadEmitsIsSafe) {
  SdkEvent<int> loaded;
  std::atomic<bool> stop{false};
  std::atomic<long> received{0};
  std::thread sdk([&] {
    while (!stop) loaded.Emit(1);
  });
  for (int i = 0; i < 2000; ++i) {
    Connection c = loaded.Connect([&](int n) { received += n; });
    // Odd rounds disconnect by hand and even rounds leave it to the destructor, so both ways meet
    // a running Emit.
    if (i % 2) c.Disconnect();
  }
  // This handler stays connected, so `received` keeps rising and the wait below is sure to end.
  Connection kept = loaded.Connect([&](int n) { received += n; });
  while (received < 100) std::this_thread::yield();
  // The thread loops until it sees the flag, so join would hang if it came first.
  stop = true;
  sdk.join();
  kept.Disconnect();
  EXPECT_TRUE(loaded.Empty());
}

// The way the game consumes SDK reports: handlers wrapped for the main thread,
// reports coming from a worker, drained by the frame loop.
TEST(SdkEvent, ReportsFromAWorkerThreadReachTheMainThreadInTheOrderTheyWereSent) {
  // The queue is shared by the whole program. Emptied here, it holds only this test's reports when
  // Drain runs.
  engine::MainThreadQueue::Clear();
  engine::FakeAdsSdk sdk;
  sdk.SetReportThread(engine::FakeReportThread::Worker);
  sdk.SetLoadResult(engine::FakeLoadResult::Succeed);
  auto ad = sdk.CreateRewarded("reward-unit");
  auto fake = sdk.LastRewarded();

  const auto mainThread = std::this_thread::get_id();
  std::vector<std::string> seen;
  bool allOnMain = true;
  auto record = [&](std::string what) {
    // `what` is copied because the handler outlives this call. The open parameter list lets one
    // lambda serve events that carry different arguments.
    return engine::MainThreadQueue::Wrap([&, what](auto&&...) {
      allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
      seen.push_back(what);
    });
  };
  // Holds the connections to the end of the test; one dropped early would silence its event.
  std::vector<Connection> connections;
  connections.push_back(ad->OnLoaded.Connect(record("loaded")));
  connections.push_back(ad->OnOpening.Connect(record("opening")));
  connections.push_back(ad->OnClosed.Connect(record("closed")));
  connections.push_back(ad->OnEarnedReward.Connect(record("reward")));

  ad->Load({});
  ASSERT_TRUE(ad->IsLoaded());
  ASSERT_TRUE(ad->Show());
  fake->Open();
  fake->Close();
  fake->EarnReward();  // After the closed report, within the same frame.
  EXPECT_TRUE(seen.empty());

  engine::MainThreadQueue::Drain();
  EXPECT_TRUE(allOnMain);
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "closed", "reward"}));
  EXPECT_FALSE(ad->IsLoaded());  // Each load shows once.
}

}  // namespace
