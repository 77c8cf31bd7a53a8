// The Windows runtime's random sequence and range.
#include "afx/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

// Advances the calling thread's generator by n steps, so the result depends on the seed set on
// that same thread.
std::vector<int> draws(int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(afx::rand());
  return v;
}

TEST(Random, FollowsTheWindowsSequenceForEachSeed) {
  struct Case {
    unsigned seed;
    std::vector<int> want;
  };
  // Each step is state * 214013 + 2531011, and the draw is bits 16 to 30. Seed 1 gives 2745024,
  // which divided by 65536 is 41; seed 0 gives 2531011, hence 38.
  const Case cases[] = {
      {1, {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464}},
      {0, {38, 7719, 21238, 2437, 8855}},
      // seed * 214013 wraps at 2^32: the state is 32-bit.
      {4294967295u, {35, 29739, 3374}},
  };
  for (const Case& c : cases) {
    afx::srand(c.seed);
    EXPECT_EQ(draws(static_cast<int>(c.want.size())), c.want) << "seed " << c.seed;
  }
}

TEST(Random, StaysInFifteenBitsSoScalingBy32768GivesTheWholeRange) {
  afx::srand(12345);
  int lo = afx::kRandMax, hi = 0, lowScaled = 255, highScaled = 0;
  for (int i = 0; i < 200000; ++i) {
    const int r = afx::rand();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, afx::kRandMax);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
    // The product is at most 254 * 32767, which fits an int, and the division cuts it to 253, so
    // scaled ends at 254 and never reaches 255. The fixed seed makes the exact limits below
    // repeatable.
    const int scaled = 1 + 254 * r / 32768;
    lowScaled = std::min(lowScaled, scaled);
    highScaled = std::max(highScaled, scaled);
  }
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 32767);
  EXPECT_EQ(lowScaled, 1);
  EXPECT_EQ(highScaled, 254);
}

TEST(Random, EachThreadStartsFromSeedOneAndKeepsItsOwnState) {
  afx::srand(777);
  const int first = afx::rand();
  std::vector<int> other;
  std::thread t([&] { other = draws(3); });
  t.join();
  // The new thread begins at seed 1 although this one was seeded with 777; the join makes reading
  // its draws valid.
  EXPECT_EQ(other, (std::vector<int>{41, 18467, 6334}));
  afx::srand(777);
  EXPECT_EQ(afx::rand(), first);
}

}  // namespace
