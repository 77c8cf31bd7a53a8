// Tests of the event object: automatic and manual reset, waiting with a time-out across threads,
// and a waiter that destroys the event as soon as its wait returns.
#include "afx/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(Event, AutomaticResetIsConsumedByOneWait) {
  CEvent e(FALSE, FALSE);
  EXPECT_FALSE(e.isSignalled());
  EXPECT_EQ(e.Lock(0), FALSE);
  e.SetEvent();
  EXPECT_EQ(e.Lock(0), TRUE);
  EXPECT_EQ(e.Lock(0), FALSE);
}

TEST(Event, ManualResetStaysUntilReset) {
  CEvent e(TRUE, TRUE);
  EXPECT_EQ(e.Lock(0), TRUE);
  EXPECT_EQ(e.Lock(0), TRUE);
  e.ResetEvent();
  EXPECT_EQ(e.Lock(0), FALSE);
}

TEST(Event, AWorkerWakesTheWaiter) {
  CEvent e;
  std::thread worker([&] { e.SetEvent(); });
  EXPECT_EQ(e.Lock(5000), TRUE);
  worker.join();
  EXPECT_FALSE(e.isSignalled());
}

// A waiter may destroy the event as soon as its wait returns (the usual end of a worker's
// "done" signal), so SetEvent and PulseEvent must not touch the event after that. Each round
// hands a new event to a thread that waits on it in short steps and deletes it as soon as a wait
// returns, while this thread signals it; under ThreadSanitizer (-DSORAVEX_TSAN=ON) a
// notification after that wake-up shows as a race with the destruction. A pulse that comes
// before the wait is lost, so the waiter also stops when told the pulse is over.
TEST(Event, AWaiterMayDestroyTheEventAsSoonAsItWakes) {
  for (const bool pulse : {false, true}) {
    SCOPED_TRACE(pulse ? "PulseEvent" : "SetEvent");
    const int rounds = pulse ? 500 : 2000;
    std::atomic<CEvent*> handed{nullptr};
    std::atomic<bool> waiting{false};
    std::atomic<bool> signalled{false};
    std::atomic<int> finished{0};
    std::thread waiter([&] {
      for (int i = 0; i < rounds; ++i) {
        CEvent* e = nullptr;
        while (!(e = handed.load())) std::this_thread::yield();
        handed.store(nullptr);
        waiting.store(true);
        while (!e->Lock(1) && !signalled.load()) {
        }
        delete e;
        finished.fetch_add(1);
      }
    });
    for (int i = 0; i < rounds; ++i) {
      auto* e = new CEvent();
      waiting.store(false);
      signalled.store(false);
      handed.store(e);
      while (!waiting.load()) std::this_thread::yield();
      if (pulse)
        e->PulseEvent();
      else
        e->SetEvent();
      signalled.store(true);
      while (finished.load() == i) std::this_thread::yield();
    }
    waiter.join();
    EXPECT_EQ(finished.load(), rounds);
  }
}

}  // namespace
