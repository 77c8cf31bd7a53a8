/*
 * These tests pin down the container's observable contract: exact growth, when the block moves or
 * stays, and what is left after a failed allocation. The two helpers turn a vector into an array
 * and back, so that whole contents can be compared in one expectation. Most of the checks go
 * through Size, Capacity and Data together, because a block address that stays equal is the
 * evidence that no reallocation took place.
 */
#include "acquisition/channel_geometry/DadodavozArray.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

CDadodavozArray<int> filled(std::vector<int> values) {
  CDadodavozArray<int> a;
  for (int v : values) a.Add(v);
  return a;
}

std::vector<int> contents(const CDadodavozArray<int>& a) {
  std::vector<int> out;
  for (uint32_t i = 0; i < a.Size(); ++i) out.push_back(a[i]);
  return out;
}

// An element so large that a block of many of them cannot be had.
struct Huge {
  unsigned char bytes[1 << 20];
};

}  // namespace

TEST(CDadodavozArray, GrowthIsExact) {
  CDadodavozArray<double> a;
  EXPECT_EQ(a.Size(), 0u);
  EXPECT_EQ(a.Capacity(), 0u);
  EXPECT_EQ(a.Data(), nullptr);
  for (uint32_t n = 1; n <= 5; ++n) {
    a.Add(n * 0.5);
    EXPECT_EQ(a.Size(), n);
    // Capacity equal to the count at each step means that every Add beyond the first block
    // reallocates; the next test relies on this.
    EXPECT_EQ(a.Capacity(), n) << "no spare capacity after " << n << " adds";
  }
  EXPECT_EQ(a[4], 2.5);
}

TEST(CDadodavozArray, AddOfOwnElementSurvivesTheReallocation) {
  CDadodavozArray<int> a = filled({7, 8, 9});
  // The argument may refer into the block being replaced, so the value has to outlive that block.
  // Three elements plus 50 adds give 53, and index 52 is the last copy of the 7.
  for (int i = 0; i < 50; ++i) a.Add(a[0]);  // every add moves the block
  EXPECT_EQ(a.Size(), 53u);
  EXPECT_EQ(a[52], 7);
}

TEST(CDadodavozArray, Remove) {
  struct Case {
    const char* what;
    std::vector<int> before;
    uint32_t index;
    std::vector<int> after;
  };
  const Case cases[] = {
      {"last place only drops the count", {1, 2, 3}, 2, {1, 2}},
      {"first place shifts two", {1, 2, 3}, 0, {2, 3}},
      {"middle place", {1, 2, 3, 4}, 1, {1, 3, 4}},
      {"single element", {5}, 0, {}},
      {"empty array stays empty", {}, 0, {}},
  };
  for (const Case& c : cases) {
    CDadodavozArray<int> a = filled(c.before);
    // Taken before the removal, since Remove must lower the count without giving memory back, even
    // when the last element goes.
    const uint32_t capacity = a.Capacity();
    a.Remove(c.index);
    EXPECT_EQ(contents(a), c.after) << c.what;
    EXPECT_EQ(a.Capacity(), capacity) << c.what;
  }
}

TEST(CDadodavozArray, ClearKeepsOrFreesTheBlock) {
  CDadodavozArray<int> a = filled({1, 2, 3});
  const int* block = a.Data();
  a.Clear(false);
  EXPECT_EQ(a.Size(), 0u);
  EXPECT_EQ(a.Capacity(), 3u);
  EXPECT_EQ(a.Data(), block);
  a.Add(4);  // within the kept capacity: no reallocation
  EXPECT_EQ(a.Data(), block);
  EXPECT_EQ(a.Capacity(), 3u);
  a.Clear(true);
  EXPECT_EQ(a.Size(), 0u);
  EXPECT_EQ(a.Capacity(), 0u);
  EXPECT_EQ(a.Data(), nullptr);
}

