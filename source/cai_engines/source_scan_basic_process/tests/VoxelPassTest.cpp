// The dynamic voxel pass and the scan memory check.
#include "source/cai_engines/source_scan_basic_process/VoxelPass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <vector>

TEST(VoxelPass, EveryVoxelOnceForAnyThreadAndChunkCount) {
  // The cases cover fewer voxels than threads (1 and 5 for 8), a last chunk that is not full (1000
  // = 62 x 16 + 8) and no voxels at all, which must still end with 1.
  const struct {
    int64_t voxels;
    int threads;
    int64_t chunk;
  } cases[] = {{1, 8, 16}, {1000, 1, 16}, {1000, 8, 16}, {1001, 3, 7}, {5, 8, 1}, {0, 4, 16}};
  for (const auto& c : cases) {
    // Atomics can be neither copied nor moved, so the vector is built at its final size, every
    // count starting at 0.
    std::vector<std::atomic<int>> hits(static_cast<size_t>(c.voxels));
    std::atomic<int> maxThread{0};
    ASSERT_EQ(srcscan::parallelVoxelPass(c.voxels, c.threads, c.chunk, nullptr,
                                         [&](int t, int64_t v) {
                                           hits[static_cast<size_t>(v)]++;
                                           int m = maxThread.load();
                                           // Keeps the highest thread index seen. A failed
                                           // exchange loads the current value into m: with t = 3
                                           // and m = 1, if another thread stores 2 first, m
                                           // becomes 2 and the next try stores 3.
                                           while (t > m && !maxThread.compare_exchange_weak(m, t)) {
                                           }
                                         }),
              1);
    for (int64_t v = 0; v < c.voxels; ++v) ASSERT_EQ(hits[static_cast<size_t>(v)].load(), 1) << v;
    EXPECT_LT(maxThread.load(), c.threads);
  }
}

TEST(VoxelPass, AStopFlagEndsThePass) {
  std::atomic<int32_t> stop{0};
  std::atomic<int64_t> done{0};
  EXPECT_EQ(srcscan::parallelVoxelPass(100000, 4, 16, &stop,
                                       [&](int, int64_t v) {
                                         // Voxel 50 lies in the chunk 48 .. 63, far from the end,
                                         // so most of the pass is still ahead when the flag is
                                         // set.
                                         if (v == 50) stop = 1;
                                         done++;
                                       }),
            0);
  // No exact count is expected, as it depends on how far the other threads have got when they see
  // the flag.
  EXPECT_LT(done.load(), 100000);
}

// Blocks start at the multiples of the block size whatever the thread count, so a voxel is
// always computed with the same neighbours; a block that reports a stop ends the pass.
TEST(VoxelPass, BlocksAreTheSameForAnyThreadCountAndCanStop) {
  const struct {
    int64_t voxels;
    int threads;
    int64_t block;
  } cases[] = {{1, 8, 16}, {1000, 1, 16}, {1001, 8, 16}, {33, 3, 7}, {5, 8, 1}, {0, 4, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.voxels << " voxels, " << c.threads << " threads, blocks of " << c.block);
    std::vector<std::atomic<int>> hits(static_cast<size_t>(c.voxels));
    std::atomic<bool> aligned{true};
    ASSERT_EQ(srcscan::parallelVoxelBlocks(c.voxels, c.threads, c.block, nullptr,
                                           [&](int, int64_t first, int64_t last) {
                                             // The last block is cut at the voxel count: 33 voxels
                                             // in blocks of 7 give 0, 7, 14, 21 and 28 .. 33. The
                                             // flag only ever goes to false, so a plain store from
                                             // several threads is enough.
                                             if (first % c.block != 0 || last != std::min(c.voxels, first + c.block))
                                               aligned = false;
                                             for (int64_t v = first; v < last; ++v) hits[static_cast<size_t>(v)]++;
                                             return true;
                                           }),
              1);
    EXPECT_TRUE(aligned.load());
    for (int64_t v = 0; v < c.voxels; ++v) ASSERT_EQ(hits[static_cast<size_t>(v)].load(), 1) << v;
  }
  std::atomic<int64_t> blocks{0};
  EXPECT_EQ(srcscan::parallelVoxelBlocks(100000, 4, 16, nullptr,
                                         [&](int, int64_t first, int64_t) {
                                           blocks++;
                                           // The ten blocks starting at 0 .. 144 go on; the one at
                                           // 160 is the first that asks for a stop. A full pass
                                           // would count 6250 blocks.
                                           return first < 160;
                                         }),
            0);
  EXPECT_LT(blocks.load(), 100000 / 16);
}

TEST(VoxelPass, MemoryBeyondTheLimitIsRefusedWithItsFigures) {
  srcscan::setMemoryLimitForTests(1024.0 * 1048576.0);  // 1 GB available
  CString message;
  const double image = srcscan::imageBytes(6665, 21, 12000, 1);  // about 13 GB
  EXPECT_EQ(srcscan::checkScanMemory(image, "the scan's images", message), 0);
  // The expected text is exactly 40 characters long, so a new wording needs a new length here.
  EXPECT_EQ(message.Left(40), CString("Not enough memory for the scan's images:"));
  EXPECT_NE(message.Find(CString("1024.0 MB available")), -1);
  // The next check expects a passed test to leave the message alone, which shows only if it starts
  // empty.
  message.Empty();
  EXPECT_EQ(srcscan::checkScanMemory(srcscan::imageBytes(100, 21, 10, 3), "x", message), 1);
  EXPECT_TRUE(message.IsEmpty());
  // The limit outlives this test, so the 1 GB is taken away again. The checks above are EXPECTs,
  // so a failing one still reaches this line.
  srcscan::setMemoryLimitForTests(0.0);
}
