/*
 * Exercises the bounded point queue from one thread and then from two. The first test fills a
 * three-slot ring, has a push refused, frees a slot and checks what comes out. The second lets a
 * producer thread race the popping test thread and retries refused pushes, so nothing may be lost
 * or reordered.
 */
#include "acquisition/digitiser/ph_digital_acquisition/PhPointRing.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

CLxyzRxyz pointNumber(int i) {
  CLxyzRxyz p;
  p.x = i;
  p.status = 1;
  return p;
}

TEST(PhPointRing, FullRingRefusesAndCounts) {
  CPhPointRing ring(3);
  CPhRxxFloatSet raw;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(ring.push(pointNumber(i), raw));
  EXPECT_FALSE(ring.push(pointNumber(3), raw));
  EXPECT_EQ(ring.dropped(), 1u);
  EXPECT_EQ(ring.size(), 3u);
  CPhPointEntry e;
  ASSERT_TRUE(ring.pop(e));
  EXPECT_EQ(e.point.x, 0.0);
  // Point 3 was refused and is not kept for later, so the queue now holds 1, 2 and 4.
  EXPECT_TRUE(ring.push(pointNumber(4), raw));  // the freed slot, after the wrap
  for (double want : {1.0, 2.0, 4.0}) {
    ASSERT_TRUE(ring.pop(e));
    EXPECT_EQ(e.point.x, want);
  }
  EXPECT_FALSE(ring.pop(e));
  EXPECT_EQ(ring.size(), 0u);
}

// A producer and the one consumer on their own threads: every point arrives once, in order.
TEST(PhPointRing, ProducerAndConsumerKeepOrder) {
  CPhPointRing ring(16);
  constexpr int kPoints = 20000;
  std::thread producer([&] {
    CPhRxxFloatSet raw;
    for (int i = 0; i < kPoints; ++i) {
      // Carries the index in the raw half too, so a slot that mixed two pushes would show up as a
      // mismatch.
      raw.receiver1.receiver = i;
      while (!ring.push(pointNumber(i), raw)) std::this_thread::yield();
    }
  });
  int next = 0;
  CPhPointEntry e;
  while (next < kPoints) {
    if (!ring.pop(e)) {
      std::this_thread::yield();
      continue;
    }
    ASSERT_EQ(e.point.x, double(next));
    ASSERT_EQ(e.raw.receiver1.receiver, next);
    ++next;
  }
  producer.join();
  EXPECT_EQ(ring.size(), 0u);
}

}  // namespace