TEST(CDadodavozArray, AssignmentCopiesAndReallocatesOnlyWhenSmaller) {
  CDadodavozArray<int> source = filled({1, 2, 3});
  CDadodavozArray<int> target = filled({9, 9, 9, 9, 9});
  target = source;
  EXPECT_EQ(contents(target), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(target.Capacity(), 5u) << "a large enough block is kept";
  CDadodavozArray<int> small = filled({9});
  small = source;
  EXPECT_EQ(contents(small), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(small.Capacity(), 3u);
  // Self-assignment must neither free nor clear the block it is about to read.
  small = small;
  EXPECT_EQ(contents(small), (std::vector<int>{1, 2, 3}));
  CDadodavozArray<int> copy(source);
  source[0] = 42;
  EXPECT_EQ(contents(copy), (std::vector<int>{1, 2, 3})) << "the copy has its own block";
}

TEST(CDadodavozArray, GrowReallocFreeAndMove) {
  CDadodavozArray<int> a = filled({1, 2});
  a.Grow(4);
  EXPECT_EQ(a.Size(), 4u);
  EXPECT_EQ(a.Capacity(), 4u);
  EXPECT_EQ(a[1], 2);
  a.Grow(1);  // shrinking the count keeps the block
  EXPECT_EQ(a.Size(), 1u);
  EXPECT_EQ(a.Capacity(), 4u);

  a = filled({1, 2, 3, 4, 5});
  // The arguments are destination, source and count. A plain front-to-back copy would overwrite
  // each source before reading it and give 1, 1, 1, 1, 1.
  a.Move(1, 0, 4);  // overlapping, upwards
  EXPECT_EQ(contents(a), (std::vector<int>{1, 1, 2, 3, 4}));
  // Here the opposite order would fail: copying back to front would leave 4, 3, 4 in the first
  // three places instead of 2, 3, 4.
  a.Move(0, 2, 3);  // overlapping, downwards
  EXPECT_EQ(contents(a), (std::vector<int>{2, 3, 4, 3, 4}));
  a.Move(0, 4, 0);
  EXPECT_EQ(contents(a), (std::vector<int>{2, 3, 4, 3, 4}));

  EXPECT_TRUE(a.Realloc(8));
  EXPECT_EQ(a.Capacity(), 8u);
  EXPECT_EQ(contents(a), (std::vector<int>{2, 3, 4, 3, 4}));
  a.Construct(5, 6);
  EXPECT_EQ(a.Capacity(), 8u);
  EXPECT_TRUE(a.Realloc(2));
  EXPECT_EQ(contents(a), (std::vector<int>{2, 3})) << "no element is left outside the block";
  EXPECT_TRUE(a.Realloc(0));
  EXPECT_EQ(a.Size(), 0u);
  EXPECT_EQ(a.Data(), nullptr);

  a = filled({1});
  a.Free();
  EXPECT_EQ(a.Size(), 0u);
  EXPECT_EQ(a.Capacity(), 0u);
  EXPECT_EQ(a.Data(), nullptr);
}

TEST(CDadodavozArray, PointerElementsAreNotOwned) {
  int values[2] = {1, 2};
  {
    CDadodavozArray<int*> a;
    a.Add(&values[0]);
    a.Add(&values[1]);
    a.Remove(0);
    EXPECT_EQ(a[0], &values[1]);
  }
  EXPECT_EQ(values[0], 1);  // nothing was freed through the pointers
}

TEST(CDadodavozArray, FailedReallocationKeepsTheOldBlock) {
  CDadodavozArray<Huge> a;
  a.Add(Huge{{1}});
  Huge* block = a.Data();
  // About 2^32 elements of 2^20 bytes come to some 2^52 bytes, 4 PiB, so the request has to fail,
  // and it must do so by returning false with the old block still in place.
  EXPECT_FALSE(a.Realloc(UINT32_MAX));
  EXPECT_EQ(a.Data(), block);
  EXPECT_EQ(a.Size(), 1u);
  EXPECT_EQ(a.Capacity(), 1u);
  EXPECT_EQ(a[0].bytes[0], 1);

  a.Grow(UINT32_MAX);
  EXPECT_EQ(a.Size(), 1u) << "a grow that got no memory changes nothing";
  EXPECT_EQ(a.Data(), block);
}
