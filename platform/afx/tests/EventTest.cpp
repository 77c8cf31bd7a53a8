// Tests of the event object: automatic and manual reset, waiting with a time-out across threads.
#include "afx/Event.h"

#include <gtest/gtest.h>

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

}  // namespace
