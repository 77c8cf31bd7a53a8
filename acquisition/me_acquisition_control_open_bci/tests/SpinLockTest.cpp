#include "acquisition/me_acquisition_control_open_bci/SpinLock.h"

#include <gtest/gtest.h>

#include <thread>

// All instances share one lock word: two threads, each with its own object, never overlap.
TEST(SpinLock, DifferentObjectsExcludeEachOther) {
  constexpr int kRounds = 100000;
  long counter = 0;  // guarded only by the shared lock word
  auto work = [&counter] {
    CSpinLock lock;
    for (int i = 0; i < kRounds; ++i) {
      lock.lock();
      ++counter;
      lock.unlock();
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  EXPECT_EQ(counter, 2L * kRounds);
}
