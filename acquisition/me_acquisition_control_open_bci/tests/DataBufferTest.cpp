#include "acquisition/me_acquisition_control_open_bci/DataBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Adds rows whose values are (i, 10 i) with time stamp 100 + i, for i in [from, to).
void addRows(CDataBuffer& b, int from, int to) {
  for (int i = from; i < to; ++i) {
    double row[2] = {double(i), 10.0 * i};
    b.add_data(100.0 + i, row);
  }
}

// The first values of the rows taken out, as integers.
std::vector<int> firsts(const std::vector<double>& data, size_t n) {
  std::vector<int> v;
  for (size_t i = 0; i < n; ++i) v.push_back(int(data[2 * i]));
  return v;
}

}  // namespace

TEST(DataBuffer, FullBufferDropsTheOldestRow) {
  CDataBuffer b(2, 4);
  ASSERT_TRUE(b.is_ready());
  addRows(b, 0, 3);
  EXPECT_EQ(b.get_data_count(), 3u);
  addRows(b, 3, 4);
  EXPECT_EQ(b.get_data_count(), 3u);
  std::vector<double> ts(4), data(8);
  ASSERT_EQ(b.get_data(10, ts.data(), data.data()), 3u);
  EXPECT_EQ(firsts(data, 3), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ts[0], 101.0);
  EXPECT_EQ(data[1], 10.0);
  EXPECT_EQ(b.get_data_count(), 0u);
}

TEST(DataBuffer, TakeAndPeekAfterWraps) {
  struct Case {
    size_t size;
    int added;
    size_t max;
    bool take;
    std::vector<int> expected;
    size_t left;
  } cases[] = {
      {4, 2, 0, true, {}, 2},                   // max 0: nothing happens
      {4, 2, 0, false, {}, 2},
      {5, 7, 3, true, {3, 4, 5}, 1},            // oldest out, across the end
      {5, 7, 3, false, {4, 5, 6}, 4},           // newest copied, oldest of them first
      {5, 9, 10, false, {5, 6, 7, 8}, 4},
      {4, 3, 3, true, {0, 1, 2}, 0},            // start + n equals the size: second copy empty
      {100, 250, 200, true, {151}, 0},          // 99 held; only the first checked below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " added " << c.added << " max " << c.max);
    CDataBuffer b(2, c.size);
    addRows(b, 0, c.added);
    std::vector<double> ts(c.size), data(2 * c.size);
    const size_t n = c.take ? b.get_data(c.max, ts.data(), data.data()) : b.get_current_data(c.max, ts.data(), data.data());
    if (c.size == 100) {
      ASSERT_EQ(n, 99u);
      EXPECT_EQ(int(data[0]), c.expected[0]);
      EXPECT_EQ(int(data[2 * 98]), 249);
      EXPECT_EQ(ts[98], 349.0);
    } else {
      EXPECT_EQ(firsts(data, n), c.expected);
      for (size_t i = 0; i < n; ++i) EXPECT_EQ(ts[i], 100.0 + c.expected[i]);
    }
    EXPECT_EQ(b.get_data_count(), c.left);
  }
}

TEST(DataBuffer, BufferThatCannotHoldRowsIsNotReady) {
  struct Case {
    int rows;
    size_t size;
  } cases[] = {{0, 10}, {-3, 10}, {2, 0}, {2, 1}, {1 << 30, size_t(1) << 40}};
  for (const Case& c : cases) {
    CDataBuffer b(c.rows, c.size);
    EXPECT_FALSE(b.is_ready()) << c.rows << " x " << c.size;
    double row[2] = {1, 2}, ts[1], out[2];
    b.add_data(1.0, row);
    EXPECT_EQ(b.get_data_count(), 0u);
    EXPECT_EQ(b.get_data(1, ts, out), 0u);
    EXPECT_EQ(b.get_current_data(1, ts, out), 0u);
  }
}

// One writer and two readers at once: every row comes out whole, in order, exactly once
// through the taking reader (the buffer is large enough that nothing is dropped).
TEST(DataBuffer, ConcurrentWriterAndReadersSeeWholeRowsInOrder) {
  constexpr int kRows = 200000;
  constexpr int kWidth = 4;
  CDataBuffer b(kWidth, kRows + 1);
  std::atomic<bool> done{false};
  std::atomic<long> torn{0};
  std::thread writer([&] {
    double row[kWidth];
    for (int i = 0; i < kRows; ++i) {
      for (int k = 0; k < kWidth; ++k) row[k] = i * 10.0 + k;
      b.add_data(i, row);
    }
    done = true;
  });
  std::thread peeker([&] {
    std::vector<double> ts(16), data(16 * kWidth);
    while (!done) {
      const size_t n = b.get_current_data(16, ts.data(), data.data());
      for (size_t r = 0; r < n; ++r)
        for (int k = 0; k < kWidth; ++k)
          if (data[r * kWidth + k] != ts[r] * 10.0 + k) ++torn;
    }
  });
  std::vector<double> ts(64), data(64 * kWidth);
  long next = 0;
  bool ordered = true;
  while (next < kRows) {
    const size_t n = b.get_data(64, ts.data(), data.data());
    for (size_t r = 0; r < n; ++r, ++next) {
      if (ts[r] != double(next)) ordered = false;
      for (int k = 0; k < kWidth; ++k)
        if (data[r * kWidth + k] != next * 10.0 + k) ++torn;
    }
    if (done && n == 0 && b.get_data_count() == 0) break;
  }
  writer.join();
  peeker.join();
  EXPECT_EQ(next, kRows);
  EXPECT_TRUE(ordered);
  EXPECT_EQ(torn.load(), 0);
}
